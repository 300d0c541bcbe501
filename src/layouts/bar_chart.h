#pragma once

#include <QChartView>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <vector>

class QChart;
class QPainter;

namespace zova {

// One row of bars: a name for the legend and one value per category. Texts, when given, are what
// each bar shows above it (money already formatted, say); otherwise the value itself is shown.
struct BarSeries {
    QString name;
    std::vector<double> values;
    QStringList texts;
};

// A small plain bar chart: categories along the bottom, one bar per series in each, the value
// written on every bar, colours from the program's palette (navy, maroon, green, grey).
struct BarChart {
    QString title;
    QStringList categories;
    std::vector<BarSeries> series;

    // The text on one bar.
    QString barText(size_t series, int category) const;
};

// A new chart for the data, its text `pointSize` units high (the caller owns the chart).
QChart* buildBarChart(const BarChart& data, double pointSize = 9.0);

// Paints the chart into box (in the painter's units, `unitsPerPoint` of them to a printer's
// point) with whatever transform the painter has: the same drawing for preview, printer and PDF.
void paintBarChart(QPainter& painter, const QRectF& box, const BarChart& data, double unitsPerPoint);

// The chart on screen.
class BarChartView : public QChartView {
    Q_OBJECT

public:
    explicit BarChartView(QWidget* parent = nullptr);
    void setData(const BarChart& data);
    const BarChart& data() const { return m_data; }

private:
    BarChart m_data;
};

} // namespace zova
