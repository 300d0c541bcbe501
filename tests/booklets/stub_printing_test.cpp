/*
 * Tests printing installment stubs to PDF for holder 57. It covers a whole booklet, installments
 * picked in SelectInstallmentsWindow, chosen pending installments, enrolment fee receipts and
 * blank stubs. Each test prints through a StubPrinter writing into a temporary PDF folder. It then
 * reads back page text with pdfPages and barcode symbols with decodeBarcodes, and checks the
 * dialogs and log lines. The last tests check that stubOptions follows the [PIX] section of
 * Path.ini and when a BR Code is added to a stub.
 */
#include "booklets/select_installments_window.h"
#include "booklets/stub_printing.h"
#include "core/barcode.h"
#include "layouts/pdf_probe.h"
#include "layouts/report_output.h"
#include "support/session_test.h"

#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableView>

using namespace Qt::StringLiterals;
using namespace zova;
using namespace zova::test;

namespace {

const QString kHolder = u"JOSÉ DA SILVA ARAÚJO"_s;

class StubPrintingTest : public SessionTest {
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        // Holder 57 is the only client; the installments and fees below refer to it.
        conn().exec(u"insert into clientes (id, contrato, titular, pagamento, cidade, uf, status) values "
                    "(57, '2024/01/00057', ?, 'PLANO FAMÍLIA OURO', 'UBERLÂNDIA', 'MG', 'ATIVO')"_s,
            { kHolder });
    }

    // Installment n of holder 57 in `table`, due on the 10th of month n of 2024.
    void installment(
        int n, const QString& status = u"PENDENTE"_s, const QString& table = u"boleto"_s, int year = 2024)
    {
        // Row values are id n, holder 57, installment n, 40.50, due date, status, NULL, stored
        // barcode and NULL. The due date is January 10 plus n - 1 months, so n = 3 in 2024 gives
        // 2024-03-10.
        conn().exec(QString(u"insert into "_s + table + u" values (?, 57, ?, 40.50, ?, ?, NULL, ?, NULL)"_s),
            { n, n, QDate(year, 1, 10).addMonths(n - 1), status, installmentBarcode(57, n) });
    }

    StubPrinter printer() { return { session, pdfs, nullptr }; }

    // Code 128 symbols on one page of the last PDF, sorted.
    QStringList bars(int page) const
    {
        // Symbols are sorted because the tests compare sets, not their order on the page.
        QStringList found = decodeBarcodes(pdfs.last(), page);
        found.sort();
        return found;
    }

    static QString barcodeOf(int n) { return installmentBarcode(57, n); }

    PdfFolder folder;
    PdfFileOutput pdfs { folder.folder() };
};

} // namespace

TEST_F(StubPrintingTest, WholeBookletPrintsEveryInstallmentInOrderPaidIncludedAndEveryBarcodeReadsBack)
{
    // Inserted from 12 down to 1, so printing must sort; installments 1 to 5 are paid and must
    // still print.
    for (int n = 12; n >= 1; --n)
        installment(n, n <= 5 ? u"PAGO"_s : u"PENDENTE"_s);
    // Installment 7 gets a barcode unlike installmentBarcode(57, 7), so a code rebuilt from the
    // numbers would not match.
    conn().exec(u"update boleto set barcode = '0000570099' where parcela_boleto = 7"_s);
    ASSERT_TRUE(printBooklet(printer(), 57, kHolder));
    ASSERT_EQ(pdfs.written().size(), 1);
    const QStringList pages = pdfPages(pdfs.last());
    // Twelve installments at four per page make three pages.
    ASSERT_EQ(pages.size(), 3);
    for (int page = 0; page < 3; ++page) {
        QStringList stored;
        for (int n = page * 4 + 1; n <= page * 4 + 4; ++n) {
            // On each page every installment number, padded to four digits such as 0005, appears
            // exactly twice as a whole word.
            EXPECT_EQ(pages[page].count(QRegularExpression(u"\\b%1\\b"_s.arg(n, 4, 10, QChar(u'0')))), 2)
                << n;
            stored << (n == 7 ? u"0000570099"_s : barcodeOf(n));
        }
        stored.sort();
        // The bars carry the stored barcode, not one made up again from the numbers.
        EXPECT_EQ(bars(page + 1), stored) << "page " << page + 1;
    }
    // The whole booklet logs one line.
    EXPECT_EQ(logTexts(), QStringList { u"IMPRIMIU PARCELAS - TITULAR "_s + kHolder });
}

