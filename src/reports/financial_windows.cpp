/*
 * Defines the payment map window (active or inactive holders) and the receivables window. Both
 * list installments joined to their holders in a grid. Filter lists are loaded lazily from the
 * holders table through ListLoader closures. Each window composes its statement into SqlText,
 * adding its own conditions on top of the shared holder conditions. For active holders, the
 * payment map also turns the rows into a chart of amounts received per month, both on screen and
 * in print. Receivables lists pending installments within the date period and totals their values.
 */
#include "reports/financial_windows.h"

#include "layouts/financial_layouts.h"
#include "layouts/overdue_layouts.h"
#include "reports/sql_text.h"
#include "ui/date_edit.h"
#include "ui/field_helpers.h"
#include "ui/session.h"
#include "ui/sizing.h"

#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QLocale>
#include <map>

using namespace Qt::StringLiterals;

namespace zova {
namespace {

// "clientes.status = 'ATIVO'" for the active holders, "<> 'ATIVO'" for the others.
QString statusCondition(PaymentMapWindow::Kind kind)
{
    return kind == PaymentMapWindow::Kind::Active ? u"clientes.status = ?"_s : u"clientes.status <> ?"_s;
}

// Trimmed values of one holder column (each once when `distinct`), in the server's order.
QStringList holderValues(Connection& conn, const QString& column, PaymentMapWindow::Kind kind, bool distinct)
{
    // The column name is concatenated into the text and only the status is bound. For example,
    // loader("cidade", Active) gives "select distinct clientes.cidade from clientes where
    // clientes.status = ? order by clientes.cidade asc", with "ATIVO" bound.
    const QString sql = u"select "_s + (distinct ? u"distinct "_s : QString()) + u"clientes."_s + column
        + u" from clientes where "_s + statusCondition(kind) + u" order by clientes."_s + column + u" asc"_s;
    const ResultSet rows = conn.query(sql, { u"ATIVO"_s });
    if (distinct)
        return rows.distinctTexts();
    // Without distinct, values are trimmed and blanks dropped, but repeats are kept. That is why
    // the holder list shows each holder, including those who share a name.
    QStringList values;
    for (int r = 0; r < rows.rowCount(); ++r) {
        if (const QString v = rows.text(r, 0).trimmed(); !v.isEmpty())
            values << v;
    }
    return values;
}

ListLoader loader(const QString& column, PaymentMapWindow::Kind kind, bool distinct = true)
{
    // The values are captured by value, so the closure stays valid when the filter calls it later.
    return [column, kind, distinct](Connection& conn) { return holderValues(conn, column, kind, distinct); };
}

GridColumn holderColumn()
{
    return { u"titular"_s, u"Titular"_s, CellFormat::text(), std::nullopt, 250, {}, sample::name() };
}

GridColumn cityColumn()
{
    return { u"cidade"_s, u"Cidade"_s, CellFormat::text(), std::nullopt, 140, {}, sample::city() };
}

GridColumn installmentNumber()
{
    return { u"parcela_boleto"_s, u"Parcela"_s, CellFormat::integer(2), std::nullopt, 60 };
}

GridColumn installmentValue()
{
    return { u"valor_parcela_boleto"_s, u"Valor"_s, CellFormat::currency(MoneyFormat::Plain), std::nullopt,
        90 };
}

} // namespace

BarChart receivedPerMonth(const ResultSet& rows)
{
    // The key for year Y and month M is Y * 12 + M - 1. The map keeps its keys ascending, so the
    // months come out in date order.
    std::map<int, Money> byMonth; // year * 12 + month - 1
    const int status = rows.columnIndex(u"status_parcela_boleto");
    const int paidOn = rows.columnIndex(u"pgto_parcela_boleto");
    const int value = rows.columnIndex(u"valor_parcela_boleto");
    // If any of the three columns is missing, the loop never runs and the chart comes out empty.
    for (int r = 0; status >= 0 && paidOn >= 0 && value >= 0 && r < rows.rowCount(); ++r) {
        const QDate day = rows.date(r, paidOn);
        // Only rows with a valid payment date and the status "PAGO" count. The status is compared
        // after trimming and upper-casing.
        if (day.isValid() && rows.text(r, status).trimmed().toUpper() == u"PAGO"_s)
            byMonth[day.year() * 12 + day.month() - 1] += rows.money(r, value);
    }
    // Erasing from the front keeps the twelve latest months that have payments. Months with no
    // payment never enter the map.
    while (byMonth.size() > 12)
        byMonth.erase(byMonth.begin());
    const QLocale brazil(QLocale::Portuguese, QLocale::Brazil);
    BarChart chart;
    chart.title = u"RECEBIDO POR MÊS"_s;
    BarSeries received { u"Recebido"_s, {}, {} };
    for (const auto& [month, amount] : byMonth) {
        // The label is decoded from the key: key % 12 + 1 gives the month, and key / 12 % 100
        // gives the last two digits of the year. The result is the short Brazilian month name,
        // uppercased and without its dot, then "/" and the two year digits.
        const QString name = brazil.monthName(month % 12 + 1, QLocale::ShortFormat).toUpper().remove(u'.');
        chart.categories << name + u'/' + QString::number(month / 12 % 100).rightJustified(2, u'0');
        // The bar height is the amount as a double (units / Money::kScale). The bar's text keeps
        // the grouped money format.
        received.values.push_back(static_cast<double>(amount.units()) / Money::kScale);
        received.texts << amount.format(MoneyFormat::Grouped);
    }
    chart.series.push_back(std::move(received));
    return chart;
}

PaymentMapWindow::PaymentMapWindow(Session& session, Kind kind, QWidget* parent)
    : HolderFilterReportWindow(
        session, kind == Kind::Active ? u"MAPA DE PAGAMENTOS"_s : u"MAPA DE PENDÊNCIAS - INATIVOS"_s, parent)
    , m_kind(kind)
{
    m_city = addListFilter(u"CIDADE"_s, loader(u"cidade"_s, kind));
    m_collector = addListFilter(u"COBRADOR"_s, loader(u"cobrador"_s, kind));
    m_code = upperEdit(10, m_city->parentWidget());
    m_code->setFixedWidth(90);
    addFilterWidget(u"CÓDIGO"_s, m_code);
    m_holder = addListFilter(u"TITULAR"_s, loader(u"titular"_s, kind, false));
    m_holder->setMinimumWidth(300);
    // For inactive holders, typing a code clears the name, choosing a name clears the code, and
    // clicking the code field clears it through eventFilter. For active holders both can be
    // filled, and prepareQuery then refuses to run.
    if (kind == Kind::Inactive) {
        // Code and name exclude each other.
        connect(m_code, &QLineEdit::textEdited, this, [this] { m_holder->setEditText({}); });
        connect(m_holder, &QComboBox::currentIndexChanged, this, [this] { m_code->clear(); });
        m_code->installEventFilter(this);
    }
    setGridColumns({
        holderColumn(),
        cityColumn(),
        installmentNumber(),
        installmentValue(),
        { u"vencimento_parcela_boleto"_s, u"Vencim."_s, CellFormat::date(), std::nullopt, 90 },
        { u"pgto_parcela_boleto"_s, u"Pagto."_s, CellFormat::date(), std::nullopt, 90 },
        { u"cobrador"_s, u"Cobrador"_s, CellFormat::text(), std::nullopt, 150, {}, sample::name() },
    });
    // Only the active map gets a chart. m_chart stays null otherwise, so every use of it checks
    // for that first.
    if (kind == Kind::Active) {
        m_chart = new BarChartView(this);
        m_chart->setMinimumHeight(160);
        addBelowGrid(m_chart);
    }
}

bool PaymentMapWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_code && event->type() == QEvent::MouseButtonPress)
        m_code->clear();
    // The click still goes on to the base filter after clearing.
    return HolderFilterReportWindow::eventFilter(watched, event);
}

