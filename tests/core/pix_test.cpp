/*
 * Checks the PIX BR Code builder against a published code and against its own fields. A PixCharge
 * holds a receiver, an amount and a txid. brCodePayload turns it into the QR code text, which ends
 * in a CRC that brCodeCrcMatches checks. pixPlainText and pixTxid shape texts before they go in.
 * pixReceiverFromIni gives a receiver only from a complete [PIX] section, and pixIniProblem
 * explains a refused key in Portuguese.
 */
#include "core/path_ini.h"
#include "core/pix.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace zova;

TEST(Pix, CrcMatchesTheStandardCheckValueAndThePublishedBrCode)
{
    // 123456789 is the standard check input for CRC-16/CCITT-FALSE, whose check value is 0x29B1.
    EXPECT_EQ(crc16CcittFalse("123456789"), 0x29B1);

    // The static BR Code of the PIX initiation manual, with its published CRC 1D3D.
    const QString published = u"00020126580014br.gov.bcb.pix0136123e4567-e12b-12d1-a456-426655440000"
                              "5204000053039865802BR5913Fulano de Tal6008BRASILIA62070503***63041D3D"_s;
    PixCharge charge;
    charge.receiver = { u"123e4567-e12b-12d1-a456-426655440000"_s, u"Fulano de Tal"_s, u"BRASILIA"_s };
    // With no amount and the default txid, the payload must match the published text exactly, CRC
    // included.
    EXPECT_EQ(brCodePayload(charge), published);
    EXPECT_TRUE(brCodeCrcMatches(published));
    QString tampered = published;
    // Changing one letter keeps every length the same, so only the CRC can catch it.
    tampered.replace(u"BRASILIA"_s, u"BRASILIO"_s);
    EXPECT_FALSE(brCodeCrcMatches(tampered));
}

TEST(Pix, AmountAndTxidGoInTheirFieldsAndTextsAreMadePlain)
{
    PixCharge charge;
    // The 34-character name is cut to 25 as FUNERARIA SAO JOSE DO PAR. The city, with its spaces
    // squeezed, is cut to 15 as SAO JOAO DEL-RE.
    charge.receiver = { u"+5511987654321"_s, pixPlainText(u"Funerária São José do Paraíso Ltda", 25),
        pixPlainText(u"  São   João del-Rei  ", 15) };
    charge.amount = Money::fromCents(4050);
    charge.txid = pixTxid(u"0000570013");
    const QString payload = brCodePayload(charge);
    // Each field is an id, a two-digit length and a value. So 54 05 40.50 carries the 4050 cents,
    // and 62 14 wraps 05 10 with the ten-character txid.
    EXPECT_TRUE(payload.contains(u"540540.50"_s)) << payload.toStdString();
    EXPECT_TRUE(payload.contains(u"5925FUNERARIA SAO JOSE DO PAR"_s)) << payload.toStdString();
    EXPECT_TRUE(payload.contains(u"6015SAO JOAO DEL-RE"_s)) << payload.toStdString();
    EXPECT_TRUE(payload.contains(u"62140510000057001363"_s)) << payload.toStdString();
    EXPECT_TRUE(payload.contains(u"0114+5511987654321"_s));
    EXPECT_TRUE(brCodeCrcMatches(payload));

    // Slashes, dashes, spaces and ç are dropped, the text is cut to 25 characters, and an empty
    // text becomes ***.
    EXPECT_EQ(pixTxid(u""), u"***"_s);
    EXPECT_EQ(pixTxid(u"2024/05-00057 ç"), u"20240500057"_s);
    EXPECT_EQ(pixTxid(u"12345678901234567890123456789"), u"1234567890123456789012345"_s);
}

TEST(Pix, ReceiverComesOnlyFromACompletePixSection)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"Path.ini"_s);
    auto write = [&](const QByteArray& text) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    };
    const PathIni ini(path);
    write("[Empresa]\nFantasia=FUNERARIA\n");
    // Neither a file with no [PIX] section nor a section without Cidade gives a receiver.
    EXPECT_FALSE(pixReceiverFromIni(ini));
    write("[PIX]\nChave=12345678000199\nNome=Funerária Paz\n");
    EXPECT_FALSE(pixReceiverFromIni(ini));
    // Lower-case names are found, the key's surrounding spaces are trimmed, and name and city are
    // flattened as pixPlainText does.
    write("[pix]\nchave= 12345678000199 \nNome=Funerária Paz\nCidade=Ribeirão Preto\n");
    const auto receiver = pixReceiverFromIni(ini);
    ASSERT_TRUE(receiver);
    EXPECT_EQ(receiver->key, u"12345678000199"_s);
    EXPECT_EQ(receiver->name, u"FUNERARIA PAZ"_s);
    EXPECT_EQ(receiver->city, u"RIBEIRAO PRETO"_s);
}

// The merchant account field of a BR Code holds 99 characters: a key of 77 fits, a longer one is
// refused with the reason instead of printing a code no bank app reads.
TEST(Pix, AKeyLongerThanABrCodeHoldsIsRefusedWithItsReason)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"Path.ini"_s);
    const PathIni ini(path);
    struct Case {
        int length;
        bool usable;
    };
    // The field's 99 characters, less 18 for 0014br.gov.bcb.pix and 4 for the key's own id and
    // length, leave 77.
    for (const Case c : { Case { 77, true }, Case { 78, false }, Case { 120, false } }) {
        SCOPED_TRACE(c.length);
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[PIX]\nChave=" + QByteArray(c.length, 'k') + "\nNome=Funeraria Paz\nCidade=Araras\n");
        f.close();
        const auto receiver = pixReceiverFromIni(ini);
        ASSERT_EQ(receiver.has_value(), c.usable);
        if (c.usable) {
            EXPECT_TRUE(pixIniProblem(ini).isEmpty());
            const QString payload = brCodePayload({ *receiver, Money::fromReais(40), u"***"_s });
            EXPECT_TRUE(payload.contains(u"2699"_s + u"0014br.gov.bcb.pix0177"_s)) << payload.toStdString();
            continue;
        }
        EXPECT_EQ(pixIniProblem(ini),
            u"A chave PIX do Path.ini (seção [PIX], Chave) tem "_s + QString::number(c.length)
                + u" caracteres, e o QR Code PIX aceita no máximo 77. Os carnês serão impressos sem o QR "
                  u"Code "
                  u"PIX, só com o código de barras. Corrija a chave no Path.ini para voltar a imprimir o QR Code."_s);
    }
    QFile::remove(path);
    EXPECT_TRUE(pixIniProblem(ini).isEmpty()); // no section: nothing to refuse
}
