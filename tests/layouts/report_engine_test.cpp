/*
 * Tests the band engine of ReportDocument by the text and geometry of the PDF it writes. It covers
 * grouping by a key, page numbering, a column footer on each page, a single summary, empty
 * results, a starting row, hidden bands and elements, paper sizes, and the placement of one-line
 * texts. installmentRows and groupedLayout build the shared data and layout. wordBoxes reads word
 * positions, in millimetres, from the bounding-box output of pdftotext.
 */
#include "layouts/listing_layout.h"
#include "layouts/pdf_probe.h"
#include "layouts/report_document.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace zova;
using zova::test::PdfFolder;

namespace {

// A fixed print time makes the footer read "15/05/2024 10:30:00" on every page.
const QDateTime kPrintedAt(QDate(2024, 5, 15), QTime(10, 30, 0));

// Each holder gets count rows numbered from 1, all worth 12.5, due monthly from 2024-03-05; row 3,
// for example, is due 2024-05-05. A holder may appear more than once, and each appearance starts
// again at 1.
ResultSet installmentRows(const std::vector<std::pair<QString, int>>& holders)
{
    using K = ResultSet::Kind;
    ResultSet rows({ { u"titular"_s, K::Text }, { u"parcela"_s, K::Integer }, { u"valor"_s, K::Decimal },
        { u"vencimento"_s, K::Date } });
    for (const auto& [name, count] : holders) {
        for (int i = 1; i <= count; ++i) {
            rows.appendRow(QStringList { name, QString::number(i), u"12.5"_s,
                QDate(2024, 3, 5).addMonths(i - 1).toString(Qt::ISODate) });
        }
    }
    return rows;
}

// A grouped listing like the overdue report: group header per holder, total in the column
// footer of every page, a summary once at the end.
ReportLayout groupedLayout()
{
    ReportLayout layout = listingLayout();
    const std::vector<ListColumn> columns = {
        { u"PARCELA"_s, u"parcela"_s, 20 },
        { u"VALOR"_s, u"valor"_s, 30, Qt::AlignRight },
        { u"VENCIMENTO"_s, u"vencimento"_s, 30, Qt::AlignHCenter },
    };
    addListingPageHeader(layout, u"RELATÓRIO DE ATRASADOS"_s);
    // The group is keyed on titular. The tests expect one header each time the key changes from
    // the row before.
    Band& group = layout.addGroupHeader(u"titular"_s, 6.0, u"holder"_s);
    group.label(QRectF(0, 1, 20, 5), u"TITULAR:"_s, TextStyle().setBold());
    group.field(QRectF(20, 1, 100, 5), u"titular"_s);
    // The captions sit in the group header band, and the tests expect them once per group, so
    // VENCIMENTO appears three times for three holders.
    addColumnCaptions(layout, BandKind::GroupHeader, columns).groupField = u"titular"_s;
    addDetailLine(layout, columns);
    // The total sits in the column footer, which the first test expects to close every page that
    // lists rows.
    addTotalLine(layout, BandKind::ColumnFooter, u"TOTAL A RECEBER:"_s);
    layout.addBand(BandKind::Summary, 8.0, u"summary"_s).label(QRectF(0, 1, 120, 6), u"FIM DA RELAÇÃO"_s);
    addListingPageFooter(layout);
    // With these formats, 12.5 prints as "R$12,50" and installment 3 as "03".
    layout.setFieldFormat(u"valor"_s, u"R$##0.00"_s);
    layout.setFieldFormat(u"parcela"_s, u"00"_s);
    // The total is a fixed text set on its element, not a sum of the rows.
    layout.setText(kTotalElement, u"R$ 1.234,50"_s);
    layout.setText(kCaptionElement, u"FUNERÁRIA - ATRASADOS"_s);
    return layout;
}

} // namespace

