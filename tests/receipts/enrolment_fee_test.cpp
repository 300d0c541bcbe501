/*
 * Exercises the enrolment-fee flow end to end: typing and validation in EnrolmentFeeWindow, the
 * GravaAdesao and ExcluiAdesao writes, deletion through excluirAdesao, and the day's totals from
 * SomaDia. The fixture seeds one holder, 12345, whose seller and collector take CounterTest's
 * defaults. The tests then read the adesao and caixa tables directly to check what was written.
 * Failures are forced with failOn triggers that last only as long as their guard. dialogs records
 * every message box and queues the answers to confirmations, so each test sets an answer before
 * the call that asks.
 */
#include "pending_fixture.h"
#include "receipts/enrolment_fee.h"
#include "receipts/enrolment_fee_window.h"
#include "receipts/pending_receive_window.h"
#include "receipts/today_receipts.h"
#include "ui/currency_edit.h"
#include "ui/date_edit.h"

#include <QLabel>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace zova::test {
namespace {

class EnrolmentFeeTest : public CounterTest {
protected:
    void SetUp() override
    {
        CounterTest::SetUp();
        insertHolder(12345, u"JOSÉ D'ÁVILA"_s);
    }
    // Passes the holder id, holder name, selected and last installment numbers, and leaves the
    // final field empty. The existing-fee test passes 12 and 12 and expects the "ÚLTIMA PARCELA"
    // banner; the default 3 of 12 leaves it hidden.
    EnrolmentFeeContext context(qint64 selected = 3, qint64 last = 12)
    {
        return { 12345, u"JOSÉ D'ÁVILA"_s, selected, last, {} };
    }
    // Writes a fee and its cash-book entry in the shape a saved fee has: installment 0, the seller
    // as collector, and due and payment both on the fee date. The cash id is offset by 100, so fee
    // 1 gets entry 101.
    void insertFee(qint64 id, const QString& date, const QString& valor = u"50"_s)
    {
        conn().exec(u"insert into adesao values (?, 12345, 'ANA VENDAS', ?, ?)"_s, { id, valor, date });
        conn().exec(u"insert into caixa values (?, 12345, 'JOSÉ', 0, 'ANA VENDAS', ?, ?, ?, 'DINHEIRO')"_s,
            { id + 100, valor, date, date });
    }
};

// Typed by keyboard: the point types the decimal comma, Enter moves on and saves from the date.
TEST_F(EnrolmentFeeTest, FeeAndItsCashEntryStoredTogether)
{
    EnrolmentFeeWindow window(session, context());
    showActive(window);
    EXPECT_EQ(window.windowTitle(), u"FUNERARIA - INSERIR ADESÃO"_s);
    EXPECT_FALSE(window.lastInstallmentBanner()->isVisible());
    EXPECT_TRUE(window.valorField()->isEmpty());
    EXPECT_FALSE(window.imprimirButton()->isEnabled()); // no printing wired
    ASSERT_EQ(QApplication::focusWidget(), window.valorField());
    // The 'x' is refused with a message and the point becomes the decimal comma, so "5x0.5" leaves
    // 50,50, that is 5050 cents.
    type(u"5x0.5"_s);
    EXPECT_EQ(dialogs.last().text, u"Insira somente valores numéricos!"_s);
    EXPECT_EQ(window.valorField()->value(), Money::fromCents(5050));
    // The first Enter moves focus to the date; the second, pressed from the date field, saves and
    // accepts the dialog.
    press(Qt::Key_Return);
    ASSERT_EQ(QApplication::focusWidget(), window.dataField());
    press(Qt::Key_Return);

    EXPECT_EQ(window.result(), QDialog::Accepted);
    const ResultSet fee = conn().query(u"select * from adesao"_s);
    ASSERT_EQ(fee.rowCount(), 1);
    EXPECT_EQ(fee.integer(0, u"id"), 1);
    EXPECT_EQ(fee.integer(0, u"id_cliente"), 12345);
    EXPECT_EQ(fee.text(0, u"vendedor"), u"ANA VENDAS"_s);
    EXPECT_EQ(fee.money(0, u"valor"), Money::fromCents(5050));
    // This is the fixed test day, because the date field starts on today and is never changed.
    EXPECT_EQ(fee.date(0, u"data"), QDate(2024, 5, 17));
    const ResultSet cash = conn().query(u"select * from caixa"_s);
    ASSERT_EQ(cash.rowCount(), 1);
    EXPECT_EQ(cash.text(0, u"titular"), u"JOSÉ D'ÁVILA"_s);
    // The fee's entry carries installment 0, unlike entries of booklet installments such as the
    // one kept in the deletion test.
    EXPECT_EQ(cash.integer(0, u"parcela"), 0);
    EXPECT_EQ(cash.text(0, u"cobrador"), u"ANA VENDAS"_s);
    EXPECT_EQ(cash.money(0, u"valor"), Money::fromCents(5050));
    EXPECT_EQ(cash.date(0, u"vencimento"), QDate(2024, 5, 17));
    EXPECT_EQ(cash.date(0, u"pagamento"), QDate(2024, 5, 17));
    EXPECT_EQ(cash.text(0, u"moeda"), u"DINHEIRO"_s);
    EXPECT_EQ(logTexts(), QStringList { u"GEROU ADESÃO - TITULAR JOSÉ D'ÁVILA"_s });
}

TEST_F(EnrolmentFeeTest, RefusalsAndFailuresWriteNothing)
{
    struct Case {
        QString amount;
        QString failTable; // an insert into it fails
        bool noSeller;
        QString caption;
        QString message;
        bool closes;
    };
    const Case cases[] = {
        { u""_s, {}, false, u"Informação"_s, u"Informe o valor da adesão."_s, false },
        { u"0"_s, {}, false, u"Informação"_s, u"Informe o valor da adesão."_s, false },
        { u"50"_s, {}, true, u"Erro"_s,
            u"Não existe vendedor cadastrado para o titular. Procedimento cancelado."_s, true },
        { u"50"_s, u"adesao"_s, false, u"Erro"_s,
            u"Ocorreu um erro ao fazer inclusão de parcelas do Titular selecionado. Procedimento cancelado. "
            u"Erro: "
            u"falha simulada."_s,
            false },
        { u"50"_s, u"caixa"_s, false, u"Erro"_s,
            u"Não foi possível gravar as informações. Erro: falha simulada"_s, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        // Each case resets the holder's seller. It is null only for the no-seller case, so that
        // refusal is reached only after a valid amount.
        conn().exec(u"update clientes set vendedor = ?"_s,
            { c.noSeller ? SqlValue(nullptr) : SqlValue(u"ANA VENDAS"_s) });
        EnrolmentFeeWindow window(session, context());
        window.show();
        window.valorField()->setText(c.amount);
        dialogs.clear();
        // Refusals need no trigger. The failing cases install one on the named table, and the
        // guard drops it at the end of the else block, before the counts below are read.
        if (c.failTable.isEmpty()) {
            EXPECT_FALSE(window.Valida());
        } else {
            const FailingStatements failing = failOn(c.failTable, u"insert"_s);
            EXPECT_FALSE(window.Valida());
        }
        ASSERT_FALSE(dialogs.empty());
        EXPECT_EQ(dialogs.last().caption, c.caption);
        EXPECT_EQ(dialogs.last().text, c.message);
        // Only the missing-seller refusal closes the window; empty and zero amounts and write
        // failures leave it open for another try.
        EXPECT_EQ(window.isVisible(), !c.closes);
        // Even when the caixa insert fails after the adesao insert, the test expects no row in
        // either table, so the two inserts stand or fall together.
        EXPECT_EQ(count(u"adesao"_s) + count(u"caixa"_s), 0);
    }
    EXPECT_TRUE(logTexts().isEmpty());
}

// Saving and deleting a fee write the holder's turn in their own transaction, so on a cluster two
// nodes saving a fee for the same holder conflict at commit and the second finds the first.
TEST_F(EnrolmentFeeTest, FeeSavesAndDeletionsTakeTheHoldersTurn)
{
    const EnrolmentFee fee { 12345, u"JOSÉ D'ÁVILA"_s, u"ANA VENDAS"_s, Money::fromReais(50),
        QDate(2024, 5, 17) };
    GravaAdesao(conn(), fee);
    // Counts the turns taken on the key "titular:12345". The refused second save leaves the count
    // at 1, and the deletion adds the second turn.
    EXPECT_EQ(turnsTaken(db(), u"titular:12345"_s), 1);
    EXPECT_THROW(GravaAdesao(conn(), fee), EnrolmentFeeError);
    EXPECT_EQ(turnsTaken(db(), u"titular:12345"_s), 1);
    ExcluiAdesao(conn(), 12345);
    EXPECT_EQ(turnsTaken(db(), u"titular:12345"_s), 2);
}

// A holder with a fee sees it read-only and can print it; Enter only closes.
TEST_F(EnrolmentFeeTest, ExistingFeeIsShownReadOnly)
{
    insertFee(1, u"2024-02-03"_s);
    int printed = 0;
    EnrolmentFeeContext ctx = context(12, 12);
    // The print callback only counts its calls, so clicking Imprimir can be checked without
    // printing.
    ctx.print = [&printed](QWidget*) { ++printed; };
    EnrolmentFeeWindow window(session, ctx);
    showActive(window);
    EXPECT_TRUE(window.isReadOnly());
    EXPECT_EQ(window.valorField()->value(), Money::fromReais(50));
    EXPECT_EQ(window.dataField()->date(), QDate(2024, 2, 3));
    EXPECT_FALSE(window.valorField()->isEnabled());
    EXPECT_FALSE(window.dataField()->isEnabled());
    EXPECT_FALSE(window.salvarButton()->isEnabled());
    EXPECT_TRUE(window.lastInstallmentBanner()->isVisible());
    EXPECT_EQ(window.lastInstallmentBanner()->text(), u"ÚLTIMA PARCELA - Nº 012"_s);
    window.imprimirButton()->click();
    EXPECT_EQ(printed, 1);
    // Enter only closes the read-only window; the counts stay at the one fee and one entry written
    // by insertFee.
    press(Qt::Key_Return);
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(count(u"adesao"_s), 1);
    EXPECT_EQ(count(u"caixa"_s), 1);
}

// Without a password nothing is written: the window only shows.
TEST_F(EnrolmentFeeTest, StandardModeOnlyShows)
{
    // "PADRÃO" is the operator label of the mode without a password. The window opens read-only,
    // and Valida refuses even when an amount is set.
    session.setOperatorLabel(u"PADRÃO"_s);
    EnrolmentFeeWindow window(session, context());
    EXPECT_TRUE(window.isReadOnly());
    EXPECT_FALSE(window.salvarButton()->isEnabled());
    window.valorField()->setValue(Money::fromReais(50));
    EXPECT_FALSE(window.Valida());
    EXPECT_EQ(count(u"adesao"_s) + count(u"caixa"_s), 0);
}

// A fee of 50,00 and two pending installments of 35,00 received today.
TEST_F(EnrolmentFeeTest, TodaysPanelCountsTheFeeWithTheReceipts)
{
    // The window is never shown; Valida is called directly to save a fee of 50,00.
    EnrolmentFeeWindow fee(session, context());
    fee.valorField()->setValue(Money::fromReais(50));
    ASSERT_TRUE(fee.Valida());
    for (int parcela : { 11, 12 }) {
        PendingReceiveWindow receipt(
            session, insertPending(12345, u"JOSÉ D'ÁVILA"_s, 7, parcela, QDate(2023, parcela, 10)));
        dialogs.answer(true);
        ASSERT_TRUE(receipt.Receber());
    }
    // The count 003 is one fee plus two receipts, and 120,00 is 50 + 35 + 35.
    const DayReceipts day = SomaDia(conn(), clock.today());
    EXPECT_EQ(dayReceiptsCountText(day), u"003"_s);
    EXPECT_EQ(dayReceiptsTotalText(day), u"R$ 120,00"_s);
}

// Every fee of the holder goes with every fee entry of the holder in the cash book, whatever its
// date, and nothing else; a failure deletes neither.
TEST_F(EnrolmentFeeTest, DeletionTakesFeesAndTheirEntriesTogether)
{
    // With no fee to delete, the call returns false. The expected text ends in two carriage
    // returns and is compared exactly.
    EXPECT_FALSE(excluirAdesao(session, 12345, u"JOSÉ D'ÁVILA"_s));
    EXPECT_EQ(dialogs.last().text, u"Não há adesão para ser excluída.\r\r"_s);

    insertFee(1, u"2024-02-03"_s);
    insertFee(2, u"2024-03-04"_s); // an old double fee
    // Entry 50 is the holder's installment 4 and entry 51 is another holder's fee entry. Neither
    // is a fee entry of 12345, so both must survive the deletion.
    conn().exec(u"insert into caixa values (50, 12345, 'JOSÉ', 4, 'PEDRO COBRA', 35, '2024-04-10', "
                "'2024-05-02', 'À VISTA'), (51, 777, 'OUTRO', 0, 'ANA VENDAS', 50, '2024-01-01', "
                "'2024-01-01', 'DINHEIRO')"_s);
    {
        // With the cash-book delete failing, both fees and all four entries stay, so the adesao
        // delete is undone as well. The trigger is dropped when the block ends, before the
        // successful deletion below.
        const FailingStatements failing = failOn(u"caixa"_s, u"delete"_s);
        dialogs.answer(true);
        EXPECT_FALSE(excluirAdesao(session, 12345, u"JOSÉ D'ÁVILA"_s));
        EXPECT_EQ(dialogs.last().text,
            u"Ocorreu um erro ao fazer exclusão da adesão selecionada. Procedimento cancelado. Erro: falha "
            u"simulada.\r\r"_s);
        EXPECT_EQ(count(u"adesao"_s), 2);
        EXPECT_EQ(count(u"caixa"_s), 4);
    }
    dialogs.answer(true);
    EXPECT_TRUE(excluirAdesao(session, 12345, u"JOSÉ D'ÁVILA"_s));
    // The confirmation names the holder in double quotes.
    EXPECT_EQ(dialogs.shown().back().text, u"Confirma exclusão da adesão do titular \"JOSÉ D'ÁVILA\"?"_s);
    EXPECT_EQ(count(u"adesao"_s), 0);
    EXPECT_EQ(count(u"caixa"_s, u"cod_titular = 12345"_s), 1); // the installment's entry
    EXPECT_EQ(count(u"caixa"_s, u"cod_titular = 777"_s), 1);
    // Two log lines are written, one for the fees and one for their cash entries.
    EXPECT_EQ(logTexts(),
        (QStringList {
            u"EXCLUIU ADESÃO - TITULAR JOSÉ D'ÁVILA"_s, u"EXCLUIU CAIXA - ADESÃO TITULAR JOSÉ D'ÁVILA"_s }));
}

} // namespace
} // namespace zova::test
