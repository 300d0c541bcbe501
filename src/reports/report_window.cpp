/*
 * Base dialog for listings: a row of filters, a grid filled from a streamed query, a count, an
 * optional money total, and Export and Print buttons. Subclasses add filters in screen order
 * through addDateFilter, addListFilter and addFixedList, and supply the composeQuery,
 * prepareQuery, acceptRows, listed and print hooks. Consulta checks the dates, composes the
 * statement and runs it through QueryStream with the controls disabled. streamStarted and
 * streamRows fill the model and the total as rows arrive. finishListing then records whether the
 * list is complete and under which listingKey, which imprimir uses to decide whether to query
 * again or ask before printing a partial list.
 */
#include "reports/report_window.h"

#include "core/money.h"
#include "layouts/listing_layout.h"
#include "layouts/report_document.h"
#include "layouts/report_output.h"
#include "reports/sql_text.h"
#include "ui/colours.h"
#include "ui/date_edit.h"
#include "ui/enter_as_tab.h"
#include "ui/field_helpers.h"
#include "ui/query_stream.h"
#include "ui/session.h"
#include "ui/sizing.h"
#include "ui/title_band.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableView>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace zova {
namespace {

// Editable lists force upper case. NoInsert keeps typed text from being added as an item.
QComboBox* makeList(QWidget* parent, bool editable)
{
    auto* list = new QComboBox(parent);
    list->setEditable(editable);
    list->setInsertPolicy(QComboBox::NoInsert);
    list->setMinimumWidth(170);
    fitListToItems(list);
    if (editable)
        keepUpperCase(list->lineEdit());
    return list;
}

// A layout without the element is left unchanged, so a layout with no total element prints no
// total.
void fill(ReportLayout& layout, QStringView element, const QString& text)
{
    if (Element* e = layout.findElement(element))
        e->text = text;
}

} // namespace

// Only active holders count here, while everyHolderCity takes every status.
QStringList activeHolderCities(Connection& conn)
{
    return conn
        .query(
            u"select distinct clientes.cidade from clientes where clientes.status = ? order by clientes.cidade asc"_s,
            { u"ATIVO"_s })
        .distinctTexts();
}

QStringList activeHolderCollectors(Connection& conn)
{
    return conn
        .query(
            u"select distinct clientes.cobrador from clientes where clientes.status = ? order by clientes.cobrador asc"_s,
            { u"ATIVO"_s })
        .distinctTexts();
}

QStringList everyHolderCity(Connection& conn)
{
    return conn.query(u"select distinct clientes.cidade from clientes order by clientes.cidade asc"_s)
        .distinctTexts();
}

