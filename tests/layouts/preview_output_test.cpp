/*
 * Tests how a finished ReportDocument reaches the user. For PreviewWindow it covers the starting
 * zoom, paging with clamping, PDF saving with an error dialog on failure, fitting the screen and
 * the export button. For PdfFileOutput it covers file naming and the environment variable that
 * chooses between PDF files and the preview. It also covers printing a page range through
 * QPrinter. ScriptedDialogs collects the dialogs the code raises, and the tests read them through
 * shown, last and empty.
 */
#include "layouts/holder_list_layout.h"
#include "layouts/listing_layout.h"
#include "layouts/pdf_probe.h"
#include "layouts/preview_window.h"
#include "layouts/report_output.h"
#include "support/scripted_dialogs.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QFileInfo>
#include <QPrinter>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace zova;
using zova::test::PdfFolder;

namespace {

// Builds count rows with ids 1 to count and holder names "TITULAR 1" and so on.
ResultSet holders(int count)
{
    ResultSet rows({ { u"id"_s, ResultSet::Kind::Integer }, { u"titular"_s, ResultSet::Kind::Text } });
    for (int i = 1; i <= count; ++i)
        rows.appendRow(QStringList { QString::number(i), u"TITULAR "_s + QString::number(i) });
    return rows;
}

} // namespace

TEST(PreviewWindow, OpensAtTheLayoutsZoomPagesThroughAndSavesThePdf)
{
    test::ScriptedDialogs dialogs;
    ReportDocument plain(listingLayout(), holders(1));
    // The plain listing opens at 100 % and the holder list at 110 %, so the starting zoom comes
    // from the layout.
    EXPECT_EQ(PreviewWindow(plain, dialogs).zoomPercent(), 100);

    ReportDocument doc(holderListLayout(), holders(120));
    ASSERT_GE(doc.pageCount(), 3);
    PreviewWindow preview(doc, dialogs);
    EXPECT_EQ(preview.zoomPercent(), 110);
    EXPECT_EQ(preview.currentPage(), 0);
    preview.showPage(1);
    EXPECT_EQ(preview.currentPage(), 1);
    preview.showPage(99);
    // showPage clamps its argument: page 99 lands on the last page and page -3 on the first.
    EXPECT_EQ(preview.currentPage(), doc.pageCount() - 1);
    preview.showPage(-3);
    EXPECT_EQ(preview.currentPage(), 0);

    PdfFolder folder;
    ASSERT_TRUE(preview.savePdfTo(folder.path(u"Relatorio.pdf"_s)));
    EXPECT_EQ(test::pdfPages(folder.path(u"Relatorio.pdf"_s)).size(), doc.pageCount());
    // A successful save raises no dialog.
    EXPECT_TRUE(dialogs.empty());

    // A folder that does not exist makes the save fail, and exactly one error dialog, captioned
    // "Erro", reports it.
    EXPECT_FALSE(preview.savePdfTo(folder.path(u"no/such/folder/x.pdf"_s)));
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.last().caption, u"Erro"_s);
    EXPECT_TRUE(dialogs.last().text.startsWith(u"Não foi possível salvar o arquivo"_s));
}

TEST(PreviewWindow, OpensAtPageWidth)
{
    test::ScriptedDialogs dialogs;
    ReportDocument doc(holderListLayout(), holders(3));
    PreviewWindow preview(doc, dialogs);
    preview.show();
    QCoreApplication::processEvents();
    auto* scroll = preview.findChild<QScrollArea*>();
    ASSERT_NE(scroll, nullptr);
    // Once the window is shown and events are processed, the zoom must differ from the layout's
    // 110 %. The page must fit the viewport's width with no horizontal scrolling, yet fill more
    // than three quarters of it.
    EXPECT_NE(preview.zoomPercent(), 110); // the layout's own zoom left the page wider than the window
    EXPECT_EQ(scroll->horizontalScrollBar()->maximum(), 0);
    EXPECT_GT(scroll->widget()->sizeHint().width(), scroll->viewport()->width() * 3 / 4);
}

// Title bar and borders included, the preview stays on the screen it opens on (768 pixels high
// at the counter).
TEST(PreviewWindow, FitsTheScreen)
{
    test::ScriptedDialogs dialogs;
    ReportDocument doc(holderListLayout(), holders(3));
    PreviewWindow preview(doc, dialogs);
    preview.show();
    QCoreApplication::processEvents();
    const QRect area = preview.screen()->availableGeometry();
    // height() and width() leave out the window frame, so 48 and 16 pixels are allowed for the
    // title bar and borders.
    EXPECT_LE(preview.height() + 48, area.height());
    EXPECT_LE(preview.width() + 16, area.width());
    EXPECT_TRUE(area.contains(preview.geometry())) << area.height() << " " << preview.geometry().bottom();
}

