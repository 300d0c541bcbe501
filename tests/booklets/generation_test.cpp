/*
 * Tests that build an office's plans, holders and dependents, then check the installment value,
 * the due-date sequence and how a new booklet is written, numbered and refused. The `generate`
 * helper reads the holder's stored installment value and hands it to `generateBooklet`, so the
 * stored value, not the plan's, ends up on every row. `dues` reads the written due dates back in
 * installment order, for comparing against expected calendar dates.
 */
#include "booklet_office_fixture.h"
#include "booklets/generation.h"
#include "booklets/value_rules.h"

using namespace Qt::StringLiterals;
using namespace zova;
using namespace zova::test;

namespace {

class GenerationTest : public BookletOfficeTest {
protected:
    // Reads `valorparcela` first, so a booklet is always priced at the holder's current stored
    // value; `restart` asks for numbering from 1 whatever the holder's history says.
    GeneratedBooklet generate(qint64 holderId, int count, int month, int year, bool restart = false)
    {
        const ResultSet h = conn().query(u"select valorparcela from clientes where id = ?"_s, { holderId });
        return generateBooklet(
            conn(), { holderId, h.money(0, u"valorparcela"), count, month, year, restart });
    }
    QStringList dues(qint64 holderId = 1)
    {
        const ResultSet rs = conn().query(
            u"select vencimento_parcela_boleto from boleto where id_cliente = ? order by parcela_boleto"_s,
            { holderId });
        QStringList out;
        for (int r = 0; r < rs.rowCount(); ++r)
            out << rs.date(r, 0).toString(u"yyyy-MM-dd"_s);
        return out;
    }
};

// Plan 1 on a 35.00 base gives 35.00 + 5.00 insurance + 2 × 7.50 for the two EXTRA dependents =
// 55.00. The FILHO(A) adds nothing; plans without supplements, or unknown, give just the base.
TEST_F(GenerationTest, ValueIsBasePlusInsurancePlusEveryExtraDependent)
{
    plan(1, u"35.00"_s, u"0"_s, u"7.50"_s, u"5.00"_s);
    plan(2, u"35.00"_s, u"0"_s, {}, {}); // empty supplements add nothing
    holder(1);
    dependent(1, 1, u"EXTRA"_s);
    dependent(2, 1, u"EXTRA"_s, u"INATIVO"_s); // a deceased extra still counts
    conn().exec(u"update dependentes set falecimento = '02/03/2024' where id = 2"_s);
    dependent(3, 1, u"FILHO(A)"_s);
    struct Case {
        qint64 plan;
        Money expected;
    } cases[] = {
        { 1, Money::fromCents(5500) }, { 2, Money::fromCents(3500) },
        { 99, Money::fromCents(3500) }, // a plan that does not exist
    };
    for (const Case& c : cases)
        EXPECT_EQ(installmentValue(conn(), 1, c.plan, Money::fromCents(3500)), c.expected) << c.plan;
}

// February is clamped to 28, even in the leap year 2024, while other short months keep the day and
// yield a due date that is not valid.
TEST_F(GenerationTest, DueDatesWrapTheYearAndKeepFebruaryValid)
{
    struct Case {
        int day, month, year, count;
        QString expected; // first ... last, joined
    } cases[] = {
        { 10, 12, 2024, 3, u"10/12/2024 10/1/2025 10/2/2025"_s },
        { 30, 11, 2024, 5, u"30/11/2024 30/12/2024 30/1/2025 28/2/2025 30/3/2025"_s },
        { 29, 2, 2024, 1, u"28/2/2024"_s },
        { 31, 3, 2025, 2, u"31/3/2025 31/4/2025"_s }, // the second does not exist
    };
    for (const Case& c : cases) {
        QStringList texts;
        for (const DueDate& d : bookletDueDates(c.day, c.month, c.year, c.count))
            texts << d.text();
        EXPECT_EQ(texts.join(u' '), c.expected);
    }
    // Twenty-four months from January 2025 run through to December 2026: 2025-01 plus 23 months.
    const auto two = bookletDueDates(5, 1, 2025, 24);
    EXPECT_EQ(two.back().text(), u"5/12/2026"_s);
    EXPECT_FALSE(bookletDueDates(31, 3, 2025, 2)[1].isValid());
}

// With `ultimaparcela` 12 the booklet runs 13..24, and `id_boleto` restarts at 1 within it. The
// barcode is the holder padded to 6 digits plus the number padded to 4: 000057 + 0013. The value
// 35.50 comes from the holder, not from the plan's 35.00.
TEST_F(GenerationTest, WritesTheBookletNumberedAfterTheLastSettledOne)
{
    plan(1, u"35.00"_s, u"0"_s, u"0"_s, u"0"_s);
    holder(57, u"35.50"_s, 1, u"10"_s, 12, u"10"_s);
    const GeneratedBooklet b = generate(57, 12, 11, 2024);
    EXPECT_EQ(b.firstNumber, 13);
    const ResultSet rs
        = conn().query(u"select * from boleto where id_cliente = 57 order by parcela_boleto"_s);
    ASSERT_EQ(rs.rowCount(), 12);
    EXPECT_EQ(rs.integer(0, u"id_boleto"), 1);
    EXPECT_EQ(rs.integer(0, u"parcela_boleto"), 13);
    EXPECT_EQ(rs.integer(11, u"parcela_boleto"), 24);
    EXPECT_EQ(rs.integer(11, u"id_boleto"), 12);
    EXPECT_EQ(rs.text(0, u"barcode"), u"0000570013"_s);
    EXPECT_EQ(rs.text(11, u"barcode"), u"0000570024"_s);
    for (int r = 0; r < 12; ++r) {
        EXPECT_EQ(rs.money(r, u"valor_parcela_boleto"), Money::fromCents(3550));
        EXPECT_EQ(rs.text(r, u"status_parcela_boleto"), u"PENDENTE"_s);
        EXPECT_TRUE(rs.isNull(r, u"pgto_parcela_boleto"));
        EXPECT_TRUE(rs.isNull(r, u"f_pagamento"));
    }
    const QStringList d = dues(57);
    EXPECT_EQ(d.first(), u"2024-11-10"_s);
    EXPECT_EQ(d[2], u"2025-01-10"_s);
    EXPECT_EQ(d.last(), u"2025-10-10"_s);
}

// Only a holder with history who does not restart continues its numbering (12 → 13); restarting,
// or having no history, begins at 1.
TEST_F(GenerationTest, FirstNumberFollowsTheBoxAndTheHoldersHistory)
{
    plan(1, u"35.00"_s, u"0"_s, u"0"_s, u"0"_s);
    struct Case {
        std::optional<int> ultimaparcela;
        bool restart;
        qint64 first;
    } cases[] = { { {}, false, 1 }, { {}, true, 1 }, { 12, false, 13 }, { 12, true, 1 } };
    qint64 id = 1;
    for (const Case& c : cases) {
        holder(id, u"35.00"_s, 1, u"10"_s, c.ultimaparcela);
        EXPECT_EQ(generate(id, 12, 1, 2025, c.restart).firstNumber, c.first) << id;
        EXPECT_EQ(rows(u"boleto"_s, id).first(), QString::number(c.first) + u":PENDENTE"_s);
        ++id;
    }
    holder(1234567);
    generate(1234567, 1, 1, 2025);
    // A seven-digit holder id keeps all its digits: 1234567 + 0001 gives eleven characters.
    EXPECT_EQ(conn().query(u"select barcode from boleto where id_cliente = 1234567"_s).text(0, 0),
        u"12345670001"_s); // the format pads, never truncates
}

// A single paid row still counts as a current installment, so it blocks a new booklet.
TEST_F(GenerationTest, RefusesWhileAnyInstallmentIsLeftAndWritesNothingOnFailure)
{
    plan(1, u"35.00"_s, u"0"_s, u"0"_s, u"0"_s);
    holder(1);
    booklet(1, 1, 1, QDate(2024, 1, 10), 1); // one installment, paid
    EXPECT_EQ(currentInstallmentCount(conn(), 1), 1);
    EXPECT_THROW(generate(1, 12, 6, 2024), OpenInstallments);
    EXPECT_EQ(rows(u"boleto"_s), QStringList { u"1:PAGO"_s });

    holder(2, u"35.00"_s, 1, u"31"_s);
    try {
        // Day 31 starting in March puts the second installment on 31/4, and the error carries that
        // date.
        generate(2, 12, 3, 2025); // 31/4 does not exist
        ADD_FAILURE() << "generated";
    } catch (const InvalidDueDate& e) {
        EXPECT_EQ(e.due().text(), u"31/4/2025"_s);
    }
    EXPECT_EQ(currentInstallmentCount(conn(), 2), 0);

    holder(3);
    {
        // Only the fifth insert fails, so this also checks that the four earlier rows are rolled
        // back and that no transaction is left open.
        auto guard = failOn(u"insert"_s, u"boleto"_s, u"new.parcela_boleto = 5"_s);
        EXPECT_THROW(generate(3, 12, 6, 2024), DbError);
    }
    EXPECT_EQ(currentInstallmentCount(conn(), 3), 0);
    EXPECT_FALSE(conn().inTransaction());
}

} // namespace
