/*
 * Builds PIX BR Code payloads as nested data objects, each a two-digit id and a two-digit length,
 * ending in a CRC, and checks that CRC. The receiver comes from the [PIX] section of Path.ini.
 * pixReceiverFromIni and pixIniProblem share filledReceiver and the same key length limit, so a
 * complete receiver dropped for its key length is also the case that gets a warning.
 */
#include "core/pix.h"

#include "core/path_ini.h"

using namespace Qt::StringLiterals;

namespace zova {
namespace {

// One EMV data object: two-digit id, two-digit length in bytes, value.
QString tlv(QStringView id, const QString& value)
{
    const qsizetype length = value.toUtf8().size();
    // The length counts UTF-8 bytes, not characters: tlv("59", "ABC") gives "5903ABC".
    return id.toString() + QString::number(length).rightJustified(2, u'0') + value;
}

} // namespace

quint16 crc16CcittFalse(QByteArrayView data)
{
    // Starts at 0xFFFF and shifts the most significant bit out first, XORing 0x1021 when that bit
    // was set; no final XOR is applied.
    quint16 crc = 0xFFFF;
    for (const char c : data) {
        crc ^= static_cast<quint16>(static_cast<quint8>(c) << 8);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 0x8000) ? static_cast<quint16>((crc << 1) ^ 0x1021) : static_cast<quint16>(crc << 1);
    }
    return crc;
}

QString brCodePayload(const PixCharge& charge)
{
    QString payload = tlv(u"00", u"01"_s);
    payload += tlv(u"26", tlv(u"00", u"br.gov.bcb.pix"_s) + tlv(u"01", charge.receiver.key));
    payload += tlv(u"52", u"0000"_s);
    payload += tlv(u"53", u"986"_s);
    // The amount object is left out when no amount is given or it is not above zero.
    if (charge.amount && *charge.amount > Money())
        payload += tlv(u"54", charge.amount->toSql());
    payload += tlv(u"58", u"BR"_s);
    payload += tlv(u"59", charge.receiver.name);
    payload += tlv(u"60", charge.receiver.city);
    payload += tlv(u"62", tlv(u"05", charge.txid.isEmpty() ? u"***"_s : charge.txid));
    // The CRC is computed over the payload including this 6304 id and length, then appended as
    // four uppercase hex digits.
    payload += u"6304"_s;
    return payload + QString::number(crc16CcittFalse(payload.toUtf8()), 16).toUpper().rightJustified(4, u'0');
}

bool brCodeCrcMatches(QStringView payload)
{
    if (payload.size() < 8 || !payload.chopped(4).endsWith(u"6304"))
        return false;
    bool ok = false;
    const uint stated = payload.last(4).toUInt(&ok, 16);
    // Lowercase hex digits are refused even when their value matches.
    return ok && payload.last(4).toString().toUpper() == payload.last(4)
        && stated == crc16CcittFalse(payload.chopped(4).toUtf8());
}

QString pixPlainText(QStringView text, int maxLength)
{
    QString out;
    // NFKD splits accented letters into base letters and marks, and the marks are then dropped:
    // "São Paulo" becomes "SAO PAULO".
    for (const QChar c : text.toString().normalized(QString::NormalizationForm_KD)) {
        if (c.category() == QChar::Mark_NonSpacing)
            continue;
        const QChar u = c.toUpper();
        if (u.unicode() >= 0x20 && u.unicode() < 0x7F)
            out += u;
        else if (u.isSpace())
            out += u' ';
    }
    // Runs of spaces collapse first, then the text is cut to maxLength, then trimmed in case the
    // cut ends on a space.
    return out.simplified().left(maxLength).trimmed();
}

QString pixTxid(QStringView text)
{
    QString out;
    for (const QChar c : text) {
        // Only ASCII letters and digits are kept; the result is cut to 25, and "***" is returned
        // when nothing is left.
        if (c.unicode() < 0x80 && c.isLetterOrNumber())
            out += c;
    }
    out.truncate(25);
    return out.isEmpty() ? u"***"_s : out;
}

namespace {

// The section as written, complete or not; the key's length is not checked here.
std::optional<PixReceiver> filledReceiver(const PathIni& ini)
{
    PixReceiver r;
    r.key = ini.value(u"PIX"_s, u"Chave"_s).trimmed();
    r.name = pixPlainText(ini.value(u"PIX"_s, u"Nome"_s), 25);
    r.city = pixPlainText(ini.value(u"PIX"_s, u"Cidade"_s), 15);
    if (r.key.isEmpty() || r.name.isEmpty() || r.city.isEmpty())
        return std::nullopt;
    return r;
}

} // namespace

std::optional<PixReceiver> pixReceiverFromIni(const PathIni& ini)
{
    std::optional<PixReceiver> r = filledReceiver(ini);
    if (r && r->key.toUtf8().size() > kPixKeyMaxLength)
        return std::nullopt; // a longer key makes a code no bank app reads
    return r;
}

QString pixIniProblem(const PathIni& ini)
{
    const std::optional<PixReceiver> r = filledReceiver(ini);
    const qsizetype length = r ? r->key.toUtf8().size() : 0;
    // An incomplete section gives length zero and so no message; only a complete receiver whose
    // key is over the limit is reported.
    if (length <= kPixKeyMaxLength)
        return {};
    return u"A chave PIX do Path.ini (seção [PIX], Chave) tem "_s + QString::number(length)
        + u" caracteres, e o QR Code PIX aceita no máximo "_s + QString::number(kPixKeyMaxLength)
        + u". Os carnês serão impressos sem o QR Code PIX, só com o código de barras. Corrija a chave no "
          u"Path.ini para voltar a imprimir o QR Code."_s;
}

} // namespace zova
