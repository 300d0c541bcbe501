/*
 * Adds a period, a pair of date filters, to the holder-filter report window, plus helpers that
 * write SQL for period listings. The constructor registers "DATA INICIAL" and then "DATA FINAL"
 * through addDateFilter, so they take the first filter columns and get the base window's Enter,
 * tab and date checks. periodCondition reads both edits each time a statement is composed.
 * fromActiveHoldersOpenByName is static and only appends to the given SqlText.
 */
#include "reports/period_report_window.h"

#include "reports/sql_text.h"
#include "ui/date_edit.h"

using namespace Qt::StringLiterals;

namespace zova {

// Members initialise in declaration order, m_from before m_to, which fixes the left-to-right order
// of the two date filters.
PeriodReportWindow::PeriodReportWindow(Session& session, const QString& title, QWidget* parent)
    : HolderFilterReportWindow(session, title, parent)
    , m_from(addDateFilter(u"DATA INICIAL"_s))
    , m_to(addDateFilter(u"DATA FINAL"_s))
{
}

void PeriodReportWindow::fromActiveHoldersOpenByName(
    SqlText& sql, const QString& table, const SqlValue& status)
{
    // The index hints and straight_join pin both the join order and the index each table is read
    // through. clientes is read twice: first as by_name for name order, then again by primary key
    // for the rest of the row.
    sql.add(
        QString(u" from clientes by_name force index (clientes_status_titular) straight_join %1 force index "
                u"(%1_cliente_status) straight_join clientes force index (primary)"_s)
            .arg(table));
    sql.condition(u"by_name.status = ?", { u"ATIVO"_s });
    // `table` goes into the text itself, while the status and the "ATIVO" values are bound to the
    // ? placeholders.
    sql.condition(QString(table + u".id_cliente = by_name.id"_s));
    sql.condition(QString(table + u".status_parcela_boleto = ?"_s), { status });
    sql.condition(u"clientes.id = by_name.id");
    sql.condition(u"clientes.status = ?", { u"ATIVO"_s });
}

void PeriodReportWindow::periodCondition(SqlText& sql, const QString& column) const
{
    // between includes both ends, so both chosen days are in the period. A start date later than
    // the end date matches no rows.
    sql.condition(QString(column + u" between ? and ?"_s), { m_from->date(), m_to->date() });
}

} // namespace zova
