/*
 * Shows two periods of new contracts side by side. composeQuery builds one statement with eight
 * aliased counts. listed reads those counts into m_figures, writes them into the period labels,
 * compares the first four rows between the periods and builds the bar chart. fillPrint then copies
 * the label texts, the comparisons and the chart's data into the print layout. So printing
 * reflects the last listing, and before any listing it shows the initial "0000" and "0,0%".
 */
#include "reports/contracts_period_window.h"

#include "layouts/bar_chart.h"
#include "layouts/contracts_period_layout.h"
#include "reports/contract_periods.h"
#include "reports/sql_text.h"
#include "ui/date_edit.h"
#include "ui/sizing.h"
#include "ui/title_band.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace zova {
namespace {

// Contract dates before this one do not exist: "all active holders up to the end of the period".
const QDate kFirstContract(1905, 3, 12);

// These are the result aliases for each period, in the order active, inactive, used the plan,
// total. The same strings are the grid column keys, the aliases composeQuery appends the period
// number to, and the names listed reads back.
const char16_t* const kColumns[2][4] = {
    { u"ativos1", u"inativos1", u"utilizaram1", u"total1" },
    { u"ativos2", u"inativos2", u"utilizaram2", u"total2" },
};

// The label starts at "0000" and reserves room for the widest text it can hold ("-00000" or
// "-100,0%"). This keeps the boxes from resizing when the figures arrive.
QLabel* figureLabel(QWidget* parent)
{
    auto* label = new QLabel(u"0000"_s, parent);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setLabelStyle(label, QColor(0, 0, 0), 11, true);
    reserveWidth(label, { u"-00000"_s, u"-100,0%"_s });
    return label;
}

} // namespace

ContractsPeriodReportWindow::ContractsPeriodReportWindow(Session& session, QWidget* parent)
    : ReportWindow(session, u"RELATÓRIO DE CONTRATOS POR PERÍODO"_s, parent)
{
    // The order is period 1 start and end, then period 2 start and end. periodStart and periodEnd
    // depend on it, indexing period * 2 and period * 2 + 1.
    m_dates[0] = addDateFilter(u"PERÍODO 1 - INICIAL"_s);
    m_dates[1] = addDateFilter(u"PERÍODO 1 - FINAL"_s);
    m_dates[2] = addDateFilter(u"PERÍODO 2 - INICIAL"_s);
    m_dates[3] = addDateFilter(u"PERÍODO 2 - FINAL"_s);
    std::vector<GridColumn> columns;
    const QStringList titles
        = { u"Ativos"_s, u"Inativos"_s, u"Utilizaram o Plano"_s, u"Total de Clientes"_s };
    // Eight columns are built, four per period. For example, period 0 column 2 has the key
    // "utilizaram1" and the title "Utilizaram o Plano - Período 1".
    for (int period = 0; period < 2; ++period) {
        for (int i = 0; i < 4; ++i) {
            columns.push_back({ QString::fromUtf16(kColumns[period][i]),
                titles[i] + u" - Período "_s + QString::number(period + 1), CellFormat::integer() });
        }
    }
    setGridColumns(std::move(columns));
    setBody(buildFigures());
}

