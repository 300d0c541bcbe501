/*
 * Two period report windows over the paid installments of active holders. Each reads either the
 * current booklet table or the closed one, chosen at construction. Each constructor adds its
 * filters and grid columns. composeQuery builds the listing from the shared period and holder
 * conditions, and printTitle names the chosen filters. The paid-installments print also runs a
 * second query that sums the period's receipts per payment form. Every payment-form match goes
 * through storedForms, so cash finds both of its stored words.
 */
#include "reports/paid_windows.h"

#include "layouts/overdue_layouts.h"
#include "layouts/paid_layouts.h"
#include "reports/sql_text.h"
#include "ui/date_edit.h"
#include "ui/session.h"
#include "ui/sizing.h"

#include <QComboBox>

using namespace Qt::StringLiterals;

namespace zova {
namespace {

// An empty list value means nothing was chosen, and the title shows the given word for all
// instead.
QString orAll(const QString& value, const QString& all)
{
    return value.isEmpty() ? all : value;
}

// The stored words a payment form of the lists stands for: the counter's receive window stores
// cash as "DINHEIRO", which the lists (like the pending receipts) call "À VISTA".
std::vector<SqlValue> storedForms(const QString& form)
{
    // Only this form maps to two stored words: "À VISTA" gives ["À VISTA", "DINHEIRO"], and any
    // other form gives just itself.
    if (form == u"À VISTA"_s)
        return { form, u"DINHEIRO"_s };
    return { form };
}

// The period's receipts of active holders by payment form, in paymentForms() order; the other
// filters do not apply. One statement for the seven forms.
std::vector<Money> paymentBreakdown(
    Connection& conn, const QString& table, const QDate& from, const QDate& to)
{
    // One sum column is built per form in this order, so result column i is the amount of
    // forms[i].
    const QStringList& forms = paymentForms();
    QString sums;
    // Each sum is composed with its own words, so the outer statement binds only its four shared
    // values.
    for (int i = 0; i < forms.size(); ++i) {
        const std::vector<SqlValue> words = storedForms(forms[i]);
        QString marks;
        // One placeholder per stored word: "?, ?" for cash, "?" for the others.
        for (size_t w = 0; w < words.size(); ++w)
            marks += w ? u", ?"_s : u"?"_s;
        sums += (i ? u", "_s : QString())
            + conn.compose(
                QString(u"sum(case when %1.f_pagamento in (%2) then %1.valor_parcela_boleto end)"_s)
                    .arg(table, marks),
                words);
    }
    // Only holder status, paid status and payment date filter here. The window's collector, city
    // and form choices do not, so these amounts may differ from the listed total.
    const ResultSet rows = conn.query(
        QString(u"select "_s + sums + u" from clientes, "_s + table + u" where "_s + table
            + u".id_cliente = clientes.id and clientes.status = ? and "_s + table
            + u".status_parcela_boleto = ? and " + table + u".pgto_parcela_boleto between ? and ?"_s),
        { u"ATIVO"_s, u"PAGO"_s, from, to });
    std::vector<Money> amounts;
    // An aggregate select without group by returns a single row. The empty check still yields zero
    // amounts if no row comes back.
    for (int i = 0; i < forms.size(); ++i)
        amounts.push_back(rows.isEmpty() ? Money() : rows.money(0, i));
    return amounts;
}

} // namespace

PaidInstallmentsReportWindow::PaidInstallmentsReportWindow(
    Session& session, bool closedBooklets, QWidget* parent)
    : PeriodReportWindow(session, u"RELATÓRIO DE PARCELAS BAIXADAS"_s, parent)
    , m_closed(closedBooklets)
{
    m_collector = addListFilter(u"COBRADOR"_s, activeHolderCollectors);
    m_city = addListFilter(u"CIDADE"_s, activeHolderCities);
    // The same paymentForms() list that paymentBreakdown walks for the print.
    m_payment = addFixedList(u"MOEDA"_s, paymentForms());
    setGridColumns({
        { u"id"_s, u"Cód."_s, CellFormat::integer(), std::nullopt, 55 },
        { u"titular"_s, u"Titular"_s, CellFormat::text(), std::nullopt, 230, {}, sample::name() },
        { u"cidade"_s, u"Cidade"_s, CellFormat::text(), std::nullopt, 120, {}, sample::city() },
        { u"parcela_boleto"_s, u"Parcela"_s, CellFormat::integer(2), std::nullopt, 55 },
        { u"valor_parcela_boleto"_s, u"Valor"_s, CellFormat::currency(MoneyFormat::Plain), std::nullopt, 85 },
        { u"vencimento_parcela_boleto"_s, u"Vencimento"_s, CellFormat::date(), std::nullopt, 85 },
        { u"pgto_parcela_boleto"_s, u"Pagamento"_s, CellFormat::date(), std::nullopt, 85 },
        { u"f_pagamento"_s, u"Moeda"_s, CellFormat::text(), std::nullopt, 120 },
    });
}

QString PaidInstallmentsReportWindow::table() const
{
    // The flag fixed at construction picks one table for both the listing and the print breakdown.
    return m_closed ? u"boleto_fechado"_s : u"boleto"_s;
}

void PaidInstallmentsReportWindow::composeQuery(SqlText& sql) const
{
    const QString t = table();
    sql.add(QString(
        u"select clientes.id, clientes.titular, clientes.cidade, clientes.uf, %1.parcela_boleto, "
        u"%1.valor_parcela_boleto, %1.vencimento_parcela_boleto, %1.pgto_parcela_boleto, %1.f_pagamento"_s)
                .arg(t));
    sql.add(activeHoldersByName(t));
    sql.condition(QString(t + u".id_cliente = clientes.id"_s));
    sql.condition(u"clientes.status = ?", { u"ATIVO"_s });
    sql.condition(QString(t + u".status_parcela_boleto = ?"_s), { u"PAGO"_s });
    // Here the period applies to the payment date, not the due date.
    periodCondition(sql, t + u".pgto_parcela_boleto"_s);
    holderConditions(sql);
    // An empty choice adds no form condition. A chosen cash form matches both of its stored words.
    if (const QString form = listValue(m_payment); !form.isEmpty())
        sql.conditionIn(t + u".f_pagamento"_s, storedForms(form));
    // Ordering by id after name keeps two holders of the same name in separate blocks.
    sql.add(u" order by clientes.titular, clientes.id");
}

QString PaidInstallmentsReportWindow::printTitle() const
{
    const QString prefix = m_closed ? u"RELATÓRIO DE PARCELAS BAIXADAS - HISTÓRICO DE CARNÊS"_s
                                    : u"RELATÓRIO DE PARCELAS BAIXADAS"_s;
    const QString periodText = u" - PERÍODO: "_s + dateShown(m_from) + u" A "_s + dateShown(m_to);
    const QString collector = listValue(m_collector);
    const QString city = listValue(m_city);
    const QString form = listValue(m_payment);
    if (collector.isEmpty() && city.isEmpty() && form.isEmpty())
        return prefix + u" - GERAL"_s + periodText;
    return prefix + u" - COBRADOR: "_s + orAll(collector, u"TODOS"_s) + u" - CIDADE: "_s
        + orAll(city, u"TODAS"_s) + u" - MOEDA: "_s + orAll(form, u"TODAS"_s) + periodText;
}

ReportLayout PaidInstallmentsReportWindow::printLayout() const
{
    return paidInstallmentsLayout();
}

bool PaidInstallmentsReportWindow::fillPrint(ReportLayout& layout, const ResultSet& rows) const
{
    std::vector<Money> amounts;
    try {
        // The breakdown is a separate query run at print time. On a database error it shows the
        // message and returns false before any field is set.
        amounts = paymentBreakdown(session().db(), table(), m_from->date(), m_to->date());
    } catch (const DbError& e) {
        session().dialogs().error(u"Erro"_s, e.message());
        return false;
    }
    // Fields are named moeda0, moeda1 and so on, one per form in paymentForms() order.
    for (size_t i = 0; i < amounts.size(); ++i)
        layout.setText(QString(u"moeda"_s + QString::number(i)), amounts[i].format(MoneyFormat::Spaced));
    Money total;
    // This total sums the listed rows, so unlike the breakdown it reflects the collector, city and
    // form filters.
    const int column = rows.columnIndex(u"valor_parcela_boleto");
    for (int row = 0; row < rows.rowCount(); ++row)
        total += rows.money(row, column);
    layout.setText(u"total", total.format(MoneyFormat::Spaced));
    return true;
}

UpToDateReportWindow::UpToDateReportWindow(Session& session, bool closedBooklets, QWidget* parent)
    : PeriodReportWindow(
        session, closedBooklets ? u"ADIMPLENTES - HISTÓRICO DE CARNÊS"_s : u"ADIMPLENTES"_s, parent)
    , m_closed(closedBooklets)
{
    m_city = addListFilter(u"CIDADE"_s, activeHolderCities);
    // Closed booklets get no form filter and no Moeda column, and m_payment stays null.
    // composeQuery and printTitle check for that null.
    if (!closedBooklets) {
        QStringList forms = paymentForms();
        // Cheque is left out of this window's choices, though the paid listing offers it.
        forms.removeAll(u"CHEQUE"_s);
        m_payment = addFixedList(u"MOEDA"_s, forms);
    }
    m_collector = addListFilter(u"COBRADOR"_s, activeHolderCollectors);
    std::vector<GridColumn> columns = {
        { u"titular"_s, u"Titular"_s, CellFormat::text(), std::nullopt, 240, {}, sample::name() },
        { u"cidade"_s, u"Cidade"_s, CellFormat::text(), std::nullopt, 130, {}, sample::city() },
        { u"parcela_boleto"_s, u"Parcela"_s, CellFormat::integer(2), std::nullopt, 60 },
        { u"valor_parcela_boleto"_s, u"Valor"_s, CellFormat::currency(MoneyFormat::Plain), std::nullopt, 90 },
        { u"vencimento_parcela_boleto"_s, u"Vencimento"_s, CellFormat::date(), std::nullopt, 90 },
    };
    if (!closedBooklets)
        columns.push_back({ u"f_pagamento"_s, u"Moeda"_s, CellFormat::text(), std::nullopt, 120 });
    columns.push_back(
        { u"cobrador"_s, u"Cobrador"_s, CellFormat::text(), std::nullopt, 140, {}, sample::name() });
    setGridColumns(std::move(columns));
    setMoneyTotal(u"TOTAL RECEBIDO"_s, u"valor_parcela_boleto"_s);
}

void UpToDateReportWindow::composeQuery(SqlText& sql) const
{
    const QString t = m_closed ? u"boleto_fechado"_s : u"boleto"_s;
    sql.add(QString(
        u"select clientes.id, clientes.contrato, clientes.titular, clientes.endereco, clientes.numero, "
        u"clientes.bairro, clientes.cidade, clientes.codrota, clientes.telefone, clientes.celular, "
        u"clientes.cobrador, %1.parcela_boleto, %1.valor_parcela_boleto, %1.vencimento_parcela_boleto"_s)
                .arg(t));
    // Only the current booklets select payment date and form. Naming boleto directly matches t
    // because this branch runs only when t is boleto.
    if (!m_closed)
        sql.add(u", boleto.pgto_parcela_boleto, boleto.f_pagamento");
    sql.add(activeHoldersByName(t));
    sql.condition(QString(t + u".id_cliente = clientes.id"_s));
    sql.condition(u"clientes.status = ?", { u"ATIVO"_s });
    // The current booklets by payment date, the closed ones by due date.
    const QString dateColumn = m_closed ? u"vencimento_parcela_boleto"_s : u"pgto_parcela_boleto"_s;
    periodCondition(sql, t + u'.' + dateColumn);
    holderConditions(sql);
    if (m_payment) {
        if (const QString form = listValue(m_payment); !form.isEmpty())
            sql.conditionIn(u"boleto.f_pagamento"_s, storedForms(form));
    }
    // Only paid installments are listed, whichever date the period applies to.
    sql.condition(QString(t + u".status_parcela_boleto = ?"_s), { u"PAGO"_s });
    sql.add(u" order by clientes.titular, clientes.id");
}

QString UpToDateReportWindow::printTitle() const
{
    QString title
        = (m_closed ? u"RELATÓRIO DE ADIMPLENTES - HISTÓRICO DE CARNÊS: "_s : u"RELATÓRIO DE ADIMPLENTES: "_s)
        + dateShown(m_from) + u" A "_s + dateShown(m_to) + chosenCityAndCollector();
    if (m_payment) {
        // The form is added to the title only when one is chosen, so an empty choice leaves the
        // title unchanged.
        if (const QString form = listValue(m_payment); !form.isEmpty())
            title += u" - MOEDA: "_s + form;
    }
    return title;
}

ReportLayout UpToDateReportWindow::printLayout() const
{
    return installmentsByHolderLayout(!m_closed, u"TOTAL RECEBIDO:"_s);
}

} // namespace zova
