/*
 * Checks the date, CPF and barcode helpers by calling each one on fixed inputs. Dates go both ways
 * between QDate and two texts: the day/month/year mask and the server's year-month-day form. CPFs
 * run as a table of cases, and barcodes are built from a holder and an installment and then parsed
 * back.
 */
#include "core/barcode.h"
#include "core/cpf.h"
#include "core/dates.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

TEST(Dates, TextFormsRoundTrip)
{
    EXPECT_EQ(zova::dateText(QDate(2024, 5, 17)), u"17/05/2024"_s);
    // An invalid QDate gives the blank mask with its slashes in place, not an empty string;
    // isBlankDateText below accepts both.
    EXPECT_EQ(zova::dateText(QDate()), u"  /  /    "_s);
    EXPECT_EQ(zova::sqlDate(QDate(2024, 1, 5)), u"2024-01-05"_s);
    EXPECT_EQ(zova::fromSqlDate(u"2024-01-05"), QDate(2024, 1, 5));
    EXPECT_FALSE(zova::fromSqlDate(u"0000-00-00").isValid());
    // 1899-12-30 parses to a real date, which isLegacyZeroDate then marks as a zero value.
    EXPECT_TRUE(zova::isLegacyZeroDate(zova::fromSqlDate(u"1899-12-30")));
    // The server's date and date-time forms; no day that does not exist, nothing that is not a date.
    EXPECT_EQ(zova::fromSqlDate(u"2024-12-31 23:59:59"), QDate(2024, 12, 31));
    for (const char16_t* text : { u"2024-02-30", u"2023-13-01", u"2024/01/05", u"abcd-01-05", u"2024-01" })
        EXPECT_FALSE(zova::fromSqlDate(text).isValid()) << QString::fromUtf16(text).toStdString();
}

TEST(Dates, ParsesOnlyRealDates)
{
    struct Case {
        QString text;
        QDate expected;
    };
    // 29 February is checked both ways, 2024 being a leap year and 2023 not; one-digit parts and
    // dashes are refused.
    const Case cases[] = {
        { u"17/05/2024"_s, QDate(2024, 5, 17) },
        { u"29/02/2024"_s, QDate(2024, 2, 29) },
        { u"29/02/2023"_s, QDate() },
        { u"31/04/2024"_s, QDate() },
        { u"  /  /    "_s, QDate() },
        { u""_s, QDate() },
        { u"1/5/2024"_s, QDate() },
        { u"17-05-2024"_s, QDate() },
    };
    for (const Case& c : cases)
        EXPECT_EQ(zova::parseDateText(c.text), c.expected) << c.text.toStdString();
    EXPECT_TRUE(zova::isBlankDateText(u"  /  /    "));
    EXPECT_TRUE(zova::isBlankDateText(u""));
    EXPECT_FALSE(zova::isBlankDateText(u"01/  /    "));
}

TEST(Cpf, CheckDigitsLengthsAndRepeatedNumbers)
{
    struct Case {
        QString cpf;
        bool valid;
    };
    // Under the CPF's mod-11 rule, 529982247 gives check digits 2 then 5. 111.111.111-11 also
    // passes that arithmetic, so refusing it takes a separate rule for repeated digits.
    const Case cases[] = {
        { u"529.982.247-25"_s, true },
        { u"52998224725"_s, true },
        { u"111.444.777-35"_s, true },
        { u"000.000.001-91"_s, true }, // leading zeros count as digits
        { u"529.982.247-24"_s, false }, // second digit wrong
        { u"529.982.247-15"_s, false }, // first digit wrong
        { u"111.111.111-11"_s, false },
        { u"000.000.000-00"_s, false },
        { u"5299822472"_s, false }, // ten digits
        { u"529.982.247-2 "_s, false }, // a blank left by the mask
        { u"   .   .   -  "_s, false },
        { u"529 982 247 25"_s, false },
    };
    for (const Case& c : cases)
        EXPECT_EQ(zova::cpfValido(c.cpf), c.valid) << c.cpf.toStdString();
}

TEST(Barcode, TenDigitsHolderThenInstallment)
{
    // The holder takes six zero-padded places and the installment four, so 57 and 13 give 000057
    // and 0013.
    EXPECT_EQ(zova::installmentBarcode(57, 13), u"0000570013"_s);
    EXPECT_EQ(zova::installmentBarcode(1234567, 1), u"12345670001"_s); // pads, never truncates
    const auto code = zova::parseInstallmentBarcode(u"0000420003");
    ASSERT_TRUE(code);
    EXPECT_EQ(code->holderId, 42);
    EXPECT_EQ(code->installment, 3);
    // A short code and one with a letter both parse to an empty result.
    EXPECT_FALSE(zova::parseInstallmentBarcode(u"00004200"));
    EXPECT_FALSE(zova::parseInstallmentBarcode(u"00004200a3"));
}