ReportWindow::ReportWindow(Session& session, const QString& title, QWidget* parent)
    : QDialog(parent ? parent : session.mainWindow())
    , m_session(session)
    , m_title(title)
{
    setWindowTitle(session.caption(title));

    // The filter grid starts empty and gains one column per added filter.
    auto* group = new QGroupBox(u"CONSULTA"_s, this);
    m_filterGrid = new QGridLayout;
    m_filterGrid->setHorizontalSpacing(10);
    m_filterGrid->setVerticalSpacing(2);
    m_consultar = makeButton(u"&CONSULTAR"_s, group);
    auto* groupLayout = new QHBoxLayout(group);
    groupLayout->addLayout(m_filterGrid);
    groupLayout->addStretch(1);
    groupLayout->addWidget(m_consultar, 0, Qt::AlignBottom);

    m_model = new ResultTableModel({}, this);
    m_grid = new QTableView(this);
    setupGrid(*m_grid, *m_model);

    m_count = captionLabel(u"Foram encontrados..."_s, this);
    m_cancelar = makeButton(u"&CANCELAR"_s, this);
    // CANCELAR shows only while a query runs, and the total group only after setMoneyTotal.
    m_cancelar->hide();
    m_totalGroup = new QGroupBox(this);
    m_totalGroup->hide();
    m_exportar = makeButton(u"&EXPORTAR"_s, this);
    m_imprimir = makeButton(u"&IMPRIMIR"_s, this);
    m_sair = makeButton(u"&SAIR"_s, this);
    auto* bottom = new QHBoxLayout;
    m_bottom = bottom;
    bottom->addWidget(m_count, 1, Qt::AlignTop);
    bottom->addWidget(m_cancelar, 0, Qt::AlignBottom);
    bottom->addWidget(m_totalGroup);
    bottom->addWidget(m_exportar, 0, Qt::AlignBottom);
    bottom->addWidget(m_imprimir, 0, Qt::AlignBottom);
    bottom->addWidget(m_sair, 0, Qt::AlignBottom);

    auto* body = new QVBoxLayout;
    m_body = body;
    body->setContentsMargins(10, 8, 10, 10);
    body->setSpacing(6);
    body->addWidget(group);
    body->addWidget(m_grid, 1);
    body->addLayout(bottom);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_band = new TitleBand(title, this);
    layout->addWidget(m_band);
    layout->addLayout(body, 1);
    keepAtLeast(*this, QSize(920, 580));

    m_stream = new QueryStream(session.db(), this);
    // During run, started delivers the column header once and rowsArrived delivers the rows in
    // batches.
    connect(m_stream, &QueryStream::started, this, &ReportWindow::streamStarted);
    connect(m_stream, &QueryStream::rowsArrived, this, &ReportWindow::streamRows);

    m_enter = EnterAsTab::install(this);
    // Esc while rows arrive stops them and keeps the window; otherwise it closes.
    bindEscape(this, [this] {
        if (isQuerying())
            cancelar();
        else
            reject();
    });
    connect(m_cancelar, &QPushButton::clicked, this, &ReportWindow::cancelar);
    connect(m_consultar, &QPushButton::clicked, this, [this] { Consulta(); });
    connect(m_imprimir, &QPushButton::clicked, this, &ReportWindow::imprimir);
    connect(m_exportar, &QPushButton::clicked, this, &ReportWindow::exportar);
    connect(m_sair, &QPushButton::clicked, this, &ReportWindow::reject);
}

ReportWindow::~ReportWindow() = default;

// The column is the count of earlier filters, with the caption in row 0 and the field in row 1.
// The tab chain is rebuilt on every call, so the newest filter leads to CONSULTAR and then the
// grid and buttons. Only the first filter takes focus.
void ReportWindow::addFilterWidget(const QString& caption, QWidget* field)
{
    const int column = static_cast<int>(m_filters.size());
    m_filterGrid->addWidget(captionLabel(caption, field->parentWidget()), 0, column);
    m_filterGrid->addWidget(field, 1, column);
    m_filters.push_back(field);
    // Enter on the last filter queries; on the others it moves on.
    m_enter->setEnterAction(field, [this, field] {
        // Checked when Enter is pressed, so a filter that later gets a successor moves on instead
        // of querying.
        if (m_filters.back() != field)
            return false;
        Consulta();
        return true;
    });
    QWidget* previous = column == 0 ? nullptr : m_filters[static_cast<size_t>(column - 1)];
    if (previous)
        setTabOrder(previous, field);
    setTabOrder(field, m_consultar);
    setTabOrder(m_consultar, m_grid);
    setTabOrder(m_grid, m_exportar);
    setTabOrder(m_exportar, m_imprimir);
    setTabOrder(m_imprimir, m_sair);
    if (column == 0)
        field->setFocus();
}

DateEdit* ReportWindow::addDateFilter(const QString& caption)
{
    // Parented to the CONSULTA group and set to today. It is kept in m_dates for checkDates.
    auto* date = new DateEdit(m_consultar->parentWidget());
    date->setDate(m_session.clock().today());
    date->setFixedWidth(96);
    m_dates.push_back(date);
    addFilterWidget(caption, date);
    return date;
}

// With an allItem the list is fixed and starts with only that item, which listValue turns into an
// empty value. Without one it is editable for typing. The loader first runs on the next activation
// through refill, not here.
QComboBox* ReportWindow::addListFilter(const QString& caption, ListLoader loader, const QString& allItem)
{
    QComboBox* list = makeList(m_consultar->parentWidget(), allItem.isEmpty());
    if (!allItem.isEmpty())
        list->addItem(allItem);
    m_lists.push_back({ list, std::move(loader), allItem });
    addFilterWidget(caption, list);
    return list;
}