bool PaymentMapWindow::prepareQuery()
{
    // A code and a name together choose nobody: nothing runs and the grid stays empty.
    if (!m_code->text().trimmed().isEmpty() && !listValue(m_holder).isEmpty()) {
        // Clearing the grid and the chart keeps the earlier result from passing as the answer to
        // this choice.
        model()->clear();
        if (m_chart)
            m_chart->setData({});
        return false;
    }
    return true;
}

void PaymentMapWindow::composeQuery(SqlText& sql) const
{
    sql.add(u"select clientes.id, clientes.contrato, clientes.titular, clientes.cidade, clientes.endereco, "
            u"clientes.numero, clientes.bairro, clientes.telefone, clientes.celular, clientes.cobrador, "
            u"clientes.codrota, boleto.parcela_boleto, boleto.valor_parcela_boleto, "
            u"boleto.vencimento_parcela_boleto, boleto.status_parcela_boleto, boleto.f_pagamento, "
            u"boleto.pgto_parcela_boleto");
    // The active holders' map leaves the server as it is read (holders by name, each one's
    // installments by number); the other statuses are several ranges of the key, so sorted.
    const bool active = m_kind == Kind::Active;
    sql.add(active ? activeHoldersByName(u"boleto"_s) : u" from clientes, boleto"_s);
    sql.condition(u"boleto.id_cliente = clientes.id");
    sql.condition(statusCondition(m_kind), { u"ATIVO"_s });
    // The shared holder filters are added first. The name and code conditions are added only when
    // they are filled.
    holderConditions(sql);
    if (const QString holder = listValue(m_holder); !holder.isEmpty())
        sql.condition(u"clientes.titular = ?", { holder });
    if (const QString code = m_code->text().trimmed(); !code.isEmpty())
        sql.condition(u"clientes.id = ?", { code });
    // Holders of the same name keep their own block.
    sql.add(active ? u" order by clientes.titular, clientes.id"_s
                   : u" order by clientes.titular, clientes.id, boleto.parcela_boleto"_s);
}

