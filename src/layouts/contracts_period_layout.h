#pragma once

#include "layouts/layout_definition.h"

namespace zova {

// Names of the labels the calling window fills in the statistics of two periods.
inline constexpr QStringView kPeriodsLineElement = u"periodsLine";
inline constexpr QStringView kPeriodsChartElement = u"periodsChart";
// "PERÍODO 1: ..." / "PERÍODO 2: ..." heading of each period (1 or 2).
QString periodHeadingElement(int period);
// The figure of row 0..4 (active, inactive, balance, used the plan, total) of a period.
QString periodValueElement(int period, int row);
// Difference and percentage of row 0..3 in the comparison.
QString differenceElement(int row);
QString percentElement(int row);

// The row captions, in order: "CADASTROS ATIVOS" ... "TOTAL DE CLIENTES".
QStringList periodRowCaptions();

// "ESTATÍSTICO - CONTRATOS POR PERÍODO", portrait: the periods line, the figures of both periods
// side by side with the comparison, and their bar chart below.
ReportLayout contractsPeriodLayout();

} // namespace zova
