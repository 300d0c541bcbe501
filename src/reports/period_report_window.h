#pragma once

#include "reports/report_window.h"

class QComboBox;

namespace zova {

// A report over a period of dates whose rows can be narrowed to a city and a collector of the
// holders. Each window declares these filters in its own screen order and keeps them here.
class PeriodReportWindow : public ReportWindow {
    Q_OBJECT

public:
    DateEdit* fromDate() const { return m_from; }
    DateEdit* toDate() const { return m_to; }
    QComboBox* cityList() const { return m_city; }
    // Null where the report has no collector filter.
    QComboBox* collectorList() const { return m_collector; }

protected:
    using ReportWindow::ReportWindow;

    // "`column` between" the two dates.
    void periodCondition(SqlText& sql, const QString& column) const;
    // The holder's city and collector, when chosen.
    void holderConditions(SqlText& sql) const;
    // " - CIDADE: " and " - COBRADOR: " with the chosen ones, for titles.
    QString chosenCityAndCollector() const;

    DateEdit* m_from = nullptr;
    DateEdit* m_to = nullptr;
    QComboBox* m_city = nullptr;
    QComboBox* m_collector = nullptr;
};

} // namespace zova