QWidget* ContractsPeriodReportWindow::buildFigures()
{
    auto* body = new QWidget(this);
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    // The period boxes use five captions and the statistics use the first four. periodRowCaptions
    // must therefore return at least five entries.
    const QStringList captions = periodRowCaptions();
    for (int period = 0; period < 2; ++period) {
        auto* box = new QGroupBox(u"PERÍODO %1"_s.arg(period + 1), body);
        m_boxes[static_cast<size_t>(period)] = box;
        auto* grid = new QGridLayout(box);
        for (int r = 0; r < 5; ++r) {
            grid->addWidget(captionLabel(captions[r], box), r, 0);
            m_values[static_cast<size_t>(period)][r] = figureLabel(box);
            grid->addWidget(m_values[static_cast<size_t>(period)][r], r, 1);
        }
        row->addWidget(box, 1);
    }
    auto* statistics = new QGroupBox(u"ESTATÍSTICA DOS PERÍODOS"_s, body);
    auto* grid = new QGridLayout(statistics);
    for (int r = 0; r < 4; ++r) {
        grid->addWidget(captionLabel(captions[r], statistics), r, 0);
        m_differences[static_cast<size_t>(r)] = figureLabel(statistics);
        m_percents[static_cast<size_t>(r)] = figureLabel(statistics);
        // Percent labels start at "0,0%", and difference labels keep "0000".
        m_percents[static_cast<size_t>(r)]->setText(u"0,0%"_s);
        grid->addWidget(m_differences[static_cast<size_t>(r)], r, 1);
        grid->addWidget(m_percents[static_cast<size_t>(r)], r, 2);
    }
    // The statistics box has only four rows. The stretch below them keeps those rows at the top
    // while the period boxes have five.
    grid->setRowStretch(4, 1);
    row->addWidget(statistics, 1);

    m_chart = new BarChartView(body);
    m_chart->setMinimumHeight(230);
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(row);
    layout->addWidget(m_chart, 1);
    return body;
}

void ContractsPeriodReportWindow::composeQuery(SqlText& sql) const
{
    // Every count of both periods in one pass over the holders.
    sql.add(u"select");
    // Each sum adds up a condition that is true or false, which counts the matching holders.
    // coalesce turns the NULL of an empty table into 0. The bound values must follow the order of
    // the placeholders. That is why "SIM" comes first in the "utilizaram" count, where utilizou =
    // ? precedes the date range.
    for (int period = 0; period < 2; ++period) {
        const QDate from = periodStart(period)->date();
        const QDate to = periodEnd(period)->date();
        const QString n = QString::number(period + 1);
        sql.add(QString(period == 0 ? u" "_s : u", "_s));
        sql.add(
            QString(
                u"cast(coalesce(sum(datacontrato between ? and ? and ucase(status) = ?), 0) as signed) as ativos"_s
                + n),
            { from, to, u"ATIVO"_s });
        sql.add(
            QString(
                u", cast(coalesce(sum(datacontrato between ? and ? and ucase(status) = ?), 0) as signed) as inativos"_s
                + n),
            { from, to, u"INATIVO"_s });
        sql.add(
            QString(
                u", cast(coalesce(sum(utilizou = ? and datacontrato between ? and ?), 0) as signed) as utilizaram"_s
                + n),
            { u"SIM"_s, from, to });
        // The total ignores the period's start. It counts every active holder whose contract date
        // lies between kFirstContract and the end of the period, so it can be larger than the
        // period's own active count.
        sql.add(
            QString(
                u", cast(coalesce(sum(datacontrato between ? and ? and ucase(status) = ?), 0) as signed) as total"_s
                + n),
            { kFirstContract, to, u"ATIVO"_s });
    }
    sql.add(u" from clientes");
}

