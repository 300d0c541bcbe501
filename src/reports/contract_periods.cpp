/*
 * Compares a count from the second period with the same count from the first, and formats the
 * result for the statistics. The comparison gives a difference and a share. Counts are padded to
 * four digits, the share is written with one decimal in Brazilian form, and the colour is red or
 * navy depending on the sign.
 */
#include "reports/contract_periods.h"

#include "ui/colours.h"

#include <QLocale>

using namespace Qt::StringLiterals;

namespace zova {

QString fourDigits(qint64 value)
{
    // The magnitude is padded and the sign is put back in front. For example, -3 gives "0003" and
    // then "-0003". A value with five or more digits is left as it is.
    const QString digits = QString::number(value < 0 ? -value : value).rightJustified(4, u'0');
    return value < 0 ? u"-"_s + digits : digits;
}

PeriodComparison comparePeriods(qint64 first, qint64 second)
{
    PeriodComparison c;
    c.difference = second - first;
    if (second == 0)
        c.percent = 0.0;
    else if (first == 0)
        c.percent = 100.0;
    else if (c.difference >= 0)
        c.percent = static_cast<double>(c.difference) / static_cast<double>(first) * 100.0;
    else
        c.percent = static_cast<double>(c.difference) / static_cast<double>(second) * 100.0;
    return c;
}

QString PeriodComparison::differenceText() const
{
    return fourDigits(difference);
}

QString PeriodComparison::percentText() const
{
    return QLocale(QLocale::Portuguese, QLocale::Brazil).toString(percent, 'f', 1) + u"%"_s;
}

QColor PeriodComparison::colour() const
{
    return isDrop() ? kRed : kNavy;
}

} // namespace zova
