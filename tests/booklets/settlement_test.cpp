/*
 * Tests settling a holder's booklet and the helpers around pending installments. settleBooklet
 * moves paid rows of boleto to boleto_fechado and unpaid ones to boleto_atrasado, and empties
 * boleto. It also advances the counters in clientes and readjusts the installment value once
 * through ReajustaParcela, all in one transaction. The tests check the result counts, the rollback
 * after a failure at each step, retry without double counting, waiting on another connection's
 * receipt, and the holder's turn. They also cover deleteUnpaidInstallments,
 * loadPendingInstallments and deletePendingInstallment.
 */
#include "booklet_office_fixture.h"
#include "booklets/generation.h"
#include "booklets/pending_booklets.h"
#include "booklets/settlement.h"
#include "booklets/value_rules.h"

#include <thread>

using namespace Qt::StringLiterals;
using namespace zova;
using namespace zova::test;

namespace {

class SettlementTest : public BookletOfficeTest {
protected:
    void SetUp() override
    {
        BookletOfficeTest::SetUp();
        // The 2.50 is the amount ReajustaParcela adds: 35.00 becomes 37.50 on the first call.
        plan(1, u"35.00"_s, u"2.50"_s, u"0"_s, u"0"_s);
        holder(1);
    }
    // Joins ultimaparcela, ultimovencimento and carne with slashes. For example, "12/12/2" is what
    // a settled booklet of twelve installments ending in December 2025 gives, and "12/05/2" is
    // what one ending in May 2025 gives.
    QString counters(qint64 id = 1)
    {
        const ResultSet rs = conn().query(
            u"select ultimaparcela, ultimovencimento, carne from clientes where id = ?"_s, { id });
        return rs.text(0, 0) + u'/' + rs.text(0, 1) + u'/' + rs.text(0, 2);
    }
};

TEST_F(SettlementTest, PaidGoToHistoryUnpaidToPendingAndTheCountersAdvance)
{
    // Twelve installments from 2025-01-10, the first ten paid, so 11 and 12 go to boleto_atrasado.
    booklet(1, 1, 12, QDate(2025, 1, 10), 10);
    const SettlementResult r = settleBooklet(conn(), 1);
    EXPECT_TRUE(r.settled);
    EXPECT_EQ(r.pending, 2);
    EXPECT_EQ(r.closed, 10);
    EXPECT_TRUE(rows(u"boleto"_s).isEmpty());
    EXPECT_EQ(rows(u"boleto_atrasado"_s), (QStringList { u"11:PENDENTE"_s, u"12:PENDENTE"_s }));
    EXPECT_EQ(rows(u"boleto_fechado"_s).size(), 10);
    EXPECT_EQ(rows(u"boleto_fechado"_s).last(), u"10:PAGO"_s);
    EXPECT_EQ(counters(), u"12/12/2"_s);

    const ResultSet pending = conn().query(u"select * from boleto_atrasado order by parcela_boleto"_s);
    EXPECT_EQ(pending.text(0, u"barcode"), u"0000010011"_s);
    EXPECT_EQ(pending.integer(0, u"id_boleto"), 11);
    // Row 1 is installment 12, so its due date is eleven months after the first one.
    EXPECT_EQ(pending.date(1, u"vencimento_parcela_boleto"), QDate(2025, 12, 10));
    // Pending rows keep the value stored in the booklet (40), not the readjusted 37.50.
    EXPECT_EQ(pending.money(0, u"valor_parcela_boleto"), Money::fromReais(40));
    EXPECT_TRUE(pending.isNull(0, u"pgto_parcela_boleto"));
    EXPECT_TRUE(pending.isNull(0, u"f_pagamento"));
    const ResultSet closed = conn().query(u"select * from boleto_fechado where parcela_boleto = 3"_s);
    // Closed rows keep the payment date that was stored on the paid installment.
    EXPECT_EQ(closed.date(0, u"pgto_parcela_boleto"), QDate(2025, 3, 10));
}

// The settled rows keep the form each installment was paid in: the booklet history shows it.
TEST_F(SettlementTest, PaidInstallmentsKeepTheirFormOfPayment)
{
    // Installment 1 keeps the form written when the booklet was made, 2 is changed to PIX and 3 to
    // NULL.
    booklet(1, 1, 4, QDate(2025, 1, 10), 3);
    conn().exec(u"update boleto set f_pagamento = 'PIX' where parcela_boleto = 2"_s);
    conn().exec(u"update boleto set f_pagamento = NULL where parcela_boleto = 3"_s);
    ASSERT_TRUE(settleBooklet(conn(), 1).settled);
    const ResultSet closed
        = conn().query(u"select parcela_boleto, f_pagamento from boleto_fechado order by parcela_boleto"_s);
    ASSERT_EQ(closed.rowCount(), 3);
    EXPECT_EQ(closed.text(0, u"f_pagamento"), u"DINHEIRO"_s);
    EXPECT_EQ(closed.text(1, u"f_pagamento"), u"PIX"_s);
    EXPECT_TRUE(closed.isNull(2, u"f_pagamento")); // none recorded: none invented
    // Unpaid rows carry no payment form into boleto_atrasado.
    EXPECT_TRUE(conn().query(u"select f_pagamento from boleto_atrasado"_s).isNull(0, 0));
}

TEST_F(SettlementTest, AllPaidNonePaidAndTwoBookletsInARow)
{
    // Each case gives the number paid and the pending and closed counts expected; holders 10, 11
    // and 12 each get one twelve-installment booklet from 2024-06-05.
    struct Case {
        int paid;
        int pending, closed;
    } cases[] = { { 12, 0, 12 }, { 0, 12, 0 }, { 5, 7, 5 } };
    qint64 id = 10;
    for (const Case& c : cases) {
        holder(id);
        booklet(id, 1, 12, QDate(2024, 6, 5), c.paid);
        const SettlementResult r = settleBooklet(conn(), id);
        EXPECT_EQ(r.pending, c.pending) << id;
        EXPECT_EQ(r.closed, c.closed) << id;
        EXPECT_EQ(count(u"select count(*) from boleto_atrasado where id_cliente = ?"_s, id), c.pending);
        EXPECT_EQ(count(u"select count(*) from boleto_fechado where id_cliente = ?"_s, id), c.closed);
        EXPECT_EQ(counters(id), u"12/05/2"_s);
        ++id;
    }

    // The second booklet continues the numbering; the pending counts add up.
    booklet(1, 1, 12, QDate(2024, 1, 10), 9);
    settleBooklet(conn(), 1);
    generateBooklet(conn(), { 1, Money::fromCents(3750), 12, 1, 2025, false });
    conn().exec(u"update boleto set status_parcela_boleto = 'PAGO' where parcela_boleto <= 20"_s);
    settleBooklet(conn(), 1);
    EXPECT_EQ(rows(u"boleto_atrasado"_s),
        (QStringList { u"10:PENDENTE"_s, u"11:PENDENTE"_s, u"12:PENDENTE"_s, u"21:PENDENTE"_s,
            u"22:PENDENTE"_s, u"23:PENDENTE"_s, u"24:PENDENTE"_s }));
    EXPECT_EQ(counters(), u"24/12/3"_s);
}

TEST_F(SettlementTest, ReadjustmentAddsThePlansAmountOnlyWhenPositive)
{
    // Each call adds to the holder's current value and stores it: 35.00 + 2.50 = 37.50, then 37.50
    // + 2.50 = 40.00.
    EXPECT_EQ(ReajustaParcela(conn(), 1), Money::fromCents(3750));
    EXPECT_EQ(ReajustaParcela(conn(), 1), Money::fromCents(4000));
    // Plans 2, 3 and 4 have a zero, a negative and a missing amount, and holder 99 points to a
    // plan that is never created; in every case the value stays 35.00.
    plan(2, u"35.00"_s, u"0"_s, u"0"_s, u"0"_s);
    plan(3, u"35.00"_s, u"-1.00"_s, u"0"_s, u"0"_s);
    plan(4, u"35.00"_s, {}, u"0"_s, u"0"_s);
    for (qint64 p : { 2, 3, 4, 99 }) {
        holder(p, u"35.00"_s, p);
        EXPECT_EQ(ReajustaParcela(conn(), p), Money::fromCents(3500)) << p;
    }
    // Settling runs it once per booklet.
    booklet(1, 1, 2, QDate(2024, 1, 10));
    EXPECT_EQ(settleBooklet(conn(), 1).base, Money::fromCents(4250));
    EXPECT_EQ(conn().query(u"select valorparcela from clientes where id = 1"_s).money(0, 0),
        Money::fromCents(4250));
}

TEST_F(SettlementTest, AFailureAtAnyStepLeavesEverythingAsBeforeAndARetryCountsOnce)
{
    // Each case makes one write fail through a trigger condition and names the step and message
    // the SettlementError must carry.
    struct Case {
        QString event, table, condition;
        SettlementStep step;
        QString message;
    } cases[] = {
        { u"insert"_s, u"boleto_atrasado"_s, u"new.parcela_boleto = 11"_s, SettlementStep::Pending,
            u"Ocorreu um erro ao gravar. Procedimento cancelado. Erro: falha simulada."_s },
        { u"update"_s, u"clientes"_s, u"new.carne <> old.carne"_s, SettlementStep::Counters,
            u"Ocorreu um erro ao fazer quitação das parcelas do Titular selecionado. Procedimento cancelado. "
            "Erro: falha simulada.\r\r"_s },
        { u"update"_s, u"clientes"_s, u"new.valorparcela <> old.valorparcela"_s, SettlementStep::Readjust,
            u"Ocorreu um erro ao reajustar valor da parcela. Procedimento cancelado. Erro: falha simulada."_s },
        { u"insert"_s, u"boleto_fechado"_s, u"true"_s, SettlementStep::Closed,
            u"Ocorreu um erro ao fazer o envio das parcelas do Titular selecionado para Carnês Fechados. "
            "Procedimento cancelado. Erro: falha simulada.\r\r"_s },
        { u"delete"_s, u"boleto"_s, u"old.parcela_boleto = 6"_s, SettlementStep::Delete,
            u"Ocorreu um erro ao fazer exclusão das parcelas para fechamento do carnê. Procedimento "
            u"cancelado. "
            "Erro: falha simulada.\r\r"_s },
    };
    // An older pending row is already present, so the snapshot holds one and the successful retry
    // ends with 1 + 2 = 3 pending.
    conn().exec(
        u"insert into boleto_atrasado values (1, 1, 3, 30, '2023-03-10', 'PENDENTE', NULL, 'x', NULL)"_s);
    booklet(1, 1, 12, QDate(2025, 1, 10), 10);
    // Every failure must bring the whole database back to this snapshot, whichever step failed.
    const QString before = snapshot();
    for (const Case& c : cases) {
        auto guard = failOn(c.event, c.table, c.condition);
        try {
            settleBooklet(conn(), 1);
            ADD_FAILURE() << "settled despite " << c.event.toStdString() << " " << c.table.toStdString();
        } catch (const SettlementError& e) {
            EXPECT_EQ(e.step(), c.step);
            EXPECT_EQ(e.text(), c.message);
        }
        EXPECT_EQ(snapshot(), before) << c.table.toStdString();
        // A failed settlement must not leave a transaction open on the shared connection.
        EXPECT_FALSE(conn().inTransaction());
    }
    // After five failures a clean run settles exactly once: 10 closed, 3 pending and the counters
    // advanced one time.
    EXPECT_TRUE(settleBooklet(conn(), 1).settled);
    EXPECT_EQ(count(u"select count(*) from boleto_atrasado where id_cliente = ?"_s), 3);
    EXPECT_EQ(count(u"select count(*) from boleto_fechado where id_cliente = ?"_s), 10);
    EXPECT_EQ(counters(), u"12/12/2"_s);
    // Pressed again: the booklet is empty, nothing is copied or counted a second time.
    EXPECT_FALSE(settleBooklet(conn(), 1).settled);
    EXPECT_EQ(count(u"select count(*) from boleto_atrasado where id_cliente = ?"_s), 3);
    EXPECT_EQ(counters(), u"12/12/2"_s);
}

TEST_F(SettlementTest, DiscardingKeepsThePaidInstallmentsAndTheBookletAlive)
{
    booklet(1, 1, 12, QDate(2024, 1, 10), 3);
    // Nine of the twelve installments are unpaid and deleted; the three paid ones remain, so a new
    // booklet is refused with OpenInstallments.
    EXPECT_EQ(deleteUnpaidInstallments(conn(), 1), 9u);
    EXPECT_EQ(rows(u"boleto"_s), (QStringList { u"1:PAGO"_s, u"2:PAGO"_s, u"3:PAGO"_s }));
    EXPECT_THROW(generateBooklet(conn(), { 1, Money::fromReais(35), 12, 6, 2024, false }), OpenInstallments);
}

TEST_F(SettlementTest, PendingListOldestFirstAndDeletingOneRowOfARepeatedInstallment)
{
    // Installment 11 is stored twice with identical values, and 13 shares its due date.
    for (const char16_t* row : { u"(1, 1, 12, 40, '2024-12-10', 'PENDENTE', NULL, '0000010012', NULL)",
             u"(1, 1, 11, 40, '2024-11-10', 'PENDENTE', NULL, '0000010011', NULL)",
             u"(1, 1, 11, 40, '2024-11-10', 'PENDENTE', NULL, '0000010011', NULL)",
             u"(1, 1, 13, 40, '2024-11-10', 'PENDENTE', NULL, '0000010013', NULL)" })
        conn().exec(u"insert into boleto_atrasado values "_s + QString::fromUtf16(row));
    // Rows come oldest due date first, with titular taken from clientes; among the rows due
    // 2024-11-10, 11 comes before 13 here.
    const ResultSet list = loadPendingInstallments(conn(), 1);
    ASSERT_EQ(list.rowCount(), 4);
    EXPECT_EQ(list.text(0, u"titular"), u"TITULAR 1"_s);
    EXPECT_EQ(list.text(0, u"parcela_boleto"), u"11"_s);
    EXPECT_EQ(list.text(2, u"parcela_boleto"), u"13"_s);
    EXPECT_EQ(list.text(3, u"parcela_boleto"), u"12"_s);
    // Only one of the two identical rows of 11 is removed, and the call returns 1.
    EXPECT_EQ(deletePendingInstallment(conn(), 1, 11, QDate(2024, 11, 10)), 1u);
    EXPECT_EQ(
        rows(u"boleto_atrasado"_s), (QStringList { u"11:PENDENTE"_s, u"12:PENDENTE"_s, u"13:PENDENTE"_s }));
    // Installment number and due date must both match; installment 12 with 11's date deletes
    // nothing.
    EXPECT_EQ(deletePendingInstallment(conn(), 1, 12, QDate(2024, 11, 10)), 0u); // due date must match
}

// Another workstation receives installment 3 while this one settles the booklet: the settlement
// takes the booklet as it is once that receipt is stored, so the paid installment goes to the
// closed booklets with its cash-book entry, never to the pending ones.
TEST_F(SettlementTest, ASettlementWaitsForAReceiptInProgress)
{
    // Two paid; the other connection then marks 3 as paid with PIX inside an open transaction,
    // holding its row lock.
    booklet(1, 1, 12, QDate(2025, 1, 10), 2);
    auto other = db().openAnother();
    other->begin();
    other->exec(u"update boleto set status_parcela_boleto = 'PAGO', pgto_parcela_boleto = '2025-03-10', "
                "f_pagamento = 'PIX' where id_cliente = 1 and parcela_boleto = 3"_s);

    SettlementResult result;
    // The settlement blocks on that lock, so it runs on its own connection in a thread while the
    // main thread commits.
    std::thread office([&] {
        auto own = db().openAnother();
        result = settleBooklet(*own, 1);
    });
    // The commit happens only after the settlement is seen waiting, so the test proves it read
    // installment 3 after the receipt, giving 3 closed and 9 pending.
    waitForLockWait(conn());
    other->commit();
    office.join();

    EXPECT_EQ(result.closed, 3);
    EXPECT_EQ(result.pending, 9);
    EXPECT_EQ(rows(u"boleto_fechado"_s).last(), u"3:PAGO"_s);
    EXPECT_EQ(rows(u"boleto_atrasado"_s).first(), u"4:PENDENTE"_s);
    EXPECT_TRUE(rows(u"boleto"_s).isEmpty());
}

// Generation and settlement write the holder's turn in their own transaction, so on a cluster two
// nodes generating or settling the same holder conflict at commit; a refused generation leaves it.
TEST_F(SettlementTest, GenerationAndSettlementTakeTheHoldersTurn)
{
    // Only generations and settlements that commit take the turn "titular:1"; the refused
    // generation leaves the count at 1 and holder 2 stays at 0.
    const QString turn = u"titular:1"_s;
    generateBooklet(conn(), { 1, Money::fromCents(3500), 12, 1, 2025, false });
    EXPECT_EQ(turnsTaken(db(), turn), 1);
    EXPECT_THROW(
        generateBooklet(conn(), { 1, Money::fromCents(3500), 12, 1, 2026, false }), OpenInstallments);
    EXPECT_EQ(turnsTaken(db(), turn), 1);
    settleBooklet(conn(), 1);
    EXPECT_EQ(turnsTaken(db(), turn), 2);
    EXPECT_EQ(turnsTaken(db(), u"titular:2"_s), 0);
}

} // namespace
