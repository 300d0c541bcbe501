/*
 * Builds the holder listings for collectors' and sellers' rounds, and the count of booklets
 * generated in a year. Each window declares its filters in screen order, prepareQuery refuses the
 * run while a required choice is missing, and composeQuery adds the conditions with their values.
 * The year window also rebuilds its city list when the collector changes, and fills the print's
 * summary and signature band from the rows and the filters.
 */
#include "reports/holder_route_windows.h"

#include "layouts/holder_route_layouts.h"
#include "reports/sql_text.h"
#include "ui/date_edit.h"
#include "ui/field_helpers.h"
#include "ui/session.h"
#include "ui/sizing.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace zova {
namespace {

// Sellers of active holders, each listed once, in name order.
QStringList activeHolderSellers(Connection& conn)
{
    return conn
        .query(
            u"select distinct clientes.vendedor from clientes where clientes.status = ? order by clientes.vendedor asc"_s,
            { u"ATIVO"_s })
        .distinctTexts();
}

// Collectors with an empty name are left out, so the list offers only named ones.
QStringList collectorsOfActiveHolders(Connection& conn)
{
    return conn
        .query(u"select distinct clientes.cobrador from clientes where clientes.cobrador <> '' "
               u"and clientes.status = ? order by clientes.cobrador asc"_s,
            { u"ATIVO"_s })
        .distinctTexts();
}

// Refuses the query while a required list is empty.
bool required(Session& session, QComboBox* list, const QString& value, const QString& message)
{
    // Passes whenever a value is chosen; otherwise it warns and moves focus to the list so the
    // operator can pick one.
    if (!value.isEmpty())
        return true;
    session.dialogs().warning(u"Atenção"_s, message);
    list->setFocus();
    return false;
}

} // namespace

CollectorHoldersReportWindow::CollectorHoldersReportWindow(Session& session, QWidget* parent)
    : HolderFilterReportWindow(session, u"TITULARES DO COBRADOR"_s, parent)
{
    // Collector before city, because the declaration order is the screen order.
    m_collector = addListFilter(u"COBRADOR"_s, activeHolderCollectors);
    m_city = addListFilter(u"CIDADE"_s, activeHolderCities);
    setGridColumns({
        { u"titular"_s, u"Titular"_s, CellFormat::text(), std::nullopt, 300, {}, sample::name() },
        { u"cidade"_s, u"Cidade"_s, CellFormat::text(), std::nullopt, 180, {}, sample::city() },
        { .field = u"vencimento"_s, .title = u"Vencimento"_s, .alignment = Qt::AlignCenter, .width = 90 },
        { .field = u"cobrador"_s, .title = u"Cobrador"_s, .width = 200, .stretch = true },
    });
}

bool CollectorHoldersReportWindow::prepareQuery()
{
    return required(session(), m_collector, listValue(m_collector), u"É necessário selecionar o cobrador."_s);
}

void CollectorHoldersReportWindow::composeQuery(SqlText& sql) const
{
    sql.add(
        u"select clientes.titular, clientes.endereco, clientes.codrota, clientes.numero, clientes.bairro, "
        u"clientes.cidade, clientes.vencimento, clientes.cobrador from clientes");
    // The collector is always a condition here, since prepareQuery has made sure it is set; the
    // city is added only when chosen.
    sql.condition(u"clientes.cobrador = ?", { listValue(m_collector) });
    cityCondition(sql);
    sql.condition(u"clientes.status = ?", { u"ATIVO"_s });
    // Sorted by name, then by city and due day.
    sql.add(u" order by clientes.titular, clientes.cidade, clientes.vencimento");
}

QString CollectorHoldersReportWindow::printTitle() const
{
    return u"TITULARES DO COBRADOR - COBRADOR: "_s + listValue(m_collector) + chosenCity();
}

ReportLayout CollectorHoldersReportWindow::printLayout() const
{
    return collectorHoldersLayout();
}