TEST(ReportEngine, GroupsRowsNumbersPagesAndPrintsTotalsPerPageAndSummaryOnce)
{
    ReportDocument doc(
        groupedLayout(), installmentRows({ { u"ANA"_s, 40 }, { u"BRUNO"_s, 40 }, { u"CARLA"_s, 20 } }));
    doc.setPrintedAt(kPrintedAt);
    PdfFolder folder;
    const QStringList pages = test::writeAndRead(doc, folder);
    ASSERT_GE(doc.pageCount(), 2);
    ASSERT_EQ(pages.size(), doc.pageCount());
    const QString all = pages.join(u'\n');
    const QString pageCount = QString::number(pages.size());
    for (int i = 0; i < pages.size(); ++i) {
        const QString& page = pages[i];
        EXPECT_TRUE(page.contains(u"RELATÓRIO DE ATRASADOS"_s)) << i;
        EXPECT_TRUE(page.contains(u"Página "_s + QString::number(i + 1) + u" de "_s + pageCount)) << i;
        // The column footer closes every page that lists rows (a page holding only the summary
        // has none).
        const bool listsRows = page.contains(u"R$12,50"_s);
        // Pages that list rows carry the total exactly once; a page holding only the summary
        // carries none.
        EXPECT_EQ(page.count(QRegularExpression(u"TOTAL A RECEBER: +R\\$ 1\\.234,50"_s)), listsRows ? 1 : 0)
            << i;
        // Only the last page may lack rows.
        EXPECT_TRUE(listsRows || i == pages.size() - 1) << i;
        EXPECT_TRUE(page.contains(u"FUNERÁRIA - ATRASADOS"_s)) << i;
        EXPECT_TRUE(page.contains(u"15/05/2024 10:30:00"_s)) << i;
        EXPECT_EQ(page.contains(u"FIM DA RELAÇÃO"_s), i == pages.size() - 1) << i;
    }
    // One group header per holder, in row order, each followed by its own captions.
    for (const QString& name : { u"ANA"_s, u"BRUNO"_s, u"CARLA"_s })
        EXPECT_EQ(all.count(QRegularExpression(u"TITULAR: +"_s + name + u"\\b"_s)), 1) << name.toStdString();
    // Each holder's header must appear once, though ANA's and BRUNO's 40 rows may cross page
    // breaks, and the \b keeps a longer name from matching.
    EXPECT_LT(all.indexOf(u"ANA"_s), all.indexOf(u"BRUNO"_s));
    EXPECT_LT(all.indexOf(u"BRUNO"_s), all.indexOf(u"CARLA"_s));
    EXPECT_EQ(all.count(u"VENCIMENTO"_s), 3);
    // Display formats of the detail fields.
    EXPECT_TRUE(all.contains(QRegularExpression(u"\\b03 +R\\$12,50 +05/05/2024"_s)));
    // Row 3 reads 03, R$12,50 and 05/05/2024, since 2024-03-05 plus two months is 2024-05-05.
    EXPECT_EQ(all.count(u"R$12,50"_s), 100);
}

TEST(ReportEngine, StartsANewGroupWheneverTheKeyChanges)
{
    ReportDocument doc(
        groupedLayout(), installmentRows({ { u"ANA"_s, 2 }, { u"BIA"_s, 1 }, { u"ANA"_s, 1 } }));
    PdfFolder folder;
    const QString all = test::writeAndRead(doc, folder).join(u'\n');
    EXPECT_EQ(all.count(QRegularExpression(u"TITULAR: +ANA"_s)), 2);
    EXPECT_EQ(all.count(QRegularExpression(u"TITULAR: +BIA"_s)), 1);
}

TEST(ReportEngine, EmptyResultGivesOnePageWithHeadersTotalsAndNoRows)
{
    // With no holders the result has columns and no rows.
    ReportDocument doc(groupedLayout(), installmentRows({}));
    PdfFolder folder;
    const QStringList pages = test::writeAndRead(doc, folder);
    ASSERT_EQ(pages.size(), 1);
    EXPECT_TRUE(pages[0].contains(u"RELATÓRIO DE ATRASADOS"_s));
    EXPECT_TRUE(pages[0].contains(u"Página 1 de 1"_s));
    EXPECT_TRUE(pages[0].contains(u"TOTAL A RECEBER:"_s));
    EXPECT_TRUE(pages[0].contains(u"FIM DA RELAÇÃO"_s));
    EXPECT_FALSE(pages[0].contains(u"TITULAR:"_s));
    EXPECT_FALSE(pages[0].contains(u"R$12,50"_s));
}