// Starts with nothing selected. It is not kept in m_lists, so it is never refilled and listValue
// returns its text as typed.
QComboBox* ReportWindow::addFixedList(const QString& caption, const QStringList& items)
{
    QComboBox* list = makeList(m_consultar->parentWidget(), true);
    list->setMinimumWidth(120);
    list->addItems(items);
    list->setCurrentIndex(-1);
    addFilterWidget(caption, list);
    return list;
}

void ReportWindow::setGridColumns(std::vector<GridColumn> columns)
{
    m_model->setColumns(std::move(columns));
}

bool ReportWindow::batchMayRun(const QString& listFirst)
{
    // Checks for an operator first, so an unregistered user is refused before being told to list.
    if (!session().hasOperator()) {
        session().dialogs().warning(
            u"Acesso Negado"_s, u"Acesso permitido apenas para usuários cadastrados!\r\r"_s);
        return false;
    }
    if (!isListed()) {
        session().dialogs().warning(u"Atenção"_s, listFirst);
        return false;
    }
    return true;
}

// The field is looked up among each result's columns in streamStarted; if it is absent, nothing is
// summed.
void ReportWindow::setMoneyTotal(const QString& groupCaption, const QString& field)
{
    m_totalField = field;
    m_totalGroup->setTitle(groupCaption);
    m_total = new QLabel(u"R$00,00"_s, m_totalGroup);
    setLabelStyle(m_total, kRed, 12, true);
    m_total->setMinimumWidth(150);
    m_total->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto* layout = new QHBoxLayout(m_totalGroup);
    layout->addWidget(m_total);
    m_totalGroup->show();
}

void ReportWindow::addBottomWidget(QWidget* widget)
{
    m_bottomWidgets.push_back(widget);
    // Placed just before EXPORTAR, and disabled with the other controls while a query runs.
    m_bottom->insertWidget(m_bottom->indexOf(m_exportar), widget, 0, Qt::AlignBottom);
}

void ReportWindow::addBelowGrid(QWidget* widget)
{
    m_body->insertWidget(m_body->indexOf(m_grid) + 1, widget);
}

void ReportWindow::setReportTitle(const QString& title)
{
    m_title = title;
    m_band->setText(title);
    setWindowTitle(m_session.caption(title));
}

// The all item yields an empty value, meaning no filter. Any other text is returned trimmed.
QString ReportWindow::listValue(const QComboBox* list) const
{
    const QString text = list->currentText().trimmed();
    for (const ListFilter& f : m_lists) {
        if (f.list == list && !f.allItem.isEmpty() && text == f.allItem)
            return {};
    }
    return text;
}

QString ReportWindow::dateShown(const DateEdit* date)
{
    return date->text();
}

// Checks dates in the order they were added, and focuses the first invalid one.
bool ReportWindow::checkDates()
{
    for (DateEdit* date : m_dates) {
        if (!date->isValidDate()) {
            m_session.dialogs().error(u"Erro"_s, u"'"_s + date->text() + u"' não é uma data válida"_s);
            date->setFocus();
            return false;
        }
    }
    return true;
}

// prepareQuery runs only after the dates pass, and composing may throw DbError. The key is taken
// from the filters before the run, so the listing is tied to what was asked. run returns only when
// the statement has ended, with rows arriving through the signals meanwhile. A close asked for
// during the run happens after finishListing.
bool ReportWindow::Consulta()
{
    if (isQuerying() || !checkDates() || !prepareQuery())
        return false;
    QString statement;
    try {
        SqlText sql(m_session.db());
        composeQuery(sql);
        statement = sql.text();
    } catch (const DbError& e) {
        m_session.dialogs().error(u"Erro"_s, e.message());
        return false;
    }
    const QString key = listingKey();
    const QString countBefore = m_count->text();
    m_headerSeen = false;
    m_count->setText(streamProgressText());
    setQuerying(true);
    const QueryStream::Outcome outcome = m_stream->run(statement, sessionWork());
    setQuerying(false);
    if (!m_headerSeen && outcome != QueryStream::Outcome::Complete)
        m_count->setText(countBefore); // nothing of the grid changed
    const bool ok = finishListing(static_cast<int>(outcome), key);
    if (std::exchange(m_closeAfter, false))
        QDialog::reject();
    return ok;
}