SellerHoldersReportWindow::SellerHoldersReportWindow(Session& session, QWidget* parent)
    : PeriodReportWindow(session, u"TITULARES DO VENDEDOR"_s, parent)
{
    m_seller = addListFilter(u"VENDEDOR"_s, activeHolderSellers);
    m_city = addListFilter(u"CIDADE"_s, activeHolderCities);
    setGridColumns({
        { u"titular"_s, u"Titular"_s, CellFormat::text(), std::nullopt, 300, {}, sample::name() },
        { u"cidade"_s, u"Cidade"_s, CellFormat::text(), std::nullopt, 180, {}, sample::city() },
        { u"datacontrato"_s, u"Data Contrato"_s, CellFormat::date(), Qt::AlignCenter, 100 },
        { .field = u"vendedor"_s, .title = u"Vendedor"_s, .width = 200, .stretch = true },
    });
}

bool SellerHoldersReportWindow::prepareQuery()
{
    return required(session(), m_seller, listValue(m_seller), u"É necessário selecionar o vendedor."_s);
}

void SellerHoldersReportWindow::composeQuery(SqlText& sql) const
{
    sql.add(u"select clientes.titular, clientes.endereco, clientes.numero, clientes.bairro, clientes.cidade, "
            u"clientes.codrota, clientes.vencimento, clientes.vendedor, clientes.datacontrato from clientes");
    // The period narrows by contract date, alongside the required seller and the optional city.
    periodCondition(sql, u"clientes.datacontrato"_s);
    sql.condition(u"clientes.vendedor = ?", { listValue(m_seller) });
    cityCondition(sql);
    sql.condition(u"clientes.status = ?", { u"ATIVO"_s });
    sql.add(u" order by clientes.titular, clientes.cidade, clientes.vencimento");
}

QString SellerHoldersReportWindow::printTitle() const
{
    return u"TITULARES DO VENDEDOR - VENDEDOR: "_s + listValue(m_seller) + chosenCity();
}

ReportLayout SellerHoldersReportWindow::printLayout() const
{
    return sellerHoldersLayout();
}

BookletsByYearReportWindow::BookletsByYearReportWindow(Session& session, QWidget* parent)
    : HolderFilterReportWindow(session, u"TOTAL DE CARNÊS GERADOS POR ANO"_s, parent)
{
    // Parented to the query button's container; addFilterWidget then places it under its caption.
    m_year = new QLineEdit(consultarButton()->parentWidget());
    m_year->setMaxLength(4);
    m_year->setFixedWidth(70);
    // Set once: a year typed by the operator survives the previews.
    m_year->setText(QString::number(session.clock().today().year()));
    // The year field's keystrokes go through this window's eventFilter.
    m_year->installEventFilter(this);
    addFilterWidget(u"ANO"_s, m_year);
    m_collector = addListFilter(u"COBRADOR"_s, collectorsOfActiveHolders, u"TODOS"_s);
    m_city = addListFilter(
        u"CIDADE"_s, [this](Connection& conn) { return citiesOfCollector(conn); }, u"TODAS"_s);
    // A new collector reloads the city list from citiesOfCollector and returns it to its first
    // entry, so a city chosen for the previous collector is not kept.
    connect(m_collector, &QComboBox::currentIndexChanged, this, [this] {
        reloadList(m_city);
        m_city->setCurrentIndex(0);
    });
    setGridColumns({
        { u"id"_s, u"Cód."_s, CellFormat::integer(), std::nullopt, 60 },
        { u"titular"_s, u"Titular"_s, CellFormat::text(), std::nullopt, 300, {}, sample::name() },
        { u"cobrador"_s, u"Cobrador"_s, CellFormat::text(), std::nullopt, 290, {}, sample::name() },
        { .field = u"cidade"_s,
            .title = u"Cidade"_s,
            .width = 180,
            .sample = sample::city(),
            .stretch = true },
    });
}

QStringList BookletsByYearReportWindow::citiesOfCollector(Connection& conn) const
{
    const QString collector = listValue(m_collector);
    // With no collector chosen, every active holder's city is offered.
    if (collector.isEmpty())
        return activeHolderCities(conn);
    return conn
        .query(u"select distinct clientes.cidade from clientes where clientes.cobrador = ? "
               u"and clientes.status = ? order by clientes.cidade asc"_s,
            { collector, u"ATIVO"_s })
        .distinctTexts();
}

