#include "layouts/bar_chart.h"

#include "ui/colours.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QGraphicsLayout>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QLocale>
#include <QPainter>
#include <QValueAxis>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace zova {
namespace {

constexpr QColor kPalette[] = { kNavy, kMaroon, kGreen, kGrey };
// Share of a category's room the bars take (Qt's default), and room left above the tallest bar
// for its value.
constexpr double kBarWidth = 0.5;
constexpr double kHeadroom = 1.18;

QFont chartFont(double pointSize, bool bold = false)
{
    QFont font(u"Arial"_s);
    // The chart is laid out in points, so a point is a pixel there.
    font.setPixelSize(std::max(1, qRound(pointSize)));
    font.setBold(bold);
    return font;
}

// The lowest and highest value, 0 always among them (bars grow from 0).
std::pair<double, double> valueRange(const BarChart& data)
{
    double low = 0;
    double high = 0;
    for (const BarSeries& s : data.series) {
        for (double v : s.values) {
            low = std::min(low, v);
            high = std::max(high, v);
        }
    }
    return { low, high };
}

// The values written over the bars, kept in place whenever the plot area moves.
void attachValueTexts(QChart* chart, QBarSeries* bars, const BarChart& data, double pointSize)
{
    std::vector<QGraphicsSimpleTextItem*> items;
    const size_t seriesCount = data.series.size();
    for (size_t s = 0; s < seriesCount; ++s) {
        for (int c = 0; c < data.categories.size(); ++c) {
            auto* item = new QGraphicsSimpleTextItem(data.barText(s, c), chart);
            item->setFont(chartFont(pointSize * 0.9, true));
            item->setBrush(QColor(40, 40, 40));
            item->setZValue(100);
            items.push_back(item);
        }
    }
    const auto place = [chart, bars, data, items, seriesCount](const QRectF&) {
        size_t i = 0;
        for (size_t s = 0; s < seriesCount; ++s) {
            for (int c = 0; c < data.categories.size(); ++c, ++i) {
                const BarSeries& series = data.series[s];
                const double value = c < static_cast<int>(series.values.size()) ? series.values[c] : 0.0;
                const double slot = kBarWidth / static_cast<double>(seriesCount);
                const double x = c - kBarWidth / 2 + slot * (static_cast<double>(s) + 0.5);
                const QPointF top = chart->mapToPosition(QPointF(x, value), bars);
                QGraphicsSimpleTextItem* item = items[i];
                const QRectF r = item->boundingRect();
                // Above a bar growing up, below one growing down.
                item->setPos(top.x() - r.width() / 2, value < 0 ? top.y() + 1 : top.y() - r.height() - 1);
            }
        }
    };
    QObject::connect(chart, &QChart::plotAreaChanged, chart, place);
}

} // namespace

QString BarChart::barText(size_t s, int category) const
{
    if (s >= series.size())
        return {};
    const BarSeries& row = series[s];
    if (category < row.texts.size())
        return row.texts[category];
    const double value = category < static_cast<int>(row.values.size()) ? row.values[category] : 0.0;
    return QLocale(QLocale::Portuguese, QLocale::Brazil).toString(value, 'f', value == qRound(value) ? 0 : 2);
}

QChart* buildBarChart(const BarChart& data, double pointSize)
{
    auto* chart = new QChart;
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->setBackgroundRoundness(0);
    chart->setMargins(QMargins(2, 2, 2, 2));
    chart->layout()->setContentsMargins(0, 0, 0, 0);
    chart->setTitle(data.title);
    chart->setTitleFont(chartFont(pointSize * 1.1, true));
    chart->setTitleBrush(kMaroon);

    auto* bars = new QBarSeries;
    bars->setBarWidth(kBarWidth);
    for (size_t s = 0; s < data.series.size(); ++s) {
        const BarSeries& series = data.series[s];
        auto* set = new QBarSet(series.name);
        for (int c = 0; c < data.categories.size(); ++c)
            *set << (c < static_cast<int>(series.values.size()) ? series.values[c] : 0.0);
        const QColor colour = kPalette[s % std::size(kPalette)];
        set->setColor(colour);
        set->setBorderColor(colour);
        bars->append(set);
    }
    chart->addSeries(bars);

    auto* categories = new QBarCategoryAxis;
    categories->append(data.categories);
    categories->setLabelsFont(chartFont(pointSize));
    categories->setGridLineVisible(false);
    chart->addAxis(categories, Qt::AlignBottom);
    bars->attachAxis(categories);

    // The values are on the bars: the value axis only sets the scale.
    auto* values = new QValueAxis;
    const auto [low, high] = valueRange(data);
    values->setRange(low * kHeadroom, std::max(1.0, high * kHeadroom));
    values->setVisible(false);
    chart->addAxis(values, Qt::AlignLeft);
    bars->attachAxis(values);

    chart->legend()->setVisible(data.series.size() > 1);
    chart->legend()->setAlignment(Qt::AlignBottom);
    chart->legend()->setFont(chartFont(pointSize));
    attachValueTexts(chart, bars, data, pointSize);
    return chart;
}

void paintBarChart(QPainter& painter, const QRectF& box, const BarChart& data, double unitsPerPoint)
{
    if (box.isEmpty() || unitsPerPoint <= 0)
        return;
    QGraphicsScene scene;
    QChart* chart = buildBarChart(data);
    scene.addItem(chart);
    const QRectF points(0, 0, box.width() / unitsPerPoint, box.height() / unitsPerPoint);
    chart->setGeometry(points);
    chart->layout()->activate();
    scene.setSceneRect(points);
    scene.render(&painter, box, points, Qt::IgnoreAspectRatio);
}

BarChartView::BarChartView(QWidget* parent)
    : QChartView(parent)
{
    setRenderHint(QPainter::Antialiasing);
    setData({});
}

void BarChartView::setData(const BarChart& data)
{
    m_data = data;
    QChart* previous = chart();
    // Points to the screen's pixels, as the rest of the window's text.
    setChart(buildBarChart(m_data, 9.0 * logicalDpiY() / 72.0)); // the view lets go of the previous one
    delete previous;
}

} // namespace zova