// Replaces the grid's columns and rows with the new header and resets the total. The listing is
// not yet listed or complete until finishListing.
void ReportWindow::streamStarted(const ResultSet& header)
{
    m_headerSeen = true;
    m_model->setResult(header);
    m_listed = false;
    m_complete = false;
    m_runningTotal = Money();
    m_totalColumn = m_totalField.isEmpty() ? -1 : header.columnIndex(m_totalField);
    if (m_total)
        m_total->setText(u"..."_s);
}

// Each batch is added to the total before it reaches the model. With 500 rows shown and 200
// arriving, the progress text shows 700.
void ReportWindow::streamRows(const ResultSet& rows)
{
    for (int row = 0; m_totalColumn >= 0 && row < rows.rowCount(); ++row)
        m_runningTotal += rows.money(row, m_totalColumn);
    m_count->setText(streamProgressText(m_model->rowCount() + rows.rowCount()));
    m_model->appendRows(rows);
}

// outcome is a QueryStream::Outcome passed as int. A complete run that saw no header clears the
// model. If acceptRows refuses, it returns false and the listing stays unlisted. A cancelled or
// failed run after rows began keeps them as listed but incomplete under the key, so imprimir asks
// instead of querying again. Only a failure shows the stream's error.
bool ReportWindow::finishListing(int outcome, const QString& key)
{
    using Outcome = QueryStream::Outcome;
    const int count = m_model->rowCount();
    if (outcome == static_cast<int>(Outcome::Complete)) {
        if (!m_headerSeen) // a statement without rows to show
            m_model->clear();
        if (!acceptRows(m_model->result()))
            return false;
        listed(m_model->result());
        m_listed = true;
        m_complete = true;
        m_listedKey = key;
        m_count->setText(u"Foram encontrados "_s + QString::number(count) + u" registros"_s);
        if (m_total)
            m_total->setText(m_runningTotal.format(MoneyFormat::Spaced));
        return true;
    }
    if (m_headerSeen) {
        m_listed = true;
        m_complete = false;
        m_listedKey = key;
        const QString why = outcome == static_cast<int>(Outcome::Cancelled) ? u"Consulta cancelada: "_s
                                                                            : u"Consulta interrompida: "_s;
        m_count->setText(why + QString::number(count) + u" registros recebidos (lista incompleta)"_s);
        if (m_total)
            m_total->setText(m_runningTotal.format(MoneyFormat::Spaced));
    }
    if (outcome == static_cast<int>(Outcome::Failed))
        m_session.dialogs().error(u"Erro"_s, m_stream->error());
    return false;
}

void ReportWindow::setQuerying(bool on)
{
    // Disabling the CONSULTA group covers every filter and CONSULTAR in one call.
    m_consultar->parentWidget()->setEnabled(!on); // the filters and "&CONSULTAR"
    for (QWidget* w : std::initializer_list<QWidget*> { m_imprimir, m_exportar })
        w->setEnabled(!on);
    for (QWidget* w : m_bottomWidgets)
        w->setEnabled(!on);
    m_cancelar->setVisible(on);
    if (on)
        setCursor(Qt::BusyCursor);
    else
        unsetCursor();
}

bool ReportWindow::isQuerying() const
{
    return m_stream->isRunning();
}

void ReportWindow::cancelar()
{
    m_stream->cancel();
}

void ReportWindow::reject()
{
    // Closing is deferred while a query runs.
    if (isQuerying()) {
        // Closes once the statement has stopped and Consulta has put the window in order.
        m_closeAfter = true;
        m_stream->cancel();
        return;
    }
    QDialog::reject();
}

// Resets the list, the count and any total to their empty state.
void ReportWindow::clearListing()
{
    m_model->clear();
    m_listed = false;
    m_complete = false;
    m_count->setText(u"Foram encontrados 0 registros"_s);
    if (m_total)
        m_total->setText(Money().format(MoneyFormat::Spaced));
}

// Composes afresh from the current filters, without running anything.
QString ReportWindow::statementText() const
{
    SqlText sql(m_session.db());
    composeQuery(sql);
    return sql.text();
}