TEST(PreviewWindow, ExportsAsDocumentoPdf)
{
    test::ScriptedDialogs dialogs;
    ReportDocument doc(listingLayout(), holders(1));
    PreviewWindow preview(doc, dialogs);
    QStringList texts;
    for (const QAbstractButton* b : preview.findChildren<QAbstractButton*>())
        texts << b->text();
    // The ampersand marks the keyboard mnemonic and is part of the button's text.
    EXPECT_TRUE(texts.contains(u"Documento &PDF"_s)) << texts.join(u'|').toStdString();
}

TEST(ReportOutput, PdfFilesNeverOverwriteEachOtherAndTheEnvironmentChoosesThem)
{
    test::ScriptedDialogs dialogs;
    PdfFolder folder;
    PdfFileOutput output(folder.folder(), &dialogs);
    ReportDocument doc(holderListLayout(), holders(2));
    // Presenting twice into the same folder must give Relatorio.pdf and then Relatorio-2.pdf,
    // never replacing the first file.
    output.present(doc, nullptr);
    output.present(doc, nullptr);
    ASSERT_EQ(output.written().size(), 2);
    EXPECT_EQ(QFileInfo(output.written()[0]).fileName(), u"Relatorio.pdf"_s);
    EXPECT_EQ(QFileInfo(output.written()[1]).fileName(), u"Relatorio-2.pdf"_s);
    EXPECT_TRUE(test::pdfPages(output.last()).join(u' ').contains(u"TITULAR 2"_s));

    // With ZOVA_REPORT_PDF_DIR set, defaultReportOutput gives a PdfFileOutput. Once it is unset,
    // it gives a PreviewOutput. The variable is removed again so later tests see the default.
    qputenv("ZOVA_REPORT_PDF_DIR", folder.folder().toUtf8());
    EXPECT_NE(dynamic_cast<PdfFileOutput*>(defaultReportOutput(dialogs).get()), nullptr);
    qunsetenv("ZOVA_REPORT_PDF_DIR");
    EXPECT_NE(dynamic_cast<PreviewOutput*>(defaultReportOutput(dialogs).get()), nullptr);
}

TEST(ReportOutput, HolderListPrintsLongCitiesAndDistrictsWhole)
{
    ResultSet rows({ { u"id"_s, ResultSet::Kind::Integer }, { u"titular"_s, ResultSet::Kind::Text },
        { u"cidade"_s, ResultSet::Kind::Text }, { u"uf"_s, ResultSet::Kind::Text },
        { u"endereco"_s, ResultSet::Kind::Text }, { u"numero"_s, ResultSet::Kind::Text },
        { u"bairro"_s, ResultSet::Kind::Text }, { u"status"_s, ResultSet::Kind::Text } });
    const QStringList row { u"12345"_s, u"MARIA APARECIDA DOS SANTOS OLIVEIRA LIMA"_s,
        u"SANTO ANTÔNIO DA PLATINA"_s, u"PR"_s, u"AVENIDA DR. JOSÉ DE ALMEIDA"_s, u"1234"_s,
        u"CONJUNTO HABITACIONAL ESPERANÇA"_s, u"INATIVO"_s };
    rows.appendRow(row);
    test::ScriptedDialogs dialogs;
    PdfFolder folder;
    PdfFileOutput output(folder.folder(), &dialogs);
    output.present(ReportDocument(holderListLayout(), rows), nullptr);
    const QString text = test::pdfPages(output.last()).join(u' ');
    // Each value, including the long city and district, must be found whole in the text.
    for (const QString& value : row)
        EXPECT_TRUE(text.contains(value)) << value.toStdString();
}

TEST(ReportOutput, ThePrinterGetsTheSamePagesAndHonoursAPageRange)
{
    ReportDocument doc(holderListLayout(), holders(120));
    ASSERT_GE(doc.pageCount(), 3);
    PdfFolder folder;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(folder.path(u"printer.pdf"_s));
    // The printer takes the document's page layout, so its pages keep the report's size and
    // orientation.
    printer.setPageLayout(doc.pageLayout());
    // The range 2 to 2 must print only the second page, which must match all[1] of the full PDF.
    ASSERT_TRUE(doc.print(printer, 2, 2));
    const QStringList printed = test::pdfPages(folder.path(u"printer.pdf"_s));
    ASSERT_TRUE(doc.writePdf(folder.path(u"all.pdf"_s)));
    const QStringList all = test::pdfPages(folder.path(u"all.pdf"_s));
    ASSERT_EQ(printed.size(), 1);
    EXPECT_EQ(printed[0], all[1]);
    // The holder list prints on landscape A4, 842 by 595 points.
    EXPECT_EQ(test::pdfPageSize(folder.path(u"printer.pdf"_s)), u"842 x 595 pts (A4)"_s);
}
