/*
 * Tests the main window's printing shortcuts with a single holder. PDFs land in a temporary folder
 * named by an environment variable, the window opener is recorded, and the activity log is read
 * back. Each test starts after setup noise is cleared, so it sees only its own message boxes,
 * opened windows and log entries.
 */
#include "app/main_window.h"
#include "app/windows.h"
#include "receipts/enrolment_fee_window.h"
#include "support/session_test.h"

#include <QDir>
#include <QPushButton>

using namespace Qt::StringLiterals;
using namespace zova;
using namespace zova::test;

namespace {

// The main window's stub prints, with documents written as PDF files into a folder.
class StubPrintsTest : public SessionTest {
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        // Points report output at the temporary folder, so prints become PDF files that pdfs() can
        // list.
        qputenv("ZOVA_REPORT_PDF_DIR", pdfDir.path().toUtf8());
        conn().exec(u"insert into clientes (id, contrato, titular, status, pagamento) values "
                    "(57, '2024/01/00057', 'ANA LIMA', 'ATIVO', 'PLANO OURO')"_s);
        registerWindows(main);
        showActive(main);
        main.openDataSets();
        // Cleared after the main window opens, so opening it does not count toward any test's
        // expectations.
        dialogs.clear();
        opener.opened.clear();
    }
    void TearDown() override { qunsetenv("ZOVA_REPORT_PDF_DIR"); }

    QStringList pdfs() const { return QDir(pdfDir.path()).entryList({ u"*.pdf"_s }); }

    QTemporaryDir pdfDir;
    MainWindow main { session };
};

} // namespace

TEST_F(StubPrintsTest, F4PrintsTheWholeBookletOnlyWhenThereAreInstallments)
{
    QTest::keyClick(&main, Qt::Key_F4);
    // With no installments, F4 only warns: no PDF is written and nothing is logged.
    EXPECT_EQ(dialogs.texts(), QStringList { u"Não existem parcelas para impressão.\r\r"_s });
    EXPECT_TRUE(pdfs().isEmpty());
    EXPECT_TRUE(logTexts().isEmpty());

    conn().exec(
        u"insert into boleto values (1, 57, 1, 40.00, '2024-06-10', 'PENDENTE', NULL, '0000570001', NULL)"_s);
    // The window must reload the selected holder before F4 sees the new installment.
    main.refreshSelectedHolder();
    dialogs.clear();
    QTest::keyClick(&main, Qt::Key_F4);
    EXPECT_TRUE(dialogs.empty());
    EXPECT_EQ(pdfs(), QStringList { u"Carne.pdf"_s });
    // One booklet file and one log entry naming the holder.
    EXPECT_EQ(logTexts(), QStringList { u"IMPRIMIU PARCELAS - TITULAR ANA LIMA"_s });
}

TEST_F(StubPrintsTest, PrintInstallmentOpensThePickerWithoutALogEntry)
{
    main.button(u"IMPRIMIR &PARCELA"_s)->click();
    // The opener records the class name of the window it was asked to open, without running it.
    EXPECT_EQ(opener.opened, QStringList { u"zova::SelectInstallmentsWindow"_s });
    EXPECT_TRUE(logTexts().isEmpty());
}

TEST_F(StubPrintsTest, TheEnrolmentFeeWindowPrintsTheReceipt)
{
    conn().exec(
        u"insert into boleto values (1, 57, 1, 40.00, '2024-06-10', 'PENDENTE', NULL, '0000570001', NULL)"_s);
    conn().exec(u"insert into adesao values (1, 57, 'ANA', 50.00, '2024-05-02')"_s);
    main.refreshSelectedHolder();
    // Runs in place of the window's modal loop. It checks the print button is enabled and clicks
    // it, then returns 0 as the window's result.
    opener.onOpen = [](QDialog& window) {
        auto& fee = dynamic_cast<EnrolmentFeeWindow&>(window);
        EXPECT_TRUE(fee.imprimirButton()->isEnabled());
        fee.imprimirButton()->click();
        return 0;
    };
    // Answers yes to the print confirmation asked after the enrolment fee.
    dialogs.answer(true);
    main.button(u"GERAR ADESÃO"_s)->click();
    EXPECT_EQ(dialogs.last().text, u"Deseja imprimir recibo de adesão do titular \"ANA LIMA\"?"_s);
    EXPECT_EQ(pdfs(), QStringList { u"Adesao.pdf"_s });
}