// Holds the statement plus each filter's shown text, so a change that alters only the printout
// still forces a new query. Check buttons add 0 or 1, and other widget types add nothing. A
// separator character keeps neighbouring parts from running together.
QString ReportWindow::listingKey() const
{
    QStringList parts { statementText() };
    for (const QWidget* filter : m_filters) {
        if (const auto* list = qobject_cast<const QComboBox*>(filter))
            parts << list->currentText();
        else if (const auto* line = qobject_cast<const QLineEdit*>(filter))
            parts << line->text();
        else if (const auto* spin = qobject_cast<const QAbstractSpinBox*>(filter))
            parts << spin->text();
        else if (const auto* label = qobject_cast<const QLabel*>(filter))
            parts << label->text();
        else if (const auto* button = qobject_cast<const QAbstractButton*>(filter))
            parts << QString::number(button->isChecked());
    }
    return parts.join(QChar(0x1f));
}

bool ReportWindow::confirmIncomplete(const QString& action)
{
    return m_session.dialogs().question(u"Confirmação"_s,
        u"A consulta foi interrompida e a lista tem apenas os "_s + QString::number(m_model->rowCount())
            + u" registros recebidos até então. Deseja "_s + action + u" a lista incompleta?"_s);
}

// Queries again when nothing is listed or the filters changed. That query returns false unless it
// completed, so only a complete fresh list prints without asking. An unchanged but incomplete list
// needs confirmation.
void ReportWindow::imprimir()
{
    if (isQuerying())
        return;
    if (!m_listed || m_listedKey != listingKey()) {
        if (!Consulta())
            return;
    } else if (!m_complete && !confirmIncomplete(u"imprimir"_s)) {
        return;
    }
    print();
}

// The title is marked incomplete for a partial list, and fillPrint can stop the print by returning
// false.
void ReportWindow::print()
{
    ResultSet rows = m_model->result();
    ReportLayout layout = printLayout();
    fill(layout, kTitleElement, m_complete ? printTitle() : printTitle() + u" - LISTA INCOMPLETA"_s);
    fill(layout, kCaptionElement, windowTitle());
    fill(layout, kPrintedByElement, u"Impresso por: "_s + m_session.operatorLabel().trimmed());
    if (m_total)
        fill(layout, kTotalElement, m_total->text());
    if (!fillPrint(layout, rows))
        return;
    ReportDocument document(std::move(layout), std::move(rows));
    document.setPrintedAt(m_session.clock().now());
    output().present(document, this);
}

ReportOutput& ReportWindow::output()
{
    return m_output.get(m_session.dialogs());
}

// Runs on every activation: the caption is refreshed and every loaded list is reloaded.
void ReportWindow::FormActivate()
{
    setWindowTitle(m_session.caption(m_title));
    for (const ListFilter& filter : m_lists)
        refill(filter);
}

// The new body takes the grid's place in the layout; the grid and count stay in it, hidden.
void ReportWindow::setBody(QWidget* body)
{
    m_grid->hide();
    m_count->hide();
    m_bottom->insertStretch(0, 1); // the buttons stay at the right
    m_body->insertWidget(m_body->indexOf(m_grid), body, 1);
}

void ReportWindow::reloadList(QComboBox* list)
{
    for (const ListFilter& filter : m_lists) {
        if (filter.list == list)
            refill(filter);
    }
}

void ReportWindow::refill(const ListFilter& filter)
{
    QStringList values;
    try {
        values = filter.loader(m_session.db());
    } catch (const DbError&) {
        // Runs on every activation: a message box here would activate the window again and
        // loop. The query reports the failure when the operator runs it.
        return;
    }
    QComboBox* list = filter.list;
    const QString kept = list->currentText();
    // Blocks the list's signals so clearing and refilling do not fire its change handlers.
    const QSignalBlocker block(list);
    list->clear();
    if (!filter.allItem.isEmpty())
        list->addItem(filter.allItem);
    list->addItems(values);
    if (filter.allItem.isEmpty()) {
        // The operator's typing survives the refill (it runs again after every preview).
        list->setCurrentIndex(-1);
        list->setEditText(kept);
    } else {
        // The earlier choice is kept if it still exists. Otherwise findText gives -1, and max
        // turns that into 0, the all item.
        list->setCurrentIndex(std::max(0, list->findText(kept)));
    }
}

// WindowActivate reaches FormActivate before the default handling.
bool ReportWindow::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate)
        FormActivate();
    return QDialog::event(event);
}

} // namespace zova
