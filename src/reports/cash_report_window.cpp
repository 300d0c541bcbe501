#include "reports/cash_report_window.h"

#include "layouts/cash_report_layout.h"
#include "reports/sql_text.h"
#include "ui/date_edit.h"
#include "ui/session.h"
#include "ui/sizing.h"

#include <QComboBox>
#include <QSignalBlocker>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace zova {

namespace {
const QString kTodos = u"TODOS"_s;
}

CashReportWindow::CashReportWindow(Session& session, QWidget* parent)
    : ReportWindow(session, u"RELATÓRIO DE CAIXA"_s, parent)
{
    m_start = addDateFilter(u"DATA INICIAL"_s);
    m_end = addDateFilter(u"DATA FINAL"_s);
    m_collector = addFixedList(u"COBRADOR"_s, {});
    m_collector->setMinimumWidth(220);
    setGridColumns({
        { u"cod_titular"_s, u"Cód."_s, CellFormat::integer(), std::nullopt, 56 },
        { u"titular"_s, u"Titular"_s, CellFormat::text(), std::nullopt, 230, {}, sample::name() },
        { u"parcela"_s, u"Parcela"_s, CellFormat::integer(), std::nullopt, 56 },
        { u"cobrador"_s, u"Cobrador/Vendedor"_s, CellFormat::text(), std::nullopt, 150, {}, sample::name() },
        { u"valor"_s, u"Valor Pago"_s, CellFormat::currency(MoneyFormat::Plain), std::nullopt, 90 },
        { u"vencimento"_s, u"Vencimento"_s, CellFormat::date(), std::nullopt, 84 },
        { u"pagamento"_s, u"Pagamento"_s, CellFormat::date(), std::nullopt, 84 },
        { u"moeda"_s, u"Moeda"_s },
    });
    setMoneyTotal(u"TOTAL RECEBIDO"_s, u"valor"_s);
    m_start->setFocus();
}

void CashReportWindow::fillCollectors()
{
    ResultSet rows;
    try {
        rows = session().db().query(
            u"select distinct clientes.cobrador from clientes where clientes.status = ? order by clientes.cobrador asc"_s,
            { u"ATIVO"_s });
    } catch (const DbError&) {
        return; // runs on activation; the query reports a failing server
    }
    const QString kept = m_collector->currentText();
    const QSignalBlocker block(m_collector);
    m_collector->clear();
    for (int r = 0; r < rows.rowCount(); ++r) {
        const QString name = rows.text(r, 0).trimmed();
        if (!name.isEmpty() && m_collector->findText(name) < 0)
            m_collector->addItem(name);
    }
    m_collector->addItem(kTodos);
    if (m_filled) {
        // Back from the preview: the operator's choice stays.
        m_collector->setCurrentIndex(m_collector->findText(kept));
        if (m_collector->currentIndex() < 0)
            m_collector->setEditText(kept);
        return;
    }
    m_filled = true;
    // The entry at the number of names read less one, blank ones counted: the last collector
    // when no active holder lacks one, "TODOS" when one does; nothing chosen without holders.
    m_collector->setCurrentIndex(std::min(rows.rowCount() - 1, m_collector->count() - 1));
}

void CashReportWindow::FormActivate()
{
    ReportWindow::FormActivate();
    fillCollectors();
}

bool CashReportWindow::prepareQuery()
{
    if (!m_collector->currentText().trimmed().isEmpty())
        return true;
    session().dialogs().warning(u"Atenção"_s, u"Selecione o Cobrador ou a opção TODOS."_s);
    m_collector->setFocus();
    return false;
}

void CashReportWindow::composeQuery(SqlText& sql) const
{
    // Read in the listing's order from the key by payment date (newest first), name and number,
    // so the first rows leave the server at once; entries alike in all three keep their order of
    // entry.
    sql.add(u"select cod_titular, titular, parcela, cobrador, valor, vencimento, pagamento, moeda from caixa "
            u"force index (caixa_pagamento_titular) where pagamento between ? and ?",
        { m_start->date(), m_end->date() });
    if (const QString collector = m_collector->currentText().trimmed(); collector != kTodos)
        sql.add(u" and cobrador = ?", { collector });
    sql.add(u" order by pagamento desc, titular asc, parcela asc, id asc");
}

QString CashReportWindow::printTitle() const
{
    return u"RELATÓRIO DE CAIXA: "_s + dateShown(m_start) + u" A "_s + dateShown(m_end) + u" - COBRADOR: "_s
        + m_collector->currentText().trimmed();
}

ReportLayout CashReportWindow::printLayout() const
{
    return cashReportLayout();
}

} // namespace zova