void ContractsPeriodReportWindow::listed(const ResultSet& rows)
{
    for (int period = 0; period < 2; ++period) {
        Figures& f = m_figures[static_cast<size_t>(period)];
        // With no result row, every count is 0.
        const auto count = [&](int column) {
            return rows.isEmpty() ? 0 : rows.integer(0, QString::fromUtf16(kColumns[period][column]));
        };
        // The rows are: active, inactive, balance, used, total. The balance is active minus
        // inactive, so 12 active and 5 inactive give 7.
        f.values = { count(0), count(1), count(0) - count(1), count(2), count(3) };
        // Each box title is refreshed with its date range, for example "PERÍODO 1 - <start> A
        // <end>".
        m_boxes[static_cast<size_t>(period)]->setTitle(periodText(period));
        for (int r = 0; r < 5; ++r)
            m_values[static_cast<size_t>(period)][r]->setText(fourDigits(f.values[static_cast<size_t>(r)]));
    }
    BarChart chart;
    chart.title = u"NOVOS CONTRATOS POR PERÍODO"_s;
    chart.categories = { u"ATIVOS"_s, u"INATIVOS"_s, u"SALDO"_s, u"UTILIZARAM"_s };
    // Only the first four values become bars, matching the four categories, with SALDO as the
    // balance. The total is not charted.
    for (int period = 0; period < 2; ++period) {
        BarSeries series { u"PERÍODO %1"_s.arg(period + 1), {}, {} };
        for (int r = 0; r < 4; ++r)
            series.values.push_back(
                static_cast<double>(m_figures[static_cast<size_t>(period)].values[static_cast<size_t>(r)]));
        chart.series.push_back(std::move(series));
    }
    for (int r = 0; r < 4; ++r) {
        const auto i = static_cast<size_t>(r);
        const PeriodComparison c = comparePeriods(m_figures[0].values[i], m_figures[1].values[i]);
        m_differences[i]->setText(c.differenceText());
        m_percents[i]->setText(c.percentText());
        const QColor colour = c.colour();
        // The difference is black unless it is a drop, and then it is red. The percent always
        // takes the comparison's colour, navy or red.
        setLabelStyle(m_differences[i], c.isDrop() ? colour : QColor(0, 0, 0), 11, true);
        setLabelStyle(m_percents[i], colour, 11, true);
    }
    m_chart->setData(chart);
}

QString ContractsPeriodReportWindow::periodText(int period) const
{
    return u"PERÍODO %1 - "_s.arg(period + 1) + dateShown(periodStart(period)) + u" A "_s
        + dateShown(periodEnd(period));
}

QString ContractsPeriodReportWindow::printTitle() const
{
    return u"ESTATÍSTICO - CONTRATOS POR PERÍODO"_s;
}

ReportLayout ContractsPeriodReportWindow::printLayout() const
{
    return contractsPeriodLayout();
}

bool ContractsPeriodReportWindow::fillPrint(ReportLayout& layout, const ResultSet& rows) const
{
    // The rows are not read here. The text comes from the value labels and m_figures, so listed
    // must have run first.
    Q_UNUSED(rows); // the figures were taken when the rows were listed
    layout.setText(kPeriodsLineElement,
        u"PERÍODOS DE APURAÇÃO - PERÍODO1: "_s + dateShown(periodStart(0)) + u" A "_s
            + dateShown(periodEnd(0)) + u" E DE "_s + dateShown(periodStart(1)) + u" A "_s
            + dateShown(periodEnd(1)));
    for (int period = 0; period < 2; ++period) {
        layout.setText(periodHeadingElement(period + 1),
            u"PERÍODO %1: "_s.arg(period + 1) + dateShown(periodStart(period)) + u" A "_s
                + dateShown(periodEnd(period)));
        for (int r = 0; r < 5; ++r)
            layout.setText(
                periodValueElement(period + 1, r), m_values[static_cast<size_t>(period)][r]->text());
    }
    for (int r = 0; r < 4; ++r) {
        const auto i = static_cast<size_t>(r);
        // The same comparison as in listed is computed again, so the printed colours and texts
        // match the screen.
        const PeriodComparison c = comparePeriods(m_figures[0].values[i], m_figures[1].values[i]);
        Element& difference = layout.element(differenceElement(r));
        difference.text = c.differenceText();
        difference.style.color = c.isDrop() ? c.colour() : QColor(Qt::black);
        Element& percent = layout.element(percentElement(r));
        percent.text = c.percentText();
        percent.style.color = c.colour();
    }
    // The printed chart is whatever the view currently holds, which is the chart set by the last
    // listing.
    layout.setChart(kPeriodsChartElement, m_chart->data());
    return true;
}

} // namespace zova
