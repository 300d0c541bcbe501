/*
 * Lists holders by status and city, optionally only those who used the plan. The constructor's
 * flag picks the title and adds the extra condition, and the used-plan window is this one built
 * with the flag set.
 */
#include "reports/holder_list_windows.h"

#include "layouts/holder_list_layout.h"
#include "reports/sql_text.h"
#include "ui/sizing.h"

#include <QComboBox>

using namespace Qt::StringLiterals;

namespace zova {

HoldersReportWindow::HoldersReportWindow(Session& session, QWidget* parent)
    : HoldersReportWindow(session, false, parent)
{
}

HoldersReportWindow::HoldersReportWindow(Session& session, bool usedPlanOnly, QWidget* parent)
    : HolderFilterReportWindow(session,
        usedPlanOnly ? u"RELATÓRIO DE TITULARES - UTILIZARAM O PLANO"_s : u"RELATÓRIO DE TITULARES"_s, parent)
    , m_usedPlanOnly(usedPlanOnly)
{
    // The empty first choice takes a picked status back to "every status".
    m_status = addFixedList(u"STATUS"_s, { QString(), u"ATIVO"_s, u"INATIVO"_s });
    m_status->setEditable(false); // picked, never typed
    // Starts on the empty entry, so a fresh window lists every status.
    m_status->setCurrentIndex(0);
    // Cities of holders of any status: the list serves inactive holders too.
    m_city = addListFilter(u"CIDADE"_s, everyHolderCity);
    setGridColumns({
        { u"id"_s, u"Cód."_s, CellFormat::integer(), std::nullopt, 60 },
        { u"titular"_s, u"Titular"_s, CellFormat::text(), std::nullopt, 280, {}, sample::name() },
        { u"cidade"_s, u"Cidade"_s, CellFormat::text(), std::nullopt, 160, {}, sample::city() },
        { .field = u"endereco"_s, .title = u"Endereço"_s, .width = 260, .stretch = true },
        { .field = u"status"_s, .title = u"Status"_s, .sample = u"INATIVO"_s },
    });
}

void HoldersReportWindow::composeQuery(SqlText& sql) const
{
    sql.add(u"select clientes.id, clientes.titular, clientes.endereco, clientes.numero, clientes.bairro, "
            u"clientes.cidade, clientes.uf, clientes.status from clientes");
    // Only the used-plan window adds this condition.
    if (m_usedPlanOnly)
        sql.condition(u"clientes.utilizou = ?", { u"SIM"_s });
    // An empty status or city adds no condition.
    if (const QString status = listValue(m_status); !status.isEmpty())
        sql.condition(u"clientes.status = ?", { status });
    cityCondition(sql);
    // Ordered by name only, so holders with equal names come in whatever order the server gives.
    sql.add(u" order by clientes.titular");
}

QString HoldersReportWindow::printTitle() const
{
    const QString prefix
        = m_usedPlanOnly ? u"RELATÓRIO DE TITULARES - UTILIZARAM PLANO"_s : u"RELATÓRIO DE TITULARES"_s;
    const QString status = listValue(m_status);
    const QString city = listValue(m_city);
    if (status.isEmpty() && city.isEmpty())
        return prefix + u" - GERAL"_s;
    return prefix + u" - STATUS: "_s + (status.isEmpty() ? u"TODOS"_s : status) + u" - CIDADE: "_s
        + (city.isEmpty() ? u"TODAS"_s : city);
}

ReportLayout HoldersReportWindow::printLayout() const
{
    return holderListLayout();
}

HoldersUsedPlanReportWindow::HoldersUsedPlanReportWindow(Session& session, QWidget* parent)
    : HoldersReportWindow(session, true, parent)
{
}

} // namespace zova