bool BookletsByYearReportWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_year && event->type() == QEvent::KeyPress
        && !isNumericSearchKey(static_cast<QKeyEvent*>(event))) {
        session().dialogs().warning(u"Atenção"_s, u"Insira somente valores numéricos!"_s);
        // Returning true swallows the key, so the field never receives it.
        return true;
    }
    return HolderFilterReportWindow::eventFilter(watched, event);
}

bool BookletsByYearReportWindow::prepareQuery()
{
    // Every way into the query checks the year, the print and Enter on the city list too.
    if (m_year->text().size() == 4)
        return true;
    session().dialogs().warning(u"Atenção"_s, u"Insira o ano com 4 (quatro) dígitos!"_s);
    m_year->setFocus();
    return false;
}

void BookletsByYearReportWindow::composeQuery(SqlText& sql) const
{
    // The year's open installments are grouped per holder from the status and due-date key alone
    // before any holder is read: starting from the holders would read every installment they have.
    // The holders then come in the order asked from their status, name, collector and city key.
    sql.add(
        u"select clientes.id, clientes.titular, clientes.cidade, clientes.cobrador, abertas.PrimeiraParcela "
        u"from clientes join (select id_cliente, min(vencimento_parcela_boleto) as PrimeiraParcela "
        u"from boleto where status_parcela_boleto = ?",
        { u"PENDENTE"_s });
    bool isYear = false;
    // A positive year such as 2024 becomes a range on the due date, from 2024-01-01 to 2024-12-31.
    // Any other text, such as "0000", goes to year() as typed.
    const int year = m_year->text().toInt(&isYear);
    if (isYear && year > 0)
        sql.add(
            u" and vencimento_parcela_boleto between ? and ?", { QDate(year, 1, 1), QDate(year, 12, 31) });
    else
        sql.add(u" and year(vencimento_parcela_boleto) = ?", { m_year->text() });
    // The inner select keeps, for each holder, the earliest open due date of the year as
    // PrimeiraParcela; the inner join drops holders with no open installment that year.
    sql.add(u" group by id_cliente) as abertas on abertas.id_cliente = clientes.id");
    // City and collector when chosen, then the active status the whole listing needs.
    holderConditions(sql);
    sql.condition(u"clientes.status = ?", { u"ATIVO"_s });
    // One line per holder: two holders of the same name each keep theirs.
    sql.add(u" order by clientes.titular, clientes.cobrador, clientes.cidade, clientes.id");
}

// Uses the lists' visible text rather than their values, so the line shows whichever entry is
// displayed.
QString BookletsByYearReportWindow::filterLine() const
{
    return u"ANO: "_s + m_year->text() + u" - COBRADOR: "_s + m_collector->currentText() + u" - CIDADE: "_s
        + m_city->currentText();
}

QString BookletsByYearReportWindow::printTitle() const
{
    return u"RELATÓRIO DE CARNÊS GERADOS: "_s + filterLine();
}

ReportLayout BookletsByYearReportWindow::printLayout() const
{
    return bookletsByYearLayout();
}

bool BookletsByYearReportWindow::fillPrint(ReportLayout& layout, const ResultSet& rows) const
{
    // The summary counts the rows, one per holder, with at least four digits: 37 holders print as
    // "[0037]".
    layout.setText(kSummaryLineElement,
        u"TOTAL DE TITULARES ATIVOS COM PARCELAS ATIVAS - "_s + filterLine() + u": ["_s
            + QString::number(rows.rowCount()).rightJustified(4, u'0') + u"]"_s);
    const QString collector = listValue(m_collector);
    // The collector's signature band prints only when a collector is chosen.
    layout.setVisible(kSignatureBand, !collector.isEmpty());
    layout.setText(kSignatureCaptionElement, u"COBRADOR "_s + collector);
    return true;
}

} // namespace zova
