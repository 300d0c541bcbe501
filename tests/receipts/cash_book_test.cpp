/*
 * Tests the cash-book functions on a test database through the DbTest connection. It covers
 * GravaCaixa's numbering and stored columns, how an entry behaves inside the caller's transaction,
 * the two deletion functions, the collector lookup, and SomaDia's daily totals with their text
 * forms. The entry helper builds rows that differ only in holder, parcela, due date, amount and
 * payment date.
 */
#include "db/transaction.h"
#include "receipts/cash_book.h"
#include "support/test_database.h"

using namespace Qt::StringLiterals;

namespace zova::test {
namespace {

class CashBookTest : public DbTest {
protected:
    // Parcela 0 marks an adhesion fee and takes its moeda from kMoedaAdesao; other parcelas leave
    // moeda unset.
    static CashEntry entry(
        qint64 holder, int parcela, const QDate& due, Money valor, const QDate& paid = QDate(2024, 5, 17))
    {
        CashEntry e;
        e.holderId = holder;
        e.titular = u"JOSÉ D'ÁVILA"_s;
        e.parcela = parcela;
        e.cobrador = u"PEDRO COBRA"_s;
        e.valor = valor;
        e.vencimento = due;
        e.pagamento = paid;
        if (parcela == 0)
            e.moeda = kMoedaAdesao.toString();
        return e;
    }
    static qint64 count(const QString& where = u"1"_s)
    {
        // The condition is pasted into the SQL as given; the default "1" counts every row.
        return conn().query(u"select count(*) from caixa where "_s + where).integer(0, 0);
    }
};

TEST_F(CashBookTest, NumbersFromOneAndStoresTheNineColumns)
{
    // On an empty table the first id is 1, and each call returns the id it stored.
    EXPECT_EQ(GravaCaixa(conn(), entry(12345, 7, { 2024, 5, 10 }, Money::fromCents(3000))), 1);
    EXPECT_EQ(GravaCaixa(conn(), entry(12345, 0, { 2024, 5, 17 }, Money::fromCents(5000))), 2);
    const ResultSet rs = conn().query(u"select * from caixa where id = 1"_s);
    ASSERT_EQ(rs.rowCount(), 1);
    EXPECT_EQ(rs.integer(0, u"cod_titular"), 12345);
    EXPECT_EQ(rs.text(0, u"titular"), u"JOSÉ D'ÁVILA"_s);
    EXPECT_EQ(rs.integer(0, u"parcela"), 7);
    EXPECT_EQ(rs.text(0, u"cobrador"), u"PEDRO COBRA"_s);
    EXPECT_EQ(rs.money(0, u"valor"), Money::fromCents(3000));
    EXPECT_EQ(rs.date(0, u"vencimento"), QDate(2024, 5, 10));
    EXPECT_EQ(rs.date(0, u"pagamento"), QDate(2024, 5, 17));
    // The instalment row, whose moeda was left unset, ends up with a different stored moeda than
    // the parcela-0 row below.
    EXPECT_EQ(rs.text(0, u"moeda"), u"À VISTA"_s);
    EXPECT_EQ(conn().query(u"select moeda from caixa where id = 2"_s).text(0, 0), u"DINHEIRO"_s);
}

TEST_F(CashBookTest, EntryOfARolledBackCallerLeavesNothing)
{
    // A row with id 41 already exists, so the next entry must be numbered 42.
    conn().exec(u"insert into caixa (id, valor, pagamento) values (41, 1, '2024-01-01')"_s);
    {
        Transaction tx(conn());
        EXPECT_EQ(GravaCaixa(conn(), entry(1, 1, { 2024, 5, 10 }, Money::fromReais(40))), 42);
        // no commit: the caller failed after the entry
    }
    // Only the pre-inserted row survives once the uncommitted transaction ends.
    EXPECT_EQ(count(), 1);
}

TEST_F(CashBookTest, DeletionsTakeOnlyTheirOwnEntries)
{
    GravaCaixa(conn(), entry(5, 3, { 2023, 7, 10 }, Money::fromReais(35))); // earlier booklet
    GravaCaixa(conn(), entry(5, 3, { 2024, 7, 10 }, Money::fromReais(35)));
    GravaCaixa(conn(), entry(6, 3, { 2024, 7, 10 }, Money::fromReais(35))); // another holder
    GravaCaixa(conn(), entry(5, 0, { 2024, 1, 2 }, Money::fromReais(50)));
    GravaCaixa(conn(), entry(5, 0, { 2024, 3, 2 }, Money::fromReais(50)));

    // Only the row matching holder, parcela and due date together is removed, so the count is 1.
    EXPECT_EQ(ExcluiCaixa(conn(), 5, 3, { 2024, 7, 10 }), 1u);
    EXPECT_EQ(count(u"cod_titular = 5 and parcela = 3 and vencimento = '2023-07-10'"_s), 1);
    EXPECT_EQ(count(u"cod_titular = 6"_s), 1);

    // Removes both parcela-0 entries of holder 5 and no one else's.
    EXPECT_EQ(excluiCaixaAdesao(conn(), 5), 2u);
    EXPECT_EQ(count(u"parcela = 0"_s), 0);
    // Left are the 2023 booklet entry and holder 6's entry.
    EXPECT_EQ(count(), 2);
}

TEST_F(CashBookTest, CollectorIsRequired)
{
    conn().exec(u"insert into clientes (id, titular, cobrador) values (1, 'A', 'PEDRO'), (2, 'B', NULL), "
                u"(3, 'C', '  ')"_s);
    EXPECT_EQ(cobradorDoTitular(conn(), 1), u"PEDRO"_s);
    // A NULL collector, a blank one and a holder that does not exist (4) all fail with the same
    // text.
    for (qint64 id : { 2, 3, 4 }) {
        try {
            cobradorDoTitular(conn(), id);
            ADD_FAILURE() << "holder " << id << " passed without collector";
        } catch (const CashBookError& e) {
            EXPECT_EQ(e.text(), missingCollectorText());
        }
    }
}

TEST_F(CashBookTest, TodayCountsFeesAndIgnoresOtherDays)
{
    const QDate today(2024, 5, 17);
    DayReceipts none = SomaDia(conn(), today);
    EXPECT_EQ(dayReceiptsTotalText(none), u"R$ 0,00"_s);
    // The count text is padded to three digits.
    EXPECT_EQ(dayReceiptsCountText(none), u"000"_s);

    GravaCaixa(conn(), entry(1, 0, today, Money::fromReais(50)));
    GravaCaixa(conn(), entry(1, 1, { 2024, 5, 10 }, Money::fromReais(35)));
    GravaCaixa(conn(), entry(2, 4, { 2024, 5, 10 }, Money::fromReais(35)));
    // Paid the day before, so it stays out of today's totals.
    GravaCaixa(conn(), entry(3, 4, { 2024, 5, 10 }, Money::fromReais(99), today.addDays(-1)));

    const DayReceipts r = SomaDia(conn(), today);
    EXPECT_EQ(dayReceiptsCountText(r), u"003"_s);
    // 50 + 35 + 35 = 120, with the 99 paid yesterday left out.
    EXPECT_EQ(dayReceiptsTotalText(r), u"R$ 120,00"_s);
    // Id 3 is the last entry recorded with today's payment date.
    EXPECT_EQ(r.rows.integer(0, u"id"), 3); // newest first
}

} // namespace
} // namespace zova::test
