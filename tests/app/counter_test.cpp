/*
 * Runs the counter through a real MainWindow on the test database. It covers receiving an
 * installment, receiving by a scanned stub, reversing a payment, and which installment stays
 * current across reloads. Each test inserts holders and installments with SQL, opens the window's
 * data, scripts the windows through the opener's onOpen callback, and answers confirmations by
 * queuing dialog answers beforehand. Assertions read the boleto table directly and the window's
 * models. Two tests write through a second connection or a renumbering to show how the screen
 * copes with changes it did not make.
 */
#include "app/main_window.h"
#include "app/windows.h"
#include "booklets/generation.h"
#include "booklets/installment_maintenance.h"
#include "core/barcode.h"
#include "receipts/barcode_window.h"
#include "receipts/receive_window.h"
#include "support/scripted_dialogs.h"
#include "support/test_database.h"
#include "ui/currency_edit.h"
#include "ui/result_table_model.h"

#include <QDir>
#include <QGroupBox>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace zova::test {
namespace {

// The counter as the main window runs it: receive, scan, reverse.
class CounterTest : public DbTest {
protected:
    // Both the session and the window get the operator label.
    void SetUp() override
    {
        DbTest::SetUp();
        registerReceiptWindows(main);
        main.show();
        session.setOperatorLabel(u"MARIA"_s);
        main.setOperatorLabel(u"MARIA"_s);
    }

    // Adds twelve monthly installments of 40, all pending, each with the barcode that
    // installmentBarcode builds for it. A holder added after openDataSets is missing from the
    // window's list.
    void holder(qint64 id, const QString& name)
    {
        conn().exec(u"insert into clientes (id, titular, cobrador, status) values (?, ?, 'PEDRO', 'ATIVO')"_s,
            { id, name });
        for (int p = 1; p <= 12; ++p)
            conn().exec(u"insert into boleto values (?, ?, ?, 40, ?, 'PENDENTE', NULL, ?, NULL)"_s,
                { id, id, p, QDate(2024, 1, 10).addMonths(p - 1), installmentBarcode(id, p) });
    }

    // Joins status and value, so a paid installment of 40 reads "PAGO40.00".
    QString status(qint64 id, int p)
    {
        return conn()
            .query(u"select concat(status_parcela_boleto, valor_parcela_boleto) from boleto where id_cliente "
                   u"= ? "
                   u"and parcela_boleto = ?"_s,
                { id, p })
            .text(0, 0);
    }

    // Returns the parcela_boleto of the grid's current row.
    int currentParcela()
    {
        return static_cast<int>(
            currentInteger(*main.installmentGrid(), *main.installmentModel(), u"parcela_boleto"));
    }