TEST_F(StubPrintingTest, WholeBookletWithoutInstallmentsSaysSoAndPrintsNothing)
{
    // Only boleto_atrasado has a row, so the booklet is empty: a warning, no PDF and no log.
    installment(1, u"PENDENTE"_s, u"boleto_atrasado"_s);
    EXPECT_FALSE(printBooklet(printer(), 57, kHolder));
    EXPECT_EQ(dialogs.texts(), QStringList { u"Não existem parcelas para impressão.\r\r"_s });
    EXPECT_EQ(dialogs.last().caption, u"Atenção"_s);
    EXPECT_TRUE(pdfs.written().isEmpty());
    EXPECT_TRUE(logTexts().isEmpty());
}

TEST_F(StubPrintingTest, PickedInstallmentsPrintInInstallmentOrderWithTwoDigitsAndTheWindowStaysOpen)
{
    for (int n = 1; n <= 6; ++n)
        installment(n);
    SelectInstallmentsWindow window(
        session, 57, kHolder, conn().query(u"select * from boleto order by parcela_boleto"_s));
    window.setOutput(&pdfs);
    showActive(window);
    EXPECT_EQ(window.windowTitle(), u"FUNERARIA - SELECIONAR PARCELAS"_s);
    EXPECT_EQ(window.holderLabel()->text(), kHolder);

    // With nothing selected the click only shows the hint.
    window.imprimirButton()->click();
    EXPECT_EQ(dialogs.texts(), QStringList { u"Clique em cima da(s) parcela(s) para selecionar."_s });
    EXPECT_TRUE(pdfs.written().isEmpty());

    // Picked 5 first, then 3: still printed 03 before 05.
    auto* selection = window.grid()->selectionModel();
    // Row 4 (installment 5) is picked before row 2 (installment 3).
    selection->select(
        window.grid()->model()->index(4, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    selection->select(
        window.grid()->model()->index(2, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    window.imprimirButton()->click();
    ASSERT_EQ(pdfs.written().size(), 1);
    const QString page = pdfPages(pdfs.last()).join(u'\f');
    // Here numbers print with two digits, each twice, and never padded to four; installment 1 does
    // not appear, and 03 comes before 05.
    EXPECT_EQ(page.count(QRegularExpression(u"(?<!\\S)03(?!\\S)"_s)), 2);
    EXPECT_EQ(page.count(QRegularExpression(u"(?<!\\S)05(?!\\S)"_s)), 2);
    EXPECT_LT(page.indexOf(u"10/03/2024"_s), page.indexOf(u"10/05/2024"_s));
    EXPECT_FALSE(page.contains(u"0003"_s + QChar(u' ')));
    EXPECT_FALSE(page.contains(u"10/01/2024"_s));
    EXPECT_EQ(bars(1), (QStringList { barcodeOf(3), barcodeOf(5) }));
    EXPECT_EQ(logTexts(), QStringList { u"IMPRIMIU PARCELAS SELECIONADAS - TITULAR: "_s + kHolder });
    // The window stays open after printing, and each further click writes another PDF.
    EXPECT_TRUE(window.isVisible());

    window.imprimirButton()->click();
    EXPECT_EQ(pdfs.written().size(), 2);
}

TEST_F(StubPrintingTest, PendingInstallmentsOfEveryPendingBookletWithAChosenNumberPrint)
{
    // Installment 3 exists in two pending booklets (2023 and 2024), with 5 and 6 from 2024; boleto
    // itself stays empty.
    installment(3, u"PENDENTE"_s, u"boleto_atrasado"_s, 2023);
    installment(3, u"PENDENTE"_s, u"boleto_atrasado"_s, 2024);
    installment(5, u"PENDENTE"_s, u"boleto_atrasado"_s, 2024);
    installment(6, u"PENDENTE"_s, u"boleto_atrasado"_s, 2024);

    // An empty choice shows the hint, and a number with no pending row says there is nothing to
    // print; neither writes a PDF.
    EXPECT_FALSE(printSelectedPendingInstallments(printer(), 57, kHolder, {}));
    EXPECT_FALSE(printSelectedPendingInstallments(printer(), 57, kHolder, { 9 }));
    EXPECT_EQ(dialogs.texts(),
        (QStringList { u"Clique em cima da(s) parcela(s) para selecionar."_s,
            u"Não existem parcelas para impressão."_s }));

    // No current booklet is needed to print pending installments.
    ASSERT_TRUE(printSelectedPendingInstallments(printer(), 57, kHolder, { 5, 3 }));
    const QString page = pdfPages(pdfs.last()).join(u'\f');
    const qsizetype first = page.indexOf(u"10/03/2023"_s);
    const qsizetype second = page.indexOf(u"10/03/2024"_s);
    const qsizetype third = page.indexOf(u"10/05/2024"_s);
    EXPECT_TRUE(first >= 0 && first < second && second < third) << page.toStdString();
    EXPECT_FALSE(page.contains(u"10/06/2024"_s));
    EXPECT_EQ(
        logTexts(), QStringList { u"IMPRIMIU PARCELAS PENDENTES SELECIONADAS - TITULAR: "_s + kHolder });
}

TEST_F(StubPrintingTest, EnrolmentFeesPrintAfterTheConfirmationWithoutBarsAndWithoutLog)
{
    // With no rows in adesao the receipt is refused with a warning.
    EXPECT_FALSE(printEnrolmentFeeReceipt(printer(), 57, kHolder));
    EXPECT_EQ(dialogs.texts(), QStringList { u"Não há adesão para ser impressa.\r\r"_s });

    conn().exec(
        u"insert into adesao values (1, 57, 'ANA', 50.00, '2024-05-02'), (2, 57, 'ANA', 25.00, '2024-05-03')"_s);
    dialogs.clear();
    // Declining the confirmation returns false and writes no PDF.
    dialogs.answer(false);
    EXPECT_FALSE(printEnrolmentFeeReceipt(printer(), 57, kHolder));
    EXPECT_EQ(dialogs.last().text, u"Deseja imprimir recibo de adesão do titular \""_s + kHolder + u"\"?"_s);
    EXPECT_EQ(dialogs.last().caption, u"Confirmação"_s);
    EXPECT_TRUE(pdfs.written().isEmpty());

    dialogs.answer(true);
    ASSERT_TRUE(printEnrolmentFeeReceipt(printer(), 57, kHolder));
    const QStringList pages = pdfPages(pdfs.last());
    ASSERT_EQ(pages.size(), 1);
    // One page with no barcode symbols and no log line.
    EXPECT_EQ(pages[0].count(u"PARCELA ÚNICA DE ADESÃO"_s), 4);
    EXPECT_EQ(pages[0].count(u"R$50,00"_s), 2);
    EXPECT_EQ(pages[0].count(u"03/05/2024"_s), 2);
    EXPECT_TRUE(bars(1).isEmpty());
    EXPECT_TRUE(logTexts().isEmpty());
}

TEST_F(StubPrintingTest, BlankStubsNeedTheArtworkAndAreOnePageOfFourEvenWithoutHolders)
{
    // Blank stubs need no holder, only the artwork at artes/carne.bmp under the folder passed in;
    // without it there is a message and no PDF.
    conn().exec(u"delete from clientes"_s);
    QTemporaryDir program;
    EXPECT_FALSE(printBlankStubs(printer(), program.path()));
    EXPECT_EQ(dialogs.texts(), QStringList { u"Não encontrada imagem \"carne.bmp\"."_s });
    EXPECT_TRUE(pdfs.written().isEmpty());

    QDir(program.path()).mkpath(u"artes"_s);
    // Any readable image is accepted; a plain filled picture is enough for a single page.
    QImage art(380, 112, QImage::Format_RGB32);
    art.fill(Qt::darkBlue);
    ASSERT_TRUE(art.save(program.filePath(u"artes/carne.bmp"_s)));
    ASSERT_TRUE(printBlankStubs(printer(), program.path()));
    EXPECT_EQ(pdfPages(pdfs.last()).size(), 1);
}

TEST_F(StubPrintingTest, StubOptionsFollowPathIni)
{
    // Without a [PIX] section in Path.ini, pix stays empty.
    StubOptions o = stubOptions(session, StubKind::Installment, u"00"_s);
    EXPECT_EQ(o.tradeName, u"FUNERARIA"_s);
    EXPECT_FALSE(o.pix);
    QFile f(ini.filePath());
    ASSERT_TRUE(f.open(QIODevice::Append));
    f.write("[PIX]\nChave=pix@funeraria.com.br\nNome=Funerária Boa Esperança\nCidade=Uberlândia\n");
    f.close();
    o = stubOptions(session, StubKind::EnrolmentFee, u"0000"_s);
    ASSERT_TRUE(o.pix);
    EXPECT_EQ(o.pix->key, u"pix@funeraria.com.br"_s);
    // The city is upper-cased and its accents are dropped: "Uberlândia" becomes "UBERLANDIA".
    EXPECT_EQ(o.pix->city, u"UBERLANDIA"_s);
    EXPECT_EQ(o.kind, StubKind::EnrolmentFee);
}

// A paid installment's stub carries no payable code; a key too long for a BR Code is refused
// with a warning and the stubs carry only the barcode.
TEST_F(StubPrintingTest, PixCodesOnlyOnUnpaidStubsAndNeverWithATooLongKey)
{
    // Installment 1 is paid and 2 is pending.
    installment(1, u"PAGO"_s);
    installment(2);
    QFile file(ini.filePath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The original Path.ini text is kept so each pixSection call rewrites it with a fresh [PIX]
    // section.
    const QByteArray office = file.readAll();
    file.close();
    auto pixSection = [&](const QByteArray& key) {
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(office + "\n[PIX]\nChave=" + key + "\nNome=Funeraria Paz\nCidade=Araras\n");
        file.close();
    };
    auto brCodes = [this] {
        // BR Codes are told apart from stub barcodes by their "000201" opening.
        QStringList codes;
        for (const QString& found : decodeBarcodes(pdfs.last()))
            if (found.startsWith(u"000201"_s))
                codes << found;
        return codes;
    };
    pixSection("pix@funeraria.com.br");
    ASSERT_TRUE(printBooklet(printer(), 57, kHolder));
    const QStringList codes = brCodes();
    ASSERT_EQ(codes.size(), 1);
    // Only the unpaid installment gets a BR Code, and it carries the stored ten-character barcode
    // under ID 05 with length 10.
    EXPECT_TRUE(codes[0].contains(u"0510"_s + barcodeOf(2))) << codes[0].toStdString();
    EXPECT_EQ(pdfPages(pdfs.last()).front().count(u"PIX copia e cola"_s), 1);
    EXPECT_TRUE(pdfPages(pdfs.last()).front().contains(u"PARCELA PAGA"_s));
    EXPECT_TRUE(dialogs.texts().isEmpty());

    // A 78-character key is refused: a warning, no BR Code, no PIX text, and both stub barcodes
    // still printed.
    pixSection(QByteArray(78, '7'));
    ASSERT_TRUE(printBooklet(printer(), 57, kHolder));
    EXPECT_EQ(dialogs.last().caption, u"Atenção"_s);
    EXPECT_TRUE(
        dialogs.last().text.startsWith(u"A chave PIX do Path.ini (seção [PIX], Chave) tem 78 caracteres"_s));
    EXPECT_TRUE(brCodes().isEmpty());
    EXPECT_EQ(bars(1), (QStringList { barcodeOf(1), barcodeOf(2) }));
    EXPECT_FALSE(pdfPages(pdfs.last()).front().contains(u"PIX"_s));
}
