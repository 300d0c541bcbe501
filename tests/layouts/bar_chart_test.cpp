/*
 * Tests BarChart three ways: the text written on each bar, the chart printed in a PDF band, and
 * BarChartView on screen. twoPeriods supplies a shared chart of two series over three categories.
 * For the printed chart, the PDF is rasterised with pdftoppm, and inkIn counts the pixels of a
 * millimetre box that are non-white, navy or maroon.
 */
#include "layouts/bar_chart.h"
#include "layouts/listing_layout.h"
#include "layouts/pdf_probe.h"
#include "layouts/report_document.h"
#include "ui/colours.h"

#include <QChart>
#include <QImage>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace zova;
using zova::test::PdfFolder;

namespace {

// The second series gives a text for its first bar only, so the other bars fall back to their
// values.
BarChart twoPeriods()
{
    BarChart chart;
    chart.title = u"NOVOS CONTRATOS"_s;
    chart.categories = { u"ATIVOS"_s, u"INATIVOS"_s, u"UTILIZARAM"_s };
    chart.series = {
        { u"PERÍODO 1"_s, { 12, 3, 0 }, {} },
        { u"PERÍODO 2"_s, { 20, 1, 4 }, { u"vinte"_s } },
    };
    return chart;
}

// Pixels of the page image inside a box given in millimetres, counted by what they show.
struct Ink {
    int nonWhite = 0;
    int navy = 0;
    int maroon = 0;
};

// Scales the millimetre box by dotsPerMm into pixels. At 100 dpi, dotsPerMm is 100 / 25.4 ≈ 3.94,
// so a 150 mm width becomes 591 pixels. Both loops include the box's right and bottom pixels.
Ink inkIn(const QImage& page, const QRectF& mm, double dotsPerMm)
{
    Ink ink;
    const QRect box(qRound(mm.left() * dotsPerMm), qRound(mm.top() * dotsPerMm),
        qRound(mm.width() * dotsPerMm), qRound(mm.height() * dotsPerMm));
    // Two colours count as the same when their red, green and blue differences sum to less than
    // 40, so shades close to the palette colour still count.
    const auto near = [](QColor a, QColor b) {
        return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue())
            < 40;
    };
    for (int y = box.top(); y <= box.bottom(); ++y) {
        for (int x = box.left(); x <= box.right(); ++x) {
            const QColor c = page.pixelColor(x, y);
            // Any pixel that is not exactly white counts as ink here.
            ink.nonWhite += c != QColor(Qt::white) ? 1 : 0;
            ink.navy += near(c, kNavy) ? 1 : 0;
            ink.maroon += near(c, kMaroon) ? 1 : 0;
        }
    }
    return ink;
}

} // namespace

TEST(BarChart, WritesTheGivenTextOrTheValueInBrazilianFormOnEachBar)
{
    BarChart chart = twoPeriods();
    chart.series[0].values[2] = 1234.5;
    // The test expects barText to take the series and then the category. An integer prints without
    // decimals, 1234.5 prints as "1.234,50", a given text wins over the value, and series 5, which
    // does not exist, gives an empty string.
    EXPECT_EQ(chart.barText(0, 0), u"12"_s);
    EXPECT_EQ(chart.barText(0, 2), u"1.234,50"_s);
    EXPECT_EQ(chart.barText(1, 0), u"vinte"_s);
    EXPECT_EQ(chart.barText(1, 1), u"1"_s);
    EXPECT_EQ(chart.barText(5, 0), QString());
}

TEST(BarChart, PrintsIntoItsBoxOfThePdfPageWithBarsInThePaletteAndValuesAsText)
{
    ReportLayout layout = listingLayout();
    addListingPageHeader(layout, u"ESTATÍSTICO"_s);
    // This box is relative to the band; it is moved onto the page at 212.
    const QRectF chartMm(10, 2, 150, 70); // inside the band
    layout.addBand(BandKind::Summary, 80, u"chartBand"_s).chart(chartMm).named(u"chart"_s);
    addListingPageFooter(layout);
    layout.setChart(u"chart", twoPeriods());

    PdfFolder folder;
    const QString pdf = folder.path(u"chart.pdf"_s);
    ReportDocument document(layout);
    ASSERT_TRUE(document.writePdf(pdf));
    const QString text = zova::test::pdfPages(pdf).join(u'\n');
    for (const QString& expected :
        { u"NOVOS CONTRATOS"_s, u"ATIVOS"_s, u"UTILIZARAM"_s, u"PERÍODO 2"_s, u"vinte"_s })
        EXPECT_TRUE(text.contains(expected)) << expected.toStdString();

    const double dpi = 100;
    zova::test::runTool(u"pdftoppm"_s,
        { u"-r"_s, QString::number(dpi), u"-png"_s, u"-singlefile"_s, pdf, folder.path(u"page"_s) });
    const QImage page(folder.path(u"page.png"_s));
    ASSERT_FALSE(page.isNull());
    // The band opens under the page header; find it from the layout's own bands.
    double top = layout.page.marginsMm.top();
    // The page in this test has only the page headers above the summary band, so the band's top is
    // the top margin plus their heights.
    for (const Band& band : layout.bands()) {
        if (band.kind() == BandKind::PageHeader)
            top += band.heightMm;
    }
    const QRectF onPage = chartMm.translated(layout.page.marginsMm.left(), top);
    const Ink ink = inkIn(page, onPage, dpi / 25.4);
    EXPECT_GT(ink.navy, 200);
    EXPECT_GT(ink.maroon, 200);
    // Nothing of the chart spills below its box.
    const Ink below = inkIn(page, QRectF(onPage.left(), onPage.bottom() + 2, onPage.width(), 20), dpi / 25.4);
    EXPECT_EQ(below.nonWhite, 0);
}

TEST(BarChart, ShowsOnScreenWithALegendOnlyForMoreThanOneSeries)
{
    BarChartView view;
    view.resize(400, 260);
    view.setData(twoPeriods());
    // With two series the legend shows. After pop_back leaves one series, setData must hide it
    // again.
    EXPECT_TRUE(view.chart()->legend()->isVisible());
    EXPECT_EQ(view.chart()->title(), u"NOVOS CONTRATOS"_s);
    const QImage shot = view.grab().toImage();
    // The grab is in widget pixels, so 1.0 dot per mm makes the box plain pixels.
    const Ink ink = inkIn(shot, QRectF(0, 0, 399, 259), 1.0);
    EXPECT_GT(ink.navy, 100);

    BarChart one = twoPeriods();
    one.series.pop_back();
    view.setData(one);
    EXPECT_FALSE(view.chart()->legend()->isVisible());
}
