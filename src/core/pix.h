#pragma once

#include "core/money.h"

#include <QByteArrayView>
#include <QString>
#include <optional>

namespace zova {

class PathIni;

// Who receives a PIX payment: the key and the name and city a payer's bank app shows.
struct PixReceiver {
    QString key;
    QString name; // at most 25 characters
    QString city; // at most 15 characters
};

// A static PIX charge. Without an amount the payer types it; the txid identifies the charge in
// the receiver's statement ("***" when there is none).
struct PixCharge {
    PixReceiver receiver;
    std::optional<Money> amount;
    QString txid = QStringLiteral("***");
};

// CRC-16/CCITT-FALSE (polynomial 0x1021, initial 0xFFFF, no reflection), the check of BR Codes.
quint16 crc16CcittFalse(QByteArrayView data);

// The BR Code "PIX copia e cola" text of a charge, ending in its CRC as four upper-case hex
// digits. Texts go in as given: pixReceiverFromIni and pixTxid prepare them.
QString brCodePayload(const PixCharge& charge);

// Whether the last four characters of a payload are the CRC of everything before them.
bool brCodeCrcMatches(QStringView payload);

// Upper case without accents, only printable ASCII, spaces collapsed, cut at maxLength: what
// bank apps expect in the name and city fields.
QString pixPlainText(QStringView text, int maxLength);

// Letters and digits of text, at most 25; "***" when none are left.
QString pixTxid(QStringView text);

// The longest key a BR Code carries: the merchant account field holds at most 99 characters, 22
// of them taken by "br.gov.bcb.pix" and the ids and lengths around it.
inline constexpr int kPixKeyMaxLength = 77;

// Path.ini [PIX] Chave, Nome and Cidade, ready for the payload; nothing unless all three are
// filled and the key fits a BR Code (pixIniProblem says why not).
std::optional<PixReceiver> pixReceiverFromIni(const PathIni& ini);

// Why a filled-in [PIX] section cannot give a valid BR Code, in the operator's words; empty when it
// can, or when the section is absent or incomplete (the stubs then simply carry no QR code).
QString pixIniProblem(const PathIni& ini);

} // namespace zova
