/*
 * Adds the optional city and collector filters shared by holder reports to a query and to report
 * titles; an empty list value adds nothing.
 */
#include "reports/holder_filter_report_window.h"

#include "reports/sql_text.h"

using namespace Qt::StringLiterals;

namespace zova {

void HolderFilterReportWindow::cityCondition(SqlText& sql) const
{
    if (const QString city = listValue(m_city); !city.isEmpty())
        sql.condition(u"clientes.cidade = ?", { city });
}

void HolderFilterReportWindow::holderConditions(SqlText& sql) const
{
    cityCondition(sql);
    // Reports without a collector filter leave m_collector null, so only the city counts.
    if (!m_collector)
        return;
    if (const QString collector = listValue(m_collector); !collector.isEmpty())
        sql.condition(u"clientes.cobrador = ?", { collector });
}

QString HolderFilterReportWindow::chosenCity() const
{
    const QString city = listValue(m_city);
    return city.isEmpty() ? QString() : u" - CIDADE: "_s + city;
}

QString HolderFilterReportWindow::chosenCityAndCollector() const
{
    QString text = chosenCity();
    if (!m_collector)
        return text;
    if (const QString collector = listValue(m_collector); !collector.isEmpty())
        text += u" - COBRADOR: "_s + collector;
    return text;
}

QString HolderFilterReportWindow::activeHoldersByName(const QString& table)
{
    // Both %1 take the same table, so boleto also names the boleto_cliente_parcela index.
    return QString(u" from clientes force index (clientes_status_titular) straight_join %1 force index "
                   u"(%1_cliente_parcela)"_s)
        .arg(table);
}

} // namespace zova
