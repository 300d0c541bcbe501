#pragma once

#include <QColor>
#include <QString>

namespace zova {

// How a figure of the second period compares with the first: the difference (second − first)
// and its share. The share is 0,0% when the second figure is 0 and 100,0% when the first is 0;
// otherwise a growth is measured against the first figure and a drop against the second, so no
// division by zero can happen. A drop shows in red, anything else in dark blue.
struct PeriodComparison {
    qint64 difference = 0;
    double percent = 0.0;

    bool isDrop() const { return difference < 0; }
    QString differenceText() const;
    QString percentText() const; // one decimal, comma, "%": "12,5%"
    QColor colour() const;
};

PeriodComparison comparePeriods(qint64 first, qint64 second);

// A count as the statistics print it: at least four digits, "0007", "-0003".
QString fourDigits(qint64 value);

} // namespace zova
