/*
 * Tests the window that lists a holder's pending installments. SetUp seeds one plan, one holder
 * and three rows in boleto_atrasado, and each test builds a PendingBookletsWindow over that data.
 * The tests check the sort order and the formatting of the rows. They check that the receive and
 * printStubs hooks get the chosen rows, and that buttons stay disabled without a hook or without
 * rows. They also check that excluir asks before it deletes and reports a failed delete without
 * logging, and that imprimirRelatorio writes one PDF through the output given to setOutput.
 */
#include "booklet_office_fixture.h"
#include "booklets/pending_booklets_window.h"
#include "layouts/pdf_probe.h"
#include "layouts/report_output.h"
#include "ui/result_table_model.h"

#include <QLabel>
#include <QPushButton>
#include <QTableView>

using namespace Qt::StringLiterals;
using namespace zova;
using namespace zova::test;

namespace {

class PendingBookletsWindowTest : public BookletOfficeTest {
protected:
    void SetUp() override
    {
        BookletOfficeTest::SetUp();
        plan(1, u"35.00"_s, u"0"_s, u"0"_s, u"0"_s);
        holder(1);
        // The rows go in out of due-date order (2024-11, 2024-12, then 2023-03), so the window
        // must sort them; installment 3 at 37.5 is the oldest and has to come first.
        for (const char16_t* row : { u"(11, 1, 11, 40, '2024-11-10', 'PENDENTE', NULL, '0000010011', NULL)",
                 u"(12, 1, 12, 40, '2024-12-10', 'PENDENTE', NULL, '0000010012', NULL)",
                 u"(3, 1, 3, 37.5, '2023-03-10', 'PENDENTE', NULL, '0000010003', NULL)" })
            conn().exec(u"insert into boleto_atrasado values "_s + QString::fromUtf16(row));
    }
    // Buttons are found by their full caption, & mnemonic marker included, so changing a caption
    // in the window breaks these lookups.
    bool enabled(PendingBookletsWindow& w, const QString& text) { return w.button(text)->isEnabled(); }
};

TEST_F(PendingBookletsWindowTest, ListsOldestFirstAndHandsRowsToTheHooks)
{
    std::vector<PendingBookletRow> received, printed;
    PendingBookletsHooks hooks;
    // Each call must pass a non-null widget for the dialog to sit over; the check runs inside the
    // hook.
    hooks.receive = [&](const PendingBookletRow& p, QWidget* over) {
        EXPECT_NE(over, nullptr);
        received.push_back(p);
    };
    hooks.printStubs = [&](const std::vector<PendingBookletRow>& rows) { printed = rows; };
    PendingBookletsWindow w(session, 1, u"TITULAR 1"_s, hooks);
    EXPECT_EQ(w.windowTitle(), u"FUNERARIA - CARNÊ COM PARCELAS PENDENTES"_s);
    // The holder id 1 is padded to four digits in the label, giving "0001".
    EXPECT_EQ(w.holderLabel()->text(), u"0001 - TITULAR 1"_s);
    EXPECT_EQ(w.countLabel()->text(), u"Foram encontrados 3 registros"_s);
    // After sorting, row 0 is installment 3 (due 2023-03-10) and its 37.5 shows as R$37,50; row 2
    // is the latest due date, 10/12/2024.
    EXPECT_EQ(w.model()->displayText(0, 0), u"3"_s);
    EXPECT_EQ(w.model()->displayText(0, 1), u"R$37,50"_s);
    EXPECT_EQ(w.model()->displayText(2, 2), u"10/12/2024"_s);
    for (const QString& b :
        { u"&RECEBER (F2)"_s, u"EXCL&UIR"_s, u"IMPRIMIR &PARCELA"_s, u"&IMPRIMIR RELATÓRIO"_s })
        EXPECT_TRUE(enabled(w, b)) << b.toStdString();

    // F2 only reaches an active window, so the window is shown and activated before the key press.
    showActive(w);
    // Sorted row 1 is installment 11 due 2024-11-10, and that is the row F2 must hand to receive,
    // along with the title passed to the constructor.
    w.grid()->setCurrentIndex(w.model()->index(1, 0));
    press(Qt::Key_F2);
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].parcela, 11);
    EXPECT_EQ(received[0].idBoleto, 11);
    EXPECT_EQ(received[0].vencimento, QDate(2024, 11, 10));
    EXPECT_EQ(received[0].valor, Money::fromReais(40));
    EXPECT_EQ(received[0].titular, u"TITULAR 1"_s);

    // selectRow replaces the selection with row 0, then row 2 is added; printStubs gets both in
    // grid order, installment 3 before 12.
    w.grid()->selectRow(0);
    w.grid()->selectionModel()->select(
        w.model()->index(2, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    w.button(u"IMPRIMIR &PARCELA"_s)->click();
    ASSERT_EQ(printed.size(), 2u);
    EXPECT_EQ(printed[0].parcela, 3);
    EXPECT_EQ(printed[1].parcela, 12);
}

TEST_F(PendingBookletsWindowTest, ButtonsWithoutTheirHookOrRowsStayDisabled)
{
    // Built without hooks, receive and print-installment stay disabled, while the report stays
    // enabled because there are rows.
    PendingBookletsWindow w(session, 1, u"TITULAR 1"_s);
    EXPECT_FALSE(enabled(w, u"&RECEBER (F2)"_s));
    EXPECT_FALSE(enabled(w, u"IMPRIMIR &PARCELA"_s));
    EXPECT_TRUE(enabled(w, u"&IMPRIMIR RELATÓRIO"_s));
    // Emptying the table before building a second window shows that rows, not hooks, decide the
    // report button and the count text.
    conn().exec(u"delete from boleto_atrasado"_s);
    PendingBookletsHooks hooks;
    hooks.receive
        = [](const PendingBookletRow&, QWidget*) { ADD_FAILURE() << "received from an empty list"; };
    PendingBookletsWindow empty(session, 1, u"TITULAR 1"_s, hooks);
    EXPECT_EQ(empty.countLabel()->text(), u"Foram encontrados 0 registros"_s);
    EXPECT_FALSE(enabled(empty, u"&RECEBER (F2)"_s));
    EXPECT_FALSE(enabled(empty, u"&IMPRIMIR RELATÓRIO"_s));
}

TEST_F(PendingBookletsWindowTest, DeletesTheCurrentInstallmentAfterAskingAndReportsAFailure)
{
    PendingBookletsWindow w(session, 1, u"TITULAR 1"_s);
    w.grid()->setCurrentIndex(w.model()->index(1, 0));
    // Refusing the confirmation must leave all three rows; the question names installment 11
    // because row 1 is current.
    dialogs.answer(false);
    w.excluir();
    EXPECT_EQ(
        dialogs.last().text, u"Deseja realmente efetuar a exclusão da parcela 11 do Titular TITULAR 1?"_s);
    EXPECT_EQ(rows(u"boleto_atrasado"_s).size(), 3);

    {
        // While the guard lives, deletes on boleto_atrasado fail, and the error dialog appends the
        // database message after "Erro:".
        auto guard = failOn(u"delete"_s, u"boleto_atrasado"_s);
        dialogs.answer(true);
        w.excluir();
        EXPECT_EQ(dialogs.last().caption, u"Erro"_s);
        EXPECT_EQ(dialogs.last().text,
            u"Ocorreu um erro ao fazer exclusão da parcela selecionada. Procedimento cancelado. Erro: falha "
            "simulada."_s);
    }
    // The failed delete wrote no log line.
    EXPECT_TRUE(logTexts().isEmpty());

    // With the guard gone the delete succeeds, leaving installments 3 and 12, and the count label
    // refreshes to 2.
    dialogs.answer(true);
    w.excluir();
    EXPECT_EQ(rows(u"boleto_atrasado"_s), (QStringList { u"3:PENDENTE"_s, u"12:PENDENTE"_s }));
    EXPECT_EQ(w.countLabel()->text(), u"Foram encontrados 2 registros"_s);
    EXPECT_EQ(logTexts(), QStringList { u"EXCLUIU BOLETO ATRASADO - TITULAR TITULAR 1"_s });
}

TEST_F(PendingBookletsWindowTest, PrintsTheListWithTheHolderInTheHeader)
{
    // The report goes to PDF files in a temporary folder, and pdfPages turns them back into text
    // for the checks.
    PdfFolder folder;
    PdfFileOutput output(folder.folder());
    PendingBookletsWindow w(session, 1, u"TITULAR 1"_s);
    w.setOutput(&output);
    w.imprimirRelatorio();
    ASSERT_EQ(output.written().size(), 1);
    const QString text = pdfPages(output.last()).join(u'\n');
    // The city and the date in this list are not set in this file; they come from the shared test
    // setup.
    for (const QString& expected : { u"CARNÊ COM PARCELAS PENDENTES"_s, u"TITULAR 1"_s, u"0001"_s,
             u"PARCELA"_s, u"VALOR"_s, u"VENCIMENTO"_s, u"PAGAMENTO"_s, u"MOEDA"_s, u"R$37,50"_s,
             u"10/03/2023"_s, u"IBAITI"_s, u"FUNERARIA - CARNÊ COM PARCELAS PENDENTES"_s, u"17/05/2024"_s })
        EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << "\n" << text.toStdString();
    // Oldest due date first; the payment and form-of-payment columns stay blank.
    EXPECT_LT(text.indexOf(u"10/03/2023"_s), text.indexOf(u"10/11/2024"_s));
    // Every seeded row has a NULL payment form, so no form name such as DINHEIRO may appear.
    EXPECT_FALSE(text.contains(u"DINHEIRO"_s));
}

} // namespace
