/*
 * Checks the contracts-by-period report. A table of value pairs pins down how two figures are
 * compared: the signed four-digit difference, the percentage with a comma decimal, the drop flag
 * and its colour. The fixture then seeds five holders whose signing dates fall before, inside and
 * after two periods. Once the window is activated and both date pairs are set, Consulta fills five
 * figures per period, four difference and percent labels and a two-series chart. The test reads
 * all of these before printing to a PDF and rasterising it to find the bars' colours.
 */
#include "layouts/bar_chart.h"
#include "layouts/pdf_probe.h"
#include "reports/contract_periods.h"
#include "reports/contracts_period_window.h"
#include "reports/report_fixture.h"
#include "ui/colours.h"
#include "ui/date_edit.h"

#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace zova;
using namespace zova::test;

// Read across the cases, the percentage divides a growth by the first value and a drop by the
// second: 4 to 6 gives 2/4 = 50,0%, 6 to 4 gives -2/4 = -50,0%, and -2 to 3 gives 5/-2 = -250,0%.
// When that divisor is zero, growth from 0 yields 100,0% and a drop to 0 yields 0,0%.
TEST(PeriodComparison, NeverDividesByZeroAndColoursDropsRed)
{
    struct Case {
        qint64 first, second;
        QString difference, percent;
        bool drop;
    };
    const Case cases[] = {
        { 5, 0, u"-0005"_s, u"0,0%"_s, true }, // nothing in the second period
        { 0, 4, u"0004"_s, u"100,0%"_s, false }, // nothing in the first
        { 0, 0, u"0000"_s, u"0,0%"_s, false },
        { 4, 6, u"0002"_s, u"50,0%"_s, false }, // growth against the first
        { 6, 4, u"-0002"_s, u"-50,0%"_s, true }, // drop against the second
        { 3, 3, u"0000"_s, u"0,0%"_s, false }, { 3, 4, u"0001"_s, u"33,3%"_s, false },
        { -2, 3, u"0005"_s, u"-250,0%"_s, false }, // a balance can be negative
    };
    for (const Case& c : cases) {
        const PeriodComparison r = comparePeriods(c.first, c.second);
        // Labels each expectation with its pair, so a failure names the case.
        const std::string at = std::to_string(c.first) + " -> " + std::to_string(c.second);
        EXPECT_EQ(r.differenceText(), c.difference) << at;
        EXPECT_EQ(r.percentText(), c.percent) << at;
        EXPECT_EQ(r.isDrop(), c.drop) << at;
        // Red goes exactly with a drop; no-change pairs such as 3 to 3 stay navy.
        EXPECT_EQ(r.colour(), c.drop ? kRed : kNavy) << at;
    }
}

namespace {

class ContractsPeriodTest : public ReportTest {
protected:
    // ANA's status is in lower case, yet she counts as active in the second period, so the window
    // matches status without regard to case.
    void SetUp() override
    {
        ReportTest::SetUp();
        // January: CARLOS (used the plan). February and March: ANA, and BRUNO already inactive.
        // DORA signed before both periods; ELIAS after them.
        addHolder({ 1, u"CARLOS"_s, u"ARARAS"_s, u"ATIVO"_s, u"SIM"_s, u"PEDRO"_s, u"35.00"_s,
            QDate(2024, 1, 10) });
        addHolder(
            { 2, u"ANA"_s, u"ARARAS"_s, u"ativo"_s, u"NÃO"_s, u"PEDRO"_s, u"35.00"_s, QDate(2024, 3, 5) });
        addHolder({ 3, u"BRUNO"_s, u"ARARAS"_s, u"INATIVO"_s, u"NÃO"_s, u"PEDRO"_s, u"35.00"_s,
            QDate(2024, 2, 1) });
        addHolder(
            { 4, u"DORA"_s, u"ARARAS"_s, u"ATIVO"_s, u"NÃO"_s, u"PEDRO"_s, u"35.00"_s, QDate(2023, 12, 20) });
        addHolder(
            { 5, u"ELIAS"_s, u"ARARAS"_s, u"ATIVO"_s, u"SIM"_s, u"PEDRO"_s, u"35.00"_s, QDate(2024, 5, 2) });
    }

    // Period two starts on 1 February, the day BRUNO signed, and he counts there, so the start
    // date is inclusive.
    void setPeriods(ContractsPeriodReportWindow& w)
    {
        w.periodStart(0)->setDate(QDate(2024, 1, 1));
        w.periodEnd(0)->setDate(QDate(2024, 1, 31));
        w.periodStart(1)->setDate(QDate(2024, 2, 1));
        w.periodEnd(1)->setDate(QDate(2024, 3, 31));
    }

    // Collects one period's five figure labels, top to bottom.
    static QStringList texts(const ContractsPeriodReportWindow& w, int period)
    {
        QStringList out;
        for (int r = 0; r < 5; ++r)
            out << w.valueLabel(period, r)->text();
        return out;
    }
};

} // namespace

