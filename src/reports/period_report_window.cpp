#include "reports/period_report_window.h"

#include "reports/sql_text.h"
#include "ui/date_edit.h"

using namespace Qt::StringLiterals;

namespace zova {

void PeriodReportWindow::periodCondition(SqlText& sql, const QString& column) const
{
    sql.condition(QString(column + u" between ? and ?"_s), { m_from->date(), m_to->date() });
}

} // namespace zova
