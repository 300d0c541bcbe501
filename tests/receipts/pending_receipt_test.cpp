/*
 * Tests receiving a pending booklet installment through PendingReceiveWindow and through
 * receivePendingInstallment directly. A receipt reads a boleto_atrasado row, adds a cash-book
 * entry in caixa, copies the row as paid into boleto_fechado and removes it from boleto_atrasado.
 * The tests check each table after a success, after a declined confirmation and after a failure
 * forced at each write. Rows are told apart by due date, because holder, number and booklet id can
 * repeat, and pendingStatus looks rows up the same way. The fixture gives holder 12345 the
 * collector "PEDRO COBRA".
 */
#include "pending_fixture.h"
#include "receipts/pending_receive_window.h"
#include "ui/currency_edit.h"
#include "ui/date_edit.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>

using namespace Qt::StringLiterals;

namespace zova::test {
namespace {

class PendingReceiptTest : public CounterTest {
protected:
    void SetUp() override
    {
        CounterTest::SetUp();
        insertHolder(12345, u"JOSÉ D'ÁVILA"_s);
    }
    // Looks the status up by due date alone, which each test keeps unique among the rows it
    // checks.
    QString pendingStatus(const QDate& due)
    {
        return conn()
            .query(u"select status_parcela_boleto from boleto_atrasado where vencimento_parcela_boleto = ?"_s,
                { due })
            .text(0, 0);
    }
};

// Numbering restarted at 1 ("01" ticked) gives two pending rows with the same number and booklet
// id: only the one received, told apart by its due date, is paid, copied and removed.
TEST_F(PendingReceiptTest, ReceivesOnlyTheRowOfItsDueDateForAFiveDigitHolder)
{
    // Two rows share the holder, booklet 7 and number 11, and differ only by year. The fixture
    // gives both the code "0123450011": the holder padded to six digits followed by the number
    // padded to four.
    const PendingReceiptRow row = insertPending(12345, u"JOSÉ D'ÁVILA"_s, 7, 11, { 2025, 11, 10 });
    insertPending(12345, u"JOSÉ D'ÁVILA"_s, 7, 11, { 2024, 11, 10 });
    insertPending(12345, u"JOSÉ D'ÁVILA"_s, 7, 12, { 2025, 12, 10 });

    PendingReceiveWindow window(session, row);
    // The spy counts the received signal, which is expected once after the save.
    QSignalSpy received(&window, &PendingReceiveWindow::received);
    showActive(window);
    EXPECT_EQ(window.windowTitle(), u"FUNERARIA - VALOR RECEBIDO CARNÊ PENDENTE"_s);
    EXPECT_EQ(window.parcelaLabel()->text(), u"011"_s);
    EXPECT_EQ(window.vencimentoLabel()->text(), u"10/11/2025"_s);
    EXPECT_EQ(window.valorField()->value(), Money::fromReais(35));
    EXPECT_EQ(window.formaField()->currentText(), u"À VISTA"_s);
    // The chosen form goes to boleto_fechado's f_pagamento, while the cash entry keeps "À VISTA",
    // as the checks below expect.
    window.formaField()->setCurrentText(u"PIX"_s);
    // EDITAR unlocks the date, so the payment date can be moved to 15/01/2026.
    window.editarButton()->click();
    window.dataField()->setDate({ 2026, 1, 15 });
    dialogs.answer(true);
    // Enter saves after the confirmation, which was answered yes above.
    press(Qt::Key_Return);

    EXPECT_EQ(dialogs.last().text, u"Deseja baixar a parcela \"11\" do(a) titular: \"JOSÉ D'ÁVILA\"?\r\r"_s);
    EXPECT_EQ(window.result(), QDialog::Accepted);
    EXPECT_EQ(received.count(), 1);
    const ResultSet cash = conn().query(u"select * from caixa"_s);
    ASSERT_EQ(cash.rowCount(), 1);
    EXPECT_EQ(cash.integer(0, u"id"), 1);
    EXPECT_EQ(cash.integer(0, u"cod_titular"), 12345);
    EXPECT_EQ(cash.text(0, u"titular"), u"JOSÉ D'ÁVILA"_s);
    EXPECT_EQ(cash.integer(0, u"parcela"), 11);
    EXPECT_EQ(cash.text(0, u"cobrador"), u"PEDRO COBRA"_s);
    EXPECT_EQ(cash.money(0, u"valor"), Money::fromReais(35));
    EXPECT_EQ(cash.date(0, u"vencimento"), QDate(2025, 11, 10));
    EXPECT_EQ(cash.date(0, u"pagamento"), QDate(2026, 1, 15));
    EXPECT_EQ(cash.text(0, u"moeda"), u"À VISTA"_s);
    const ResultSet closed = conn().query(u"select * from boleto_fechado"_s);
    ASSERT_EQ(closed.rowCount(), 1);
    EXPECT_EQ(closed.integer(0, u"id_boleto"), 7);
    EXPECT_EQ(closed.integer(0, u"id_cliente"), 12345);
    EXPECT_EQ(closed.integer(0, u"parcela_boleto"), 11);
    EXPECT_EQ(closed.money(0, u"valor_parcela_boleto"), Money::fromReais(35));
    EXPECT_EQ(closed.date(0, u"vencimento_parcela_boleto"), QDate(2025, 11, 10));
    EXPECT_EQ(closed.text(0, u"status_parcela_boleto"), u"PAGO"_s);
    EXPECT_EQ(closed.date(0, u"pgto_parcela_boleto"), QDate(2026, 1, 15));
    EXPECT_EQ(closed.text(0, u"f_pagamento"), u"PIX"_s);
    // The 2024 twin and installment 12 remain; only the received row is gone.
    EXPECT_EQ(count(u"boleto_atrasado"_s), 2);
    EXPECT_EQ(count(u"boleto_atrasado"_s, u"vencimento_parcela_boleto = '2025-11-10'"_s), 0);
    EXPECT_EQ(pendingStatus({ 2024, 11, 10 }), u"PENDENTE"_s);
    EXPECT_EQ(logTexts(), QStringList { u"RECEBEU PARCELA 11 DE CARNÊ PENDENTE - TITULAR JOSÉ D'ÁVILA"_s });
}

// The amount is never editable; "&EDITAR" unlocks the date only. Declining keeps the window
// open from the button, while Enter closes it as it always does; nothing is written either way.
TEST_F(PendingReceiptTest, AmountLockedDateAfterEditarAndDeclineWritesNothing)
{
    const PendingReceiptRow row = insertPending(12345, u"JOSÉ D'ÁVILA"_s, 7, 3, { 2024, 3, 10 });
    PendingReceiveWindow window(session, row);
    showActive(window);
    EXPECT_FALSE(window.valorField()->isEnabled());
    EXPECT_FALSE(window.dataField()->isEnabled());
    // The date field starts on the fixed today.
    EXPECT_EQ(window.dataField()->date(), QDate(2024, 5, 17));
    window.editarButton()->click();
    EXPECT_FALSE(window.valorField()->isEnabled());
    EXPECT_TRUE(window.dataField()->isEnabled());
    EXPECT_EQ(QApplication::focusWidget(), window.dataField());

    dialogs.answer(false);
    // Declining from the Salvar button keeps the window open.
    window.salvarButton()->click();
    EXPECT_TRUE(window.isVisible());

    // An impossible date is refused with a message, and this Enter does not close the window.
    window.dataField()->setText(u"31/02/2024"_s);
    press(Qt::Key_Return);
    EXPECT_EQ(dialogs.last().text, u"'31/02/2024' não é uma data válida"_s);
    EXPECT_TRUE(window.isVisible());

    window.dataField()->setDate({ 2024, 5, 16 });
    // A declined confirmation from Enter closes the window with Rejected and writes nothing.
    dialogs.answer(false);
    press(Qt::Key_Return);
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(window.result(), QDialog::Rejected);
    EXPECT_EQ(pendingStatus({ 2024, 3, 10 }), u"PENDENTE"_s);
    EXPECT_EQ(count(u"caixa"_s) + count(u"boleto_fechado"_s), 0);
}

// Any write of the receipt failing undoes the others and says which; a holder without collector
// is refused before anything is written.
TEST_F(PendingReceiptTest, AFailureAnywhereLeavesNothingWritten)
{
    struct Case {
        QString table; // empty: no collector
        QString event;
        QString message;
    };
    // The common tail of the messages; the trigger's "falha simulada" follows "Erro:".
    const QString cancelled = u"Procedimento cancelado. Erro: falha simulada.\r\r"_s;
    // The cases follow the receipt's steps: the collector check, marking the pending row, the cash
    // insert, the closed-row insert and the final delete. A failure at any step must undo the
    // steps before it.
    const Case cases[] = {
        { {}, {},
            u"Cobrador não localizado. Entre no cadastro do Titular e informe o cobrador antes de prosseguir.\r\r"_s },
        { u"boleto_atrasado"_s, u"update"_s,
            u"Ocorreu um erro ao fazer o recebimento da parcela selecionada. "_s + cancelled },
        { u"caixa"_s, u"insert"_s, u"Não foi possível gravar as informações. Erro: falha simulada"_s },
        { u"boleto_fechado"_s, u"insert"_s, u"Ocorreu um erro ao gravar. "_s + cancelled },
        { u"boleto_atrasado"_s, u"delete"_s,
            u"Ocorreu um erro ao fazer exclusão das parcelas para fechamento do carnê. "_s + cancelled },
    };
    const PendingReceiptRow row = insertPending(12345, u"JOSÉ D'ÁVILA"_s, 7, 3, { 2024, 3, 10 });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        // The collector is null only for the first case; the other cases restore it so that their
        // trigger is reached.
        conn().exec(u"update clientes set cobrador = ?"_s,
            { c.table.isEmpty() ? SqlValue(nullptr) : SqlValue(u"PEDRO COBRA"_s) });
        PendingReceiveWindow window(session, row);
        dialogs.clear();
        dialogs.answer(true);
        if (c.table.isEmpty()) {
            EXPECT_FALSE(window.Receber());
        } else {
            // The guard drops the trigger at the end of this block, before the rows are counted.
            const FailingStatements failing = failOn(c.table, c.event);
            EXPECT_FALSE(window.Receber());
        }
        EXPECT_EQ(dialogs.last().caption, u"Erro"_s);
        EXPECT_EQ(dialogs.last().text, c.message);
        EXPECT_EQ(pendingStatus({ 2024, 3, 10 }), u"PENDENTE"_s);
        // The payment date must also still be null, so the update that marks the row paid is fully
        // undone, not only its status.
        EXPECT_EQ(count(u"boleto_atrasado"_s, u"pgto_parcela_boleto is null"_s), 1);
        EXPECT_EQ(count(u"caixa"_s) + count(u"boleto_fechado"_s), 0);
    }
    EXPECT_TRUE(logTexts().isEmpty());
}

// Saving the same row again (a second window, another workstation) finds it gone; a row an
// interrupted receipt left marked paid with its cash entry is completed without a second entry.
TEST_F(PendingReceiptTest, NeverASecondCashEntry)
{
    const PendingReceiptRow first = insertPending(12345, u"JOSÉ D'ÁVILA"_s, 7, 3, { 2024, 3, 10 });
    PendingReceiveWindow a(session, first);
    // Two windows on the same row play two workstations.
    PendingReceiveWindow b(session, first);
    dialogs.answer(true);
    ASSERT_TRUE(a.Receber());
    dialogs.answer(true);
    // b finds the row already removed by a and warns instead of writing a second entry.
    EXPECT_FALSE(b.Receber());
    EXPECT_EQ(dialogs.last().caption, u"Atenção"_s);
    EXPECT_EQ(dialogs.last().text,
        u"A parcela \"3\" não está mais em Carnês Pendentes: já foi recebida ou excluída. Nada foi gravado.\r\r"_s);
    EXPECT_EQ(count(u"caixa"_s), 1);
    EXPECT_EQ(count(u"boleto_fechado"_s), 1);

    // An old row without booklet id, handed over by holder, number and due date only.
    PendingReceiptRow halfDone = insertPending(12345, u"JOSÉ D'ÁVILA"_s, 7, 4, { 2024, 4, 10 });
    // Without a booklet id, the row is identified only by holder, number and due date.
    halfDone.idBoleto.reset();
    // Leaves the row as an interrupted receipt would: marked PAGO with a payment date, and with
    // cash entry 9 already written.
    conn().exec(
        u"update boleto_atrasado set status_parcela_boleto = 'PAGO', pgto_parcela_boleto = '2024-05-02', "
        "id_boleto = NULL where parcela_boleto = 4"_s);
    conn().exec(u"insert into caixa values (9, 12345, 'JOSÉ D''ÁVILA', 4, 'PEDRO COBRA', 35, '2024-04-10', "
                "'2024-05-02', 'À VISTA')"_s);
    PendingReceiveWindow c(session, halfDone);
    dialogs.answer(true);
    // Completing the receipt adds the closed row with a null booklet id and removes the pending
    // one, keeping a single cash entry for number 4.
    EXPECT_TRUE(c.Receber());
    EXPECT_EQ(count(u"caixa"_s, u"parcela = 4"_s), 1);
    EXPECT_EQ(count(u"boleto_fechado"_s, u"parcela_boleto = 4 and id_boleto is null"_s), 1);
    EXPECT_EQ(count(u"boleto_atrasado"_s), 0);
}

// A booklet generated again with "01" from the same month repeats holder, number and due date:
// the earlier booklet's paid installment and its cash-book entry do not stand in for this one's.
TEST_F(PendingReceiptTest, AnotherBookletsPaidTwinDoesNotStandInForThisReceipt)
{
    // An earlier booklet's paid installment 3, with the same holder, booklet id 3 and due date,
    // paid on 08/03/2024, together with its cash entry.
    conn().exec(u"insert into boleto_fechado values (3, 12345, 3, 35, '2024-03-10', 'PAGO', '2024-03-08', "
                "'PIX')"_s);
    conn().exec(u"insert into caixa values (1, 12345, 'JOSÉ D''ÁVILA', 3, 'PEDRO COBRA', 35, '2024-03-10', "
                "'2024-03-08', 'À VISTA')"_s);
    const PendingReceiptRow row = insertPending(12345, u"JOSÉ D'ÁVILA"_s, 3, 3, { 2024, 3, 10 });

    // Called directly, with payment on 17/05/2024 by cheque.
    receivePendingInstallment(conn(), row, { 2024, 5, 17 }, u"CHEQUE"_s);

    EXPECT_EQ(count(u"caixa"_s, u"parcela = 3 and pagamento = '2024-05-17'"_s), 1);
    EXPECT_EQ(count(u"boleto_fechado"_s, u"parcela_boleto = 3 and f_pagamento = 'CHEQUE'"_s), 1);
    // Four rows: the two old ones plus a new cash entry and a new closed row.
    EXPECT_EQ(count(u"caixa"_s) + count(u"boleto_fechado"_s), 4);
    EXPECT_EQ(count(u"boleto_atrasado"_s), 0);
}

} // namespace
} // namespace zova::test