TEST_F(ContractsPeriodTest, CountsBothPeriodsComparesThemAndPrintsFiguresAndChart)
{
    ContractsPeriodReportWindow window(session);
    window.FormActivate();
    EXPECT_EQ(window.windowTitle(), u"Funeraria - RELATÓRIO DE CONTRATOS POR PERÍODO"_s);
    setPeriods(window);
    ASSERT_TRUE(window.Consulta());
    // Active, inactive, balance, used the plan, all active up to the end of the period.
    EXPECT_EQ(texts(window, 0), (QStringList { u"0001"_s, u"0000"_s, u"0001"_s, u"0001"_s, u"0002"_s }));
    // February to March: ANA is active and BRUNO inactive, so the balance is 1 - 1 = 0. The last
    // figure, 3, is DORA, CARLOS and ANA.
    EXPECT_EQ(texts(window, 1), (QStringList { u"0001"_s, u"0001"_s, u"0000"_s, u"0000"_s, u"0003"_s }));
    EXPECT_EQ(window.periodBox(0)->title(), u"PERÍODO 1 - 01/01/2024 A 31/01/2024"_s);
    // Row by row from period one to period two: active goes 1 to 1, and inactive 0 to 1, which is
    // 100,0% from a zero base. Balance and plan used both go 1 to 0, drops against a zero second
    // value, hence 0,0%. No comparison label is checked for the fifth figure.
    const QStringList percents = { u"0,0%"_s, u"100,0%"_s, u"0,0%"_s, u"0,0%"_s };
    const QStringList differences = { u"0000"_s, u"0001"_s, u"-0001"_s, u"-0001"_s };
    for (int r = 0; r < 4; ++r) {
        EXPECT_EQ(window.differenceLabel(r)->text(), differences[r]) << r;
        EXPECT_EQ(window.percentLabel(r)->text(), percents[r]) << r;
    }
    EXPECT_TRUE(window.percentLabel(1)->styleSheet().contains(kNavy.name()));
    EXPECT_TRUE(window.percentLabel(2)->styleSheet().contains(kRed.name()));
    EXPECT_TRUE(window.differenceLabel(3)->styleSheet().contains(kRed.name()));
    // The second series carries period two's first four figures.
    ASSERT_EQ(window.chartView()->data().series.size(), 2u);
    EXPECT_EQ(window.chartView()->data().series[1].values, (std::vector<double> { 1, 1, 0, 0 }));

    window.setOutput(&pdfs);
    window.imprimir();
    ASSERT_EQ(pdfs.written().size(), 1);
    const QString text = pdfPages(pdfs.last()).join(u'\n');
    EXPECT_TRUE(text.contains(u"ESTATÍSTICO - CONTRATOS POR PERÍODO"_s));
    EXPECT_TRUE(text.contains(
        u"PERÍODOS DE APURAÇÃO - PERÍODO1: 01/01/2024 A 31/01/2024 E DE 01/02/2024 A 31/03/2024"_s));
    EXPECT_TRUE(text.contains(u"PERÍODO 2: 01/02/2024 A 31/03/2024"_s));
    EXPECT_TRUE(text.contains(u"100,0%"_s));
    EXPECT_TRUE(text.contains(u"NOVOS CONTRATOS POR PERÍODO"_s)) << "the chart's title";
    EXPECT_TRUE(text.contains(u"Funeraria - RELATÓRIO DE CONTRATOS POR PERÍODO"_s));

    // The chart's bars in the lower part of the page.
    runTool(
        u"pdftoppm"_s, { u"-r"_s, u"50"_s, u"-png"_s, u"-singlefile"_s, pdfs.last(), pdfs.last() + u"-p"_s });
    // pdftoppm was run at 50 dpi into a single file and appends .png to the output prefix it was
    // given, which is why the image is opened under that name.
    const QImage page(pdfs.last() + u"-p.png"_s);
    ASSERT_FALSE(page.isNull());
    int navy = 0;
    int maroon = 0;
    // Only the middle half of the page height is scanned, and only pixels exactly equal to kNavy
    // or kMaroon add to the tallies.
    for (int y = page.height() / 4; y < page.height() * 3 / 4; ++y) {
        for (int x = 0; x < page.width(); ++x) {
            const QColor c = page.pixelColor(x, y);
            navy += c == kNavy ? 1 : 0;
            maroon += c == kMaroon ? 1 : 0;
        }
    }
    EXPECT_GT(navy, 50);
    EXPECT_GT(maroon, 50);
}

TEST_F(ContractsPeriodTest, EmptyPeriodsShowZeroesWithoutDividing)
{
    ContractsPeriodReportWindow window(session);
    window.FormActivate();
    for (int p = 0; p < 2; ++p) {
        // The whole of 2020 precedes every signing date, so every figure is zero and each
        // comparison takes the zero-divisor branch.
        window.periodStart(p)->setDate(QDate(2020, 1, 1));
        window.periodEnd(p)->setDate(QDate(2020, 12, 31));
    }
    ASSERT_TRUE(window.Consulta());
    EXPECT_EQ(texts(window, 1), (QStringList { u"0000"_s, u"0000"_s, u"0000"_s, u"0000"_s, u"0000"_s }));
    EXPECT_EQ(window.percentLabel(0)->text(), u"0,0%"_s);
}