TEST(ReportEngine, PrintsFromTheGivenRowToTheEnd)
{
    // The third argument starts printing at row index 2, counting from 0. That skips ANA's two
    // rows and leaves BIA's two values.
    ReportDocument doc(groupedLayout(), installmentRows({ { u"ANA"_s, 2 }, { u"BIA"_s, 2 } }), 2);
    PdfFolder folder;
    const QString all = test::writeAndRead(doc, folder).join(u'\n');
    EXPECT_FALSE(all.contains(u"ANA"_s));
    EXPECT_EQ(all.count(u"R$12,50"_s), 2);
}

TEST(ReportEngine, HiddenBandsBandsOfHeightZeroAndHiddenElementsPrintNothing)
{
    ReportLayout layout = listingLayout();
    layout.addBand(BandKind::Title, 10, u"shown"_s).label(QRectF(0, 0, 80, 5), u"VISÍVEL"_s);
    layout.addBand(BandKind::Title, 10, u"hidden"_s).label(QRectF(0, 0, 80, 5), u"BANDA OCULTA"_s);
    // A detail band of height 0 prints nothing, even with a label in it.
    layout.addBand(BandKind::Detail, 0, u"flat"_s).label(QRectF(0, 0, 80, 5), u"ALTURA ZERO"_s);
    Band& detail = layout.addBand(BandKind::Detail, 5, u"rows"_s);
    detail.field(QRectF(0, 0, 60, 5), u"titular"_s);
    detail.label(QRectF(60, 0, 60, 5), u"CAMPO OCULTO"_s).named(u"secret"_s);
    layout.setVisible(u"hidden"_s, false);
    layout.setVisible(u"secret"_s, false);
    ReportDocument doc(std::move(layout), installmentRows({ { u"ANA"_s, 1 } }));
    PdfFolder folder;
    const QString all = test::writeAndRead(doc, folder).join(u'\n');
    EXPECT_TRUE(all.contains(u"VISÍVEL"_s));
    EXPECT_TRUE(all.contains(u"ANA"_s));
    EXPECT_FALSE(all.contains(u"BANDA OCULTA"_s));
    EXPECT_FALSE(all.contains(u"ALTURA ZERO"_s));
    EXPECT_FALSE(all.contains(u"CAMPO OCULTO"_s));
    // Setting text on a name that no element has throws std::invalid_argument.
    EXPECT_THROW(layout.setText(u"nothing"_s, u"x"_s), std::invalid_argument);
}

TEST(ReportEngine, PaperSizesAndOrientationReachThePdf)
{
    struct Case {
        PageSetup page;
        QString size;
    };
    // The expected sizes are in points. The custom 113 × 230 mm sheet gives 113 / 25.4 × 72 ≈ 320
    // and 230 / 25.4 × 72 ≈ 652.
    const Case cases[] = {
        { PageSetup::a4(), u"595 x 842 pts (A4)"_s },
        { PageSetup::a4(QPageLayout::Landscape), u"842 x 595 pts (A4)"_s },
        { PageSetup::custom(QSizeF(113, 230), QMarginsF(5, 5, 5, 5)), u"320 x 652 pts"_s },
    };
    PdfFolder folder;
    for (const Case& c : cases) {
        ReportLayout layout;
        layout.page = c.page;
        // A page header label gives each document something to print.
        layout.addBand(BandKind::PageHeader, 10).label(QRectF(0, 0, 80, 5), u"FOLHA"_s);
        ReportDocument doc(std::move(layout));
        const QString path = folder.path(u"size.pdf"_s);
        ASSERT_TRUE(doc.writePdf(path));
        EXPECT_EQ(test::pdfPageSize(path), c.size);
    }
}