    // Member order matters: dir comes before ini, whose file lies in it; ini, clock, dialogs and
    // opener come before the session that refers to them; and the session comes before main.
    QTemporaryDir dir;
    PathIni ini { dir.filePath(u"Path.ini"_s) };
    FixedClock clock { QDateTime(QDate(2024, 5, 17), QTime(10, 0)) };
    ScriptedDialogs dialogs;
    RecordingOpener opener;
    Session session { conn(), ini, clock, dialogs, opener };
    MainWindow main { session };
};

TEST_F(CounterTest, ScannedStubOfAHolderMissingFromTheListIsReceivedOnThatHolder)
{
    holder(1, u"ANA"_s);
    conn().exec(
        u"insert into clientes (id, titular, cobrador, status) values (3, 'CARLA', 'PEDRO', 'ATIVO')"_s);
    main.openDataSets();
    main.searchField()->setText(u"CARLA"_s);
    // Holder 3 has no booklet.
    main.selectHolder(3); // no booklet: the reader is taken all the same
    holder(2, u"BRUNO"_s); // registered elsewhere after the list was read
    ASSERT_EQ(main.selectedHolderId(), 3);

    bool receiveShown = false;
    // Scanning inside the scan window's branch receives the stub, so this same callback is entered
    // again for the receive window before scan() returns.
    opener.onOpen = [&](QDialog& d) {
        if (auto* scan = qobject_cast<BarcodeWindow*>(&d)) {
            scan->scanField()->setText(u"0000020001"_s);
            scan->scan();
            EXPECT_EQ(scan->model()->rowCount(), 0); // emptied once received
            return 0;
        }
        auto* receive = qobject_cast<ReceiveWindow*>(&d);
        EXPECT_NE(receive, nullptr);
        if (!receive)
            return 0;
        receiveShown = true;
        // Holder 2 was missing from the list, yet it becomes the selected holder, the search field
        // is cleared, and its installment 1 becomes current.
        EXPECT_EQ(main.selectedHolderId(), 2);
        EXPECT_TRUE(main.searchField()->text().isEmpty());
        EXPECT_EQ(currentParcela(), 1);
        dialogs.answer(true);
        receive->salvarButton()->click();
        return receive->result();
    };
    main.button(u"RECEBER VIA &LEITOR (F3)"_s)->click();
    EXPECT_TRUE(receiveShown);
    EXPECT_EQ(status(2, 1), u"PAGO40.00"_s);
    EXPECT_EQ(status(1, 1), u"PENDENTE40.00"_s);
    EXPECT_EQ(main.receiptsModel()->rowCount(), 1);
    // After a receipt the grid moves on to the next installment.
    EXPECT_EQ(currentParcela(), 2); // on to the next installment
}

TEST_F(CounterTest, ReceiveThenReverseFromTheMainWindow)
{
    holder(1, u"ANA"_s);
    main.openDataSets();
    moveToValue(*main.installmentGrid(), *main.installmentModel(), u"parcela_boleto", 1);
    opener.onOpen = [&](QDialog& d) {
        auto* receive = qobject_cast<ReceiveWindow*>(&d);
        EXPECT_NE(receive, nullptr);
        if (!receive)
            return 0;
        // Paying 30 of 40 carries the missing 10 onto installment 2, which becomes 50. The second
        // queued answer accepts printing it again.
        receive->editarButton()->click();
        receive->amountField()->setValue(Money::fromReais(30));
        dialogs.answer(true);
        dialogs.answer(true); // print installment 2 again
        receive->salvarButton()->click();
        return receive->result();
    };
    QTemporaryDir pdfDir;
    // The stub is printed as a PDF into this folder, and the variable is removed right after so
    // that nothing later prints there.
    qputenv("ZOVA_REPORT_PDF_DIR", pdfDir.path().toUtf8());
    main.button(u"&RECEBER (F2)"_s)->click();
    qunsetenv("ZOVA_REPORT_PDF_DIR");
    EXPECT_EQ(status(1, 1), u"PAGO30.00"_s);
    EXPECT_EQ(status(1, 2), u"PENDENTE50.00"_s);
    EXPECT_EQ(
        dialogs.texts().at(1), u"Parcela 2 passa a R$ 50,00.\rDeseja imprimir a parcela 2 novamente?\r\r"_s);
    // The stub of 2 again, with its new value.
    const QStringList printed = QDir(pdfDir.path()).entryList({ u"*.pdf"_s });
    ASSERT_EQ(printed.size(), 1);
    QProcess text;
    // The text is taken out with the external pdftotext tool; it must show the new value and not
    // the old one.
    text.start(u"pdftotext"_s, { pdfDir.filePath(printed[0]), u"-"_s });
    ASSERT_TRUE(text.waitForFinished());
    const QString stub = QString::fromUtf8(text.readAllStandardOutput());
    EXPECT_TRUE(stub.contains(u"50,00"_s)) << stub.toStdString();
    EXPECT_FALSE(stub.contains(u"40,00"_s)) << stub.toStdString();
    EXPECT_EQ(main.receiptsModel()->rowCount(), 1);

    // Reversal changes only the status: installment 1 keeps its value of 30 and installment 2
    // keeps 50. The receipt row goes away and the selection stays on 1.
    moveToValue(*main.installmentGrid(), *main.installmentModel(), u"parcela_boleto", 1);
    dialogs.answer(true);
    main.button(u"&ESTORNAR"_s)->click();
    EXPECT_EQ(dialogs.last().text, u"Deseja realmente efetuar o estorno da parcela 1?\r\r"_s);
    EXPECT_EQ(status(1, 1), u"PENDENTE30.00"_s);
    EXPECT_EQ(status(1, 2), u"PENDENTE50.00"_s);
    EXPECT_EQ(main.receiptsModel()->rowCount(), 0);
    EXPECT_EQ(currentParcela(), 1);

    // No answer is queued, because the refusal comes before any confirmation.
    main.button(u"&ESTORNAR"_s)->click();
    EXPECT_EQ(dialogs.last().text, u"Não é possível estornar parcela em aberto."_s);
}

// F2 and "&ESTORNAR" act on the grid's current installment: every reload keeps one, the one the
// operator was on or else the first open one.
TEST_F(CounterTest, EveryReloadKeepsACurrentInstallment)
{
    registerBookletWindows(main);
    holder(1, u"ANA"_s);
    conn().exec(u"update boleto set status_parcela_boleto = 'PAGO' where parcela_boleto <= 3"_s);
    conn().exec(u"insert into clientes (id, titular, cobrador, status, vencimento, valorparcela, seguro) "
                u"values (2, 'BRUNO', 'PEDRO', 'ATIVO', '20', 40, 0)"_s);
    main.openDataSets();
    main.searchField()->setFocus();
    // Typing the name selects holder 1, and the current row lands on 4, the first open installment
    // since 1 to 3 are paid.
    QTest::keyClicks(main.searchField(), u"ANA"_s);
    ASSERT_EQ(main.selectedHolderId(), 1);
    EXPECT_EQ(currentParcela(), 4);

    opener.onOpen = [](QDialog&) { return 0; }; // left without receiving
    moveToValue(*main.installmentGrid(), *main.installmentModel(), u"parcela_boleto", 6);
    // Returning 0 from onOpen closes the window without receiving, and the reload that follows
    // keeps row 6.
    main.trigger(u"&HISTÓRICO DE CARNÊS"_s); // any window: the main window reloads when it closes
    EXPECT_EQ(currentParcela(), 6);
    main.button(u"&RECEBER (F2)"_s)->click();
    EXPECT_EQ(opener.opened.count(u"zova::ReceiveWindow"_s), 1);
    EXPECT_EQ(currentParcela(), 6);

    // A booklet just generated: its first installment.
    main.searchField()->clear();
    QTest::keyClicks(main.searchField(), u"BRUNO"_s);
    ASSERT_EQ(main.selectedHolderId(), 2);
    // With no booklet there is no current index. Generating the booklet selects installment 1, and
    // F2 then opens a second receive window.
    EXPECT_FALSE(main.installmentGrid()->currentIndex().isValid());
    dialogs.answer(true);
    main.button(u"GERAR CARNÊ"_s)->click();
    ASSERT_EQ(main.installmentModel()->rowCount(), 12);
    EXPECT_EQ(currentParcela(), 1);
    main.button(u"&RECEBER (F2)"_s)->click();
    EXPECT_EQ(opener.opened.count(u"zova::ReceiveWindow"_s), 2);
}

// Another workstation got there first: the refusal is told and the screen shows what it did.
TEST_F(CounterTest, RefusalsShowWhatAnotherWorkstationDid)
{
    registerBookletWindows(main);
    holder(1, u"ANA"_s);
    conn().exec(u"insert into clientes (id, titular, cobrador, status, vencimento, valorparcela, seguro) "
                u"values (2, 'BRUNO', 'PEDRO', 'ATIVO', '20', 40, 0)"_s);
    conn().exec(u"update boleto set status_parcela_boleto = 'PAGO', pgto_parcela_boleto = '2024-05-01' "
                u"where parcela_boleto = 2"_s);
    main.openDataSets();
    main.selectHolder(1);
    // A separate connection stands for another workstation.
    const std::unique_ptr<Connection> other = db().openAnother();
    // Reads row p-1 of the window's own result set, so it shows what the screen holds, taking rows
    // to be in installment order.
    auto status = [&](int p) {
        const ResultSet& rs = main.installmentModel()->result();
        return rs.text(p - 1, u"status_parcela_boleto");
    };

    // Received elsewhere while this screen showed it open.
    other->exec(
        u"update boleto set status_parcela_boleto = 'PAGO' where id_cliente = 1 and parcela_boleto = 1"_s);
    moveToValue(*main.installmentGrid(), *main.installmentModel(), u"parcela_boleto", 1);
    opener.onOpen = [&](QDialog& d) {
        auto* receive = qobject_cast<ReceiveWindow*>(&d);
        if (receive)
            receive->salvarButton()->click();
        return receive ? receive->result() : 0;
    };
    // The refusal is shown and the grid is reloaded, so installment 1 now reads paid.
    main.button(u"&RECEBER (F2)"_s)->click();
    EXPECT_EQ(dialogs.last().text, u"Não é possível receber parcela já paga."_s);
    EXPECT_EQ(status(1), u"PAGO"_s);

    // Reversed elsewhere while this screen showed it paid.
    other->exec(
        u"update boleto set status_parcela_boleto = 'PENDENTE' where id_cliente = 1 and parcela_boleto = 2"_s);
    moveToValue(*main.installmentGrid(), *main.installmentModel(), u"parcela_boleto", 2);
    main.button(u"&ESTORNAR"_s)->click();
    EXPECT_EQ(dialogs.last().text, u"Não é possível estornar parcela em aberto."_s);
    EXPECT_EQ(status(2), u"PENDENTE"_s);

    // A booklet generated elsewhere while this screen showed none.
    main.selectHolder(2);
    // The button is enabled because the screen showed no booklet. After the refusal, the grid
    // shows the 12 installments made elsewhere and the button is disabled.
    ASSERT_TRUE(main.button(u"GERAR CARNÊ"_s)->isEnabled());
    GenerationRequest booklet;
    booklet.holderId = 2;
    booklet.base = Money::fromReais(40);
    booklet.firstMonth = 6;
    booklet.firstYear = 2024;
    generateBooklet(*other, booklet);
    main.button(u"GERAR CARNÊ"_s)->click();
    EXPECT_EQ(dialogs.last().text,
        u"Ainda existem parcelas em aberto do Titular selecionado. Ação cancelada.\r\r"_s);
    EXPECT_EQ(main.installmentModel()->rowCount(), 12);
    EXPECT_FALSE(main.button(u"GERAR CARNÊ"_s)->isEnabled());
}

// A booklet generated, then renumbered from 5: the stubs printed before keep their codes and
// reach the installments printed on them.
TEST_F(CounterTest, OldStubsReachTheirInstallmentsAfterARenumbering)
{
    conn().exec(u"insert into clientes (id, titular, cobrador, status, vencimento, valorparcela, seguro) "
                u"values (1, 'ANA', 'PEDRO', 'ATIVO', '10', 40, 0)"_s);
    GenerationRequest booklet;
    booklet.holderId = 1;
    booklet.base = Money::fromReais(40);
    booklet.firstMonth = 1;
    booklet.firstYear = 2024;
    generateBooklet(conn(), booklet);
    // All 12 rows are renumbered and now run from 5 to 16.
    ASSERT_EQ(renumberInstallments(conn(), 1, 5), 12);
    main.openDataSets();

    opener.onOpen = [&](QDialog& d) {
        if (auto* scan = qobject_cast<BarcodeWindow*>(&d)) {
            scan->scanField()->setText(u"0000010003"_s); // printed as installment 3
            scan->scan();
            return 0;
        }
        auto* receive = qobject_cast<ReceiveWindow*>(&d);
        EXPECT_NE(receive, nullptr);
        if (!receive)
            return 0;
        // The stub printed as 3 now reaches 7 (3 plus 4). The first answer accepts that 6, before
        // it, is still open, and the second confirms the receipt.
        EXPECT_EQ(currentParcela(), 7);
        dialogs.answer(true); // 6 is open
        dialogs.answer(true);
        receive->salvarButton()->click();
        return receive->result();
    };
    main.button(u"RECEBER VIA &LEITOR (F3)"_s)->click();
    const ResultSet paid = conn().query(
        u"select parcela_boleto, vencimento_parcela_boleto from boleto where status_parcela_boleto = 'PAGO'"_s);
    ASSERT_EQ(paid.rowCount(), 1);
    // Only 7 is paid, and its due date is still the one it had as installment 3.
    EXPECT_EQ(paid.integer(0, 0), 7);
    EXPECT_EQ(paid.date(0, 1), QDate(2024, 3, 10));
}

} // namespace
} // namespace zova::test