bool PaymentMapWindow::acceptRows(const ResultSet& rows)
{
    if (!rows.isEmpty()) {
        // The chart is rebuilt from every row returned, not only the visible ones.
        if (m_chart)
            m_chart->setData(receivedPerMonth(rows));
        return true;
    }
    // The earlier query's rows, chart and export would read as this query's.
    clearListing();
    if (m_chart)
        m_chart->setData(receivedPerMonth(rows));
    session().dialogs().warning(
        u"Atenção"_s, u"Nada encontrado. Verifique se existem parcelas geradas para o Titular."_s);
    return false;
}

QString PaymentMapWindow::printTitle() const
{
    if (m_kind == Kind::Inactive)
        return u"MAPA DE PENDÊNCIAS - INATIVOS"_s;
    return u"MAPA DE PAGAMENTOS"_s + chosenCityAndCollector();
}

ReportLayout PaymentMapWindow::printLayout() const
{
    return paymentMapLayout(m_kind == Kind::Active);
}

bool PaymentMapWindow::fillPrint(ReportLayout& layout, const ResultSet& rows) const
{
    // The inactive layout has no chart to fill.
    if (m_kind != Kind::Active)
        return true;
    const BarChart chart = receivedPerMonth(rows);
    // When no paid month exists, the whole chart band is hidden instead of printing an empty
    // chart.
    if (chart.categories.isEmpty())
        layout.setVisible(kReceivedChartBand, false);
    else
        layout.setChart(kReceivedChart, chart);
    return true;
}

ReceivablesWindow::ReceivablesWindow(Session& session, QWidget* parent)
    : PeriodReportWindow(session, u"CONTAS A RECEBER"_s, parent)
{
    // The filters use the shared loaders for active holders' cities and collectors, not the
    // per-kind loader used by the payment map.
    m_city = addListFilter(u"CIDADE"_s, activeHolderCities);
    m_collector = addListFilter(u"COBRADOR"_s, activeHolderCollectors);
    setGridColumns({
        holderColumn(),
        cityColumn(),
        installmentNumber(),
        installmentValue(),
        { u"vencimento_parcela_boleto"_s, u"Vencimento"_s, CellFormat::date(), std::nullopt, 90 },
        { u"cobrador"_s, u"Cobrador"_s, CellFormat::text(), std::nullopt, 150, {}, sample::name() },
    });
    // The total below the grid is the sum of valor_parcela_boleto over the listed rows.
    setMoneyTotal(u"TOTAL A RECEBER "_s, u"valor_parcela_boleto"_s);
}

void ReceivablesWindow::composeQuery(SqlText& sql) const
{
    sql.add(u"select clientes.id, clientes.contrato, clientes.titular, clientes.endereco, clientes.numero, "
            u"clientes.bairro, clientes.cidade, clientes.codrota, clientes.telefone, clientes.celular, "
            u"clientes.cobrador, boleto.parcela_boleto, boleto.valor_parcela_boleto, "
            u"boleto.vencimento_parcela_boleto, boleto.pgto_parcela_boleto, boleto.f_pagamento "
            u"from clientes, boleto");
    sql.condition(u"boleto.id_cliente = clientes.id");
    sql.condition(u"clientes.status = ?", { u"ATIVO"_s });
    // The period applies to the due date, and only installments still PENDENTE are listed. The
    // rows are ordered by due date first, then by holder.
    periodCondition(sql, u"boleto.vencimento_parcela_boleto"_s);
    holderConditions(sql);
    sql.condition(u"boleto.status_parcela_boleto = ?", { u"PENDENTE"_s });
    sql.add(u" order by boleto.vencimento_parcela_boleto asc, clientes.titular, clientes.id, "
            u"boleto.parcela_boleto");
}

QString ReceivablesWindow::printTitle() const
{
    return u"CONTAS A RECEBER: "_s + dateShown(m_from) + u" A "_s + dateShown(m_to)
        + chosenCityAndCollector();
}

ReportLayout ReceivablesWindow::printLayout() const
{
    // The payment date and form print under hidden captions.
    ReportLayout layout = installmentsByHolderLayout(false);
    // These two fields are switched on in a layout that is otherwise built without payment data.
    layout.setVisible(u"pagamentoField", true);
    layout.setVisible(u"moedaField", true);
    return layout;
}

} // namespace zova
