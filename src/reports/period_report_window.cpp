#include "reports/period_report_window.h"

#include "reports/sql_text.h"
#include "ui/date_edit.h"

using namespace Qt::StringLiterals;

namespace zova {

PeriodReportWindow::PeriodReportWindow(Session& session, const QString& title, QWidget* parent)
    : HolderFilterReportWindow(session, title, parent)
    , m_from(addDateFilter(u"DATA INICIAL"_s))
    , m_to(addDateFilter(u"DATA FINAL"_s))
{
}

QString PeriodReportWindow::activeHoldersByName(const QString& table)
{
    return QString(u" from clientes force index (clientes_status_titular) straight_join %1 force index "
                   u"(%1_cliente_parcela)"_s)
        .arg(table);
}

void PeriodReportWindow::periodCondition(SqlText& sql, const QString& column) const
{
    sql.condition(QString(column + u" between ? and ?"_s), { m_from->date(), m_to->date() });
}

} // namespace zova
