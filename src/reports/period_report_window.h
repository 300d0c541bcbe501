#pragma once

#include "reports/holder_filter_report_window.h"

namespace zova {

// A report over a period of dates whose rows can be narrowed to a city and a collector of the
// holders. Each window declares these filters in its own screen order and keeps them here.
class PeriodReportWindow : public HolderFilterReportWindow {
    Q_OBJECT

public:
    DateEdit* fromDate() const { return m_from; }
    DateEdit* toDate() const { return m_to; }

protected:
    // "DATA INICIAL" and "DATA FINAL" come first among the filters.
    PeriodReportWindow(Session& session, const QString& title, QWidget* parent);

    // "`column` between" the two dates.
    void periodCondition(SqlText& sql, const QString& column) const;

    DateEdit* m_from;
    DateEdit* m_to;
};

} // namespace zova