namespace {

struct WordBox {
    QString text;
    double left, top, right, bottom; // millimetres from the sheet's corner
};

QList<WordBox> wordBoxes(const QString& pdf)
{
    // pdftotext -bbox writes HTML in which each word element carries xMin, yMin, xMax and yMax in
    // points.
    const QString html = test::runTool(u"pdftotext"_s, { u"-bbox"_s, pdf, u"-"_s });
    static const QRegularExpression word(
        uR"re(xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)<)re"_s);
    QList<WordBox> out;
    for (const QRegularExpressionMatch& m : word.globalMatch(html)) {
        // Converts points to millimetres by × 25.4 / 72, so 72 points become 25.4 mm.
        const auto mm = [&](int i) { return m.captured(i).toDouble() * 25.4 / 72.0; };
        out.push_back({ m.captured(5), mm(1), mm(2), mm(3), mm(4) });
    }
    return out;
}

} // namespace

// Single-line texts take a quicker path than wrapped ones; they must still land where the
// alignment puts them and stay inside their box when cut.
TEST(ReportEngine, PlacesOneLineTextsByAlignmentAndCutsLongOnesInsideTheBox)
{
    ReportLayout layout = listingLayout();
    Band& band = layout.addBand(BandKind::Detail, 20, u"rows"_s);
    // Three 60 mm boxes side by side, so CENTRO's middle is expected at 60 + 30 = 90 mm and
    // DIREITA's right edge at 180 mm.
    band.field(QRectF(0, 0, 60, 10), u"a"_s);
    band.field(QRectF(60, 0, 60, 10), u"b"_s, TextStyle().align(Qt::AlignHCenter));
    band.field(QRectF(120, 0, 60, 10), u"c"_s, TextStyle().align(Qt::AlignRight));
    // A 30 mm box gets a name too long for it, and the field e gets a text with a line break.
    band.field(QRectF(0, 10, 30, 10), u"d"_s);
    band.field(QRectF(60, 10, 60, 10), u"e"_s);
    ResultSet rows({ { u"a"_s }, { u"b"_s }, { u"c"_s }, { u"d"_s }, { u"e"_s } });
    rows.appendRow(QStringList { u"ESQUERDA"_s, u"CENTRO"_s, u"DIREITA"_s,
        u"NOME COMPRIDO DEMAIS PARA UMA CAIXA ESTREITA"_s, u"LINHA UM\nLINHA DOIS"_s });
    ReportDocument doc(std::move(layout), rows);
    PdfFolder folder;
    const QString pdf = folder.path(u"align.pdf"_s);
    ASSERT_TRUE(doc.writePdf(pdf));
    const double left = doc.layout().page.contentRectMm().left();
    const double top = doc.layout().page.contentRectMm().top();
    // Words are keyed by their text, and a later word of the same text replaces an earlier one.
    QHash<QString, WordBox> at;
    for (const WordBox& w : wordBoxes(pdf))
        at.insert(w.text, w);
    ASSERT_TRUE(at.contains(u"ESQUERDA"_s) && at.contains(u"CENTRO"_s) && at.contains(u"DIREITA"_s));
    EXPECT_NEAR(at[u"ESQUERDA"_s].left, left, 0.3);
    EXPECT_NEAR((at[u"CENTRO"_s].left + at[u"CENTRO"_s].right) / 2, left + 90, 0.3);
    EXPECT_NEAR(at[u"DIREITA"_s].right, left + 180, 0.3);
    // The vertical middle of the 10 mm box is 5 mm down; glyph extents make this check looser than
    // the horizontal ones.
    EXPECT_NEAR((at[u"CENTRO"_s].top + at[u"CENTRO"_s].bottom) / 2, top + 5, 0.6);
    // The long name is cut with an ellipsis and ends inside its 30 mm.
    const QList<WordBox> all = wordBoxes(pdf);
    const auto cut
        = std::find_if(all.begin(), all.end(), [](const WordBox& w) { return w.text.endsWith(u'…'); });
    ASSERT_NE(cut, all.end());
    // The cut word must end within the box's 30 mm, with 0.1 mm of slack.
    EXPECT_LE(cut->right, left + 30 + 0.1);
    // ESTREITA, the last word, must be cut off.
    EXPECT_FALSE(at.contains(u"ESTREITA"_s));
    // A text with a line break still prints (the general path).
    EXPECT_TRUE(at.contains(u"UM"_s));
}
