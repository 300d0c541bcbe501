#include "reports/period_report_window.h"

#include "reports/sql_text.h"
#include "ui/date_edit.h"

using namespace Qt::StringLiterals;

namespace zova {

void PeriodReportWindow::periodCondition(SqlText& sql, const QString& column) const
{
    sql.condition(QString(column + u" between ? and ?"_s), { m_from->date(), m_to->date() });
}

void PeriodReportWindow::holderConditions(SqlText& sql) const
{
    if (const QString city = listValue(m_city); !city.isEmpty())
        sql.condition(u"clientes.cidade = ?", { city });
    if (!m_collector)
        return;
    if (const QString collector = listValue(m_collector); !collector.isEmpty())
        sql.condition(u"clientes.cobrador = ?", { collector });
}

QString PeriodReportWindow::chosenCityAndCollector() const
{
    QString text;
    if (const QString city = listValue(m_city); !city.isEmpty())
        text += u" - CIDADE: "_s + city;
    if (!m_collector)
        return text;
    if (const QString collector = listValue(m_collector); !collector.isEmpty())
        text += u" - COBRADOR: "_s + collector;
    return text;
}

} // namespace zova
