#include "reports/overdue_windows.h"

#include "layouts/overdue_layouts.h"
#include "reports/sql_text.h"
#include "ui/date_edit.h"
#include "ui/field_helpers.h"
#include "ui/session.h"
#include "ui/sizing.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>

using namespace Qt::StringLiterals;

namespace zova {
namespace {

QString overdueTitle(OverdueReportWindow::Kind kind)
{
    switch (kind) {
    case OverdueReportWindow::Kind::UsedPlan:
        return u"ATRASADOS - UTILIZARAM PLANO"_s;
    case OverdueReportWindow::Kind::PendingBooklets:
        return u"ATRASADOS - CARNÊS PENDENTES"_s;
    case OverdueReportWindow::Kind::CurrentBooklet:
        break;
    }
    return u"ATRASADOS"_s;
}

std::vector<GridColumn> installmentColumns(bool withCode)
{
    std::vector<GridColumn> columns;
    if (withCode)
        columns.push_back({ u"id"_s, u"Cód."_s, CellFormat::integer(), std::nullopt, 60 });
    const std::vector<GridColumn> rest = {
        { u"titular"_s, u"Titular"_s, CellFormat::text(), std::nullopt, 250, {}, sample::name() },
        { u"cidade"_s, u"Cidade"_s, CellFormat::text(), std::nullopt, 140, {}, sample::city() },
        { u"parcela_boleto"_s, u"Parcela"_s, CellFormat::integer(2), std::nullopt, 60 },
        { u"valor_parcela_boleto"_s, u"Valor"_s, CellFormat::currency(MoneyFormat::Plain), std::nullopt, 90 },
        { u"vencimento_parcela_boleto"_s, u"Vencimento"_s, CellFormat::date(), std::nullopt, 90 },
        { u"cobrador"_s, u"Cobrador"_s, CellFormat::text(), std::nullopt, 150, {}, sample::name() },
    };
    columns.insert(columns.end(), rest.begin(), rest.end());
    return columns;
}

std::vector<GridColumn> holderTotalColumns()
{
    return {
        { u"id"_s, u"Cód."_s, CellFormat::integer(), std::nullopt, 60 },
        { u"titular"_s, u"Titular"_s, CellFormat::text(), std::nullopt, 300, {}, sample::name() },
        { u"cidade"_s, u"Cidade"_s, CellFormat::text(), std::nullopt, 180, {}, sample::city() },
        { u"valor"_s, u"Valor Total"_s, CellFormat::currency(MoneyFormat::Plain), std::nullopt, 110 },
        { u"total"_s, u"Parcelas Atrasadas"_s, CellFormat::integer(), std::nullopt, 130 },
    };
}

// The open installments of the current booklets due by today and in the period, of active holders
// read in name order (the totals and counts per holder).
void overdueByHolder(SqlText& sql, const QDate& today, const QDate& from, const QDate& to)
{
    PeriodReportWindow::fromActiveHoldersOpenByName(sql, u"boleto"_s, u"PENDENTE"_s);
    sql.condition(u"boleto.vencimento_parcela_boleto <= ?", { today });
    sql.condition(u"boleto.vencimento_parcela_boleto between ? and ?", { from, to });
}

QString period(const QString& prefix, const QString& from, const QString& to)
{
    return prefix + from + u" A "_s + to;
}

} // namespace

OverdueReportWindow::OverdueReportWindow(Session& session, Kind kind, QWidget* parent)
    : PeriodReportWindow(session, overdueTitle(kind), parent)
    , m_kind(kind)
{
    m_city = addListFilter(u"CIDADE"_s, activeHolderCities);
    m_collector = addListFilter(u"COBRADOR"_s, activeHolderCollectors);
    setGridColumns(installmentColumns(kind != Kind::UsedPlan));
    setMoneyTotal(u"TOTAL A RECEBER"_s, u"valor_parcela_boleto"_s);
}

QString OverdueReportWindow::table() const
{
    return m_kind == Kind::PendingBooklets ? u"boleto_atrasado"_s : u"boleto"_s;
}

bool OverdueReportWindow::prepareQuery()
{
    // "Not paid" becomes the list of the other statuses the table holds (a glance at its status
    // key), so the statement reads only the open installments through that key instead of
    // every installment of every holder. The same rows: both compare in the same collation.
    try {
        const ResultSet rows = session().db().query(QString(u"select distinct status_parcela_boleto from "_s
                                                        + table() + u" where status_parcela_boleto <> ?"_s),
            { u"PAGO"_s });
        m_openStatuses.clear();
        for (int r = 0; r < rows.rowCount(); ++r)
            m_openStatuses.emplace_back(rows.text(r, 0));
        return true;
    } catch (const DbError& e) {
        session().dialogs().error(u"Erro"_s, e.message());
        return false;
    }
}

void OverdueReportWindow::composeQuery(SqlText& sql) const
{
    const QString t = table();
    sql.add(QString(
        u"select clientes.id, clientes.contrato, clientes.titular, clientes.endereco, clientes.numero, "
        u"clientes.bairro, clientes.cidade, clientes.codrota, clientes.telefone, clientes.celular, "
        u"clientes.cobrador, %1.parcela_boleto, %1.valor_parcela_boleto, %1.vencimento_parcela_boleto"_s)
                .arg(t));
    // Read in the listing's order, so the first rows leave the server at once. Not for the few
    // holders who used the plan (reading every active holder's name to find them took four times
    // longer than the sort), nor when the table holds more than one open status (an older
    // installation's words): a holder's installments would then come by status first.
    const bool inOrder = m_kind != Kind::UsedPlan && m_openStatuses.size() == 1;
    if (inOrder) {
        fromActiveHoldersOpenByName(sql, t, m_openStatuses.front());
    } else {
        sql.add(QString(u" from clientes, "_s + t));
        sql.condition(QString(t + u".id_cliente = clientes.id"_s));
        sql.condition(u"clientes.status = ?", { u"ATIVO"_s });
        sql.conditionIn(t + u".status_parcela_boleto"_s, m_openStatuses);
    }
    if (m_kind == Kind::UsedPlan)
        sql.condition(u"clientes.utilizou = ?", { u"SIM"_s });
    sql.condition(QString(t + u".vencimento_parcela_boleto <= ?"_s), { session().clock().today() });
    periodCondition(sql, t + u".vencimento_parcela_boleto"_s);
    holderConditions(sql);
    // Holders of the same name stay apart, each with its own block; within a holder the
    // installments come in number order (the key's order when read in order).
    if (inOrder)
        sql.add(u" order by by_name.titular, by_name.id");
    else
        sql.add(QString(u" order by clientes.titular, clientes.id, "_s + t + u".parcela_boleto"_s));
}

QString OverdueReportWindow::printTitle() const
{
    QString prefix = u"RELATÓRIO DE ATRASADOS: "_s;
    if (m_kind == Kind::UsedPlan)
        prefix = u"RELATÓRIO DE ATRASADOS - UTILIZARAM PLANO: "_s;
    else if (m_kind == Kind::PendingBooklets)
        prefix = u"RELATÓRIO DE ATRASADOS - CARNÊS PENDENTES: "_s;
    return period(prefix, dateShown(m_from), dateShown(m_to)) + chosenCityAndCollector();
}

ReportLayout OverdueReportWindow::printLayout() const
{
    return installmentsByHolderLayout();
}

OverdueTotalsReportWindow::OverdueTotalsReportWindow(Session& session, QWidget* parent)
    : PeriodReportWindow(session, u"TOTAL PARCELAS ATRASADAS POR PERÍODO"_s, parent)
{
    m_city = addListFilter(u"CIDADE"_s, activeHolderCities, u"TODAS"_s);
    setGridColumns(holderTotalColumns());
    setMoneyTotal(u"TOTAL A RECEBER"_s, u"valor"_s);
}

void OverdueTotalsReportWindow::composeQuery(SqlText& sql) const
{
    sql.add(u"select clientes.id, clientes.titular, clientes.status, clientes.cidade, "
            u"sum(boleto.valor_parcela_boleto) as valor, count(*) as total");
    overdueByHolder(sql, session().clock().today(), m_from->date(), m_to->date());
    holderConditions(sql);
    // By holder, not by name: two holders of the same name keep their own line.
    sql.add(u" group by by_name.titular, by_name.id order by by_name.titular, by_name.id");
}

QString OverdueTotalsReportWindow::printTitle() const
{
    return period(u"RELATÓRIO DE TOTAL DE PARCELAS ATRASADAS: "_s, dateShown(m_from), dateShown(m_to))
        + u" - CIDADE: "_s + m_city->currentText();
}

ReportLayout OverdueTotalsReportWindow::printLayout() const
{
    return overdueTotalsLayout();
}

OverdueCountReportWindow::OverdueCountReportWindow(Session& session, QWidget* parent)
    : PeriodReportWindow(session, u"NÚMERO DE PARCELAS ATRASADAS POR PERÍODO"_s, parent)
{
    m_city = addListFilter(u"CIDADE"_s, activeHolderCities, u"TODAS"_s);
    m_number = new QLineEdit(m_city->parentWidget());
    m_number->setMaxLength(3);
    m_number->setFixedWidth(70);
    m_number->installEventFilter(this);
    addFilterWidget(u"Nº ATRASADAS"_s, m_number);
    setGridColumns(holderTotalColumns());
    setMoneyTotal(u"TOTAL A RECEBER"_s, u"valor"_s);
}

bool OverdueCountReportWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_number && event->type() == QEvent::KeyPress
        && !isNumericSearchKey(static_cast<QKeyEvent*>(event))) {
        session().dialogs().warning(u"Atenção"_s, u"Insira somente valores numéricos!"_s);
        return true;
    }
    if (watched == m_number && event->type() == QEvent::MouseButtonPress) {
        // A click starts the number afresh.
        m_number->clear();
        m_number->setFocus();
    }
    return PeriodReportWindow::eventFilter(watched, event);
}

void OverdueCountReportWindow::composeQuery(SqlText& sql) const
{
    // Straight from the installments, in the listing's order: the per-holder figures used to go
    // through a scratch table first, so nothing showed before the whole office was counted.
    sql.add(u"select clientes.id, clientes.titular, clientes.status as situacao, "
            u"concat(coalesce(clientes.cidade, ''), '/', coalesce(clientes.uf, '')) as cidade, "
            u"sum(boleto.valor_parcela_boleto) as valor, count(*) as total");
    overdueByHolder(sql, session().clock().today(), m_from->date(), m_to->date());
    holderConditions(sql);
    // By holder, not by name: two holders of the same name keep their own figures.
    sql.add(u" group by by_name.titular, by_name.id having count(*) = ? order by by_name.titular, by_name.id",
        { m_number->text().trimmed() });
}

QString OverdueCountReportWindow::printTitle() const
{
    return period(u"RELATÓRIO DE NÚMERO DE PARCELAS ATRASADAS: "_s, dateShown(m_from), dateShown(m_to))
        + u" - CIDADE: "_s + m_city->currentText();
}

ReportLayout OverdueCountReportWindow::printLayout() const
{
    return overdueTotalsLayout();
}

} // namespace zova
