/*
 * Runs the window where collectors' external receipts are entered, deleted, listed by period,
 * collector and city, totalled and printed. The constructor builds the entry group, the query
 * group, the grid over a ResultTableModel and the totals row, then wires the actions. Inicializa
 * then sets the current month and loads the pick lists and the grid. Saving runs checkRequired,
 * the date check and readReceipt before insertExternalReceipt. Both saving and deleting end by
 * reloading the lists and the grid, so the totals and the selection are recomputed from the rows
 * in m_model. Printing reuses the totals boxes and the loaded rows.
 */
#include "receipts/external_receipts_window.h"

#include "core/dates.h"
#include "layouts/external_receipts_layout.h"
#include "layouts/report_document.h"
#include "layouts/report_output.h"
#include "receipts/amount_keys.h"
#include "receipts/external_receipts.h"
#include "ui/date_edit.h"
#include "ui/enter_as_tab.h"
#include "ui/field_helpers.h"
#include "ui/result_table_model.h"
#include "ui/session.h"
#include "ui/sizing.h"
#include "ui/title_band.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableView>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace zova {
namespace {

const QString kTitle = u"RECEBIMENTOS EXTERNOS"_s;
const QString kAllCollectors = u"TODOS"_s;
const QString kAllCities = u"TODAS"_s;

// Digits and the editing keys; anything else is refused with the numeric-keys warning.
class TicketKeys : public QObject {
public:
    // Parented to the field, so the filter lives and dies with it and the caller keeps no pointer.
    TicketKeys(QLineEdit* field, Dialogs& dialogs)
        : QObject(field)
        , m_dialogs(dialogs)
    {
        field->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress && !isNumericSearchKey(static_cast<QKeyEvent*>(event))) {
            m_dialogs.warning(u"Atenção"_s, u"Insira somente valores numéricos!"_s);
            // Returning true swallows the key, so the refused character never reaches the field.
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    Dialogs& m_dialogs;
};

std::vector<GridColumn> receiptColumns()
{
    const CellFormat money = CellFormat::currency(MoneyFormat::Grouped);
    // The first entry of each column must match a column that loadExternalReceipts selects. Codigo
    // is selected but not shown, and gravar and excluir still read it from the model's result.
    return {
        { u"Data"_s, u"Data"_s, CellFormat::date() },
        { u"Cobrador"_s, u"Cobrador"_s, CellFormat::text(), std::nullopt, 0, {}, sample::name().left(24) },
        { u"Cidade"_s, u"Cidade"_s, CellFormat::text(), std::nullopt, 0, {}, sample::city() },
        { u"ValorBruto"_s, u"Valor Bruto"_s, money },
        { u"Comissao"_s, u"VL Comiss."_s, money },
        { u"Despesas"_s, u"Despesas"_s, money },
        { u"DescDespesa"_s, u"Desc. Desp."_s, CellFormat::text(), std::nullopt, 160, {}, {}, true, true },
        { u"Ticket"_s, u"Tickets"_s, CellFormat::integer() },
        { u"ValorLiquido"_s, u"Valor Líquido"_s, money },
    };
}

QComboBox* pickList(QWidget* parent)
{
    auto* list = new QComboBox(parent);
    list->setMinimumWidth(170);
    fitListToItems(list);
    return list;
}

QLineEdit* amountField(int maxLength, Dialogs& dialogs, QWidget* parent)
{
    auto* field = new QLineEdit(parent);
    // A length of 0 leaves the field unlimited, which the gross amount uses.
    if (maxLength > 0)
        field->setMaxLength(maxLength);
    field->setAlignment(Qt::AlignRight);
    reserveWidth(field, { u"00.000,00"_s });
    restrictToAmountKeys(field, dialogs);
    return field;
}

// Fills a pick list: `first` ("TODOS", "TODAS") chosen when given, otherwise nothing chosen.
void refillList(QComboBox* list, const QString& first, const QStringList& values)
{
    // Blocks currentIndexChanged while refilling, so clearing the entry collector does not run
    // CarregaCidade; CarregaLista clears the city list itself instead.
    const QSignalBlocker block(list);
    list->clear();
    if (!first.isEmpty())
        list->addItem(first);
    list->addItems(values);
    // Index -1 leaves an entry list with nothing chosen, which checkRequired reports as empty.
    list->setCurrentIndex(first.isEmpty() ? -1 : 0);
}

QString filterValue(const QComboBox* list, const QString& all)
{
    const QString text = list->currentText().trimmed();
    // The all-entry maps to an empty string, which loadExternalReceipts takes as no filter.
    return text == all ? QString() : text;
}

// The amount as a plain number, the way the deletion question names it: 850, 850,5, 850,25.
QString plainNumber(Money amount)
{
    QString text = amount.format(MoneyFormat::Bare);
    // Trailing zeros are chopped only while a comma is present, so 850 stays whole: "850,50"
    // becomes "850,5", and "850,00" becomes "850," and then "850".
    while (text.endsWith(u'0') && text.contains(u','))
        text.chop(1);
    if (text.endsWith(u','))
        text.chop(1);
    return text;
}

} // namespace

ExternalReceiptsWindow::ExternalReceiptsWindow(Session& session, QWidget* parent)
    : QDialog(parent ? parent : session.mainWindow())
    , m_session(session)
{
    setWindowTitle(session.caption(kTitle));
    QVBoxLayout* body = addTitledBody(*this, kTitle, 6);
    body->addWidget(buildEntry());
    body->addWidget(buildQuery());
    // The model and grid are added after the two groups, so the grid sits between the query group
    // and the totals.
    m_model = new ResultTableModel(receiptColumns(), this);
    m_grid = new QTableView(this);
    setupGrid(*m_grid, *m_model);
    body->addWidget(m_grid, 1);
    body->addLayout(buildTotals());
    keepAtLeast(*this, QSize(1080, 620));
    // Actions are wired before Inicializa, but refillList blocks its own signals, so loading the
    // lists does not fire the city lookup.
    connectActions();
    // Needs every widget and the model in place, since it sets dates, fills lists and loads the
    // grid.
    Inicializa();
}

ExternalReceiptsWindow::~ExternalReceiptsWindow() = default;

QWidget* ExternalReceiptsWindow::buildEntry()
{
    auto* group = new QGroupBox(u"CADASTRAR RECEBIMENTO"_s, this);
    Dialogs& dialogs = m_session.dialogs();
    m_cobrador = pickList(group);
    m_cidade = pickList(group);
    m_bruto = amountField(0, dialogs, group);
    m_comissao = amountField(8, dialogs, group);
    m_despesas = amountField(8, dialogs, group);
    m_desc = upperEdit(100, group);
    m_desc->setMinimumWidth(220);
    m_tickets = new QLineEdit(group);
    m_tickets->setMaxLength(8);
    m_tickets->setAlignment(Qt::AlignRight);
    reserveWidth(m_tickets, { u"00000"_s });
    new TicketKeys(m_tickets, dialogs);
    m_liquido = new QLineEdit(group);
    m_liquido->setReadOnly(true);
    m_liquido->setEnabled(false);
    m_liquido->setAlignment(Qt::AlignRight);
    reserveWidth(m_liquido, { u"R$ 00.000,00"_s });
    m_data = new DateEdit(group);
    m_data->setFixedWidth(m_data->fontMetrics().horizontalAdvance(u"00/00/00000"_s) + 24);

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(2);
    // Five fields go across the top row, in grid columns 0 to 4.
    const std::pair<const char16_t*, QWidget*> top[] = { { u"Cobrador", m_cobrador }, { u"Cidade", m_cidade },
        { u"Valor Bruto", m_bruto }, { u"VL Comiss.", m_comissao }, { u"Despesas", m_despesas } };
    const std::pair<const char16_t*, QWidget*> bottom[] = { { u"Desc. Despesa", m_desc },
        { u"Tickets", m_tickets }, { u"Valor Líquido", m_liquido }, { u"Data", m_data } };
    for (int i = 0; i < 5; ++i) {
        grid->addWidget(captionLabel(QString::fromUtf16(top[i].first), group), 0, i);
        grid->addWidget(top[i].second, 1, i);
    }
    // The description takes the room of the two lists above it.
    grid->addWidget(captionLabel(QString::fromUtf16(bottom[0].first), group), 2, 0);
    grid->addWidget(bottom[0].second, 3, 0, 1, 2);
    // The other bottom fields start one column to the right, at columns 2 to 4, because the
    // description spans columns 0 and 1.
    for (int i = 1; i < 4; ++i) {
        grid->addWidget(captionLabel(QString::fromUtf16(bottom[i].first), group), 2, i + 1);
        grid->addWidget(bottom[i].second, 3, i + 1);
    }
    m_gravar = makeButton(u"&GRAVAR"_s, group);
    m_excluir = makeButton(u"&EXCLUIR"_s, group);
    m_imprimir = makeButton(u"I&MPRIMIR"_s, group);
    m_limpar = makeButton(u"&LIMPAR"_s, group);
    m_sair = makeButton(u"&SAIR"_s, group);
    auto* buttons = new QGridLayout;
    buttons->addWidget(m_gravar, 0, 0);
    buttons->addWidget(m_excluir, 0, 1);
    buttons->addWidget(m_imprimir, 0, 2);
    buttons->addWidget(m_limpar, 1, 0);
    buttons->addWidget(m_sair, 1, 2);
    auto* row = new QHBoxLayout(group);
    row->addLayout(grid);
    row->addStretch(1);
    row->addLayout(buttons);
    return group;
}

QWidget* ExternalReceiptsWindow::buildQuery()
{
    auto* group = new QGroupBox(u"CONSULTA"_s, this);
    m_from = new DateEdit(group);
    m_to = new DateEdit(group);
    for (DateEdit* d : { m_from, m_to })
        d->setFixedWidth(d->fontMetrics().horizontalAdvance(u"00/00/00000"_s) + 24);
    m_qCobrador = pickList(group);
    m_qCidade = pickList(group);
    m_ok = makeButton(u"&OK"_s, group);
    m_cancela = makeButton(u"&CANCELA"_s, group);
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(2);
    const std::pair<const char16_t*, QWidget*> fields[] = { { u"Data Inicial", m_from },
        { u"Data Final", m_to }, { u"Cobrador", m_qCobrador }, { u"Cidade", m_qCidade } };
    for (int i = 0; i < 4; ++i) {
        grid->addWidget(captionLabel(QString::fromUtf16(fields[i].first), group), 0, i);
        grid->addWidget(fields[i].second, 1, i);
    }
    grid->addWidget(m_ok, 1, 4);
    grid->addWidget(m_cancela, 1, 5);
    auto* row = new QHBoxLayout(group);
    row->addLayout(grid);
    row->addStretch(1);
    return group;
}

QLayout* ExternalReceiptsWindow::buildTotals()
{
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    // The order here is the index order of m_totals, which CalculaTotal fills and imprimir reads.
    const char16_t* captions[]
        = { u"TOT. BRUTO", u"TOT. COMISS.", u"TOT. DESP. ", u"TOT. TICKETS", u"TOT. LÍQUIDO" };
    for (int i = 0; i < 5; ++i) {
        auto* column = new QVBoxLayout;
        column->setSpacing(2);
        m_totals[i] = new QLineEdit(this);
        m_totals[i]->setReadOnly(true);
        // Totals are read-only and are skipped by the tab chain.
        m_totals[i]->setFocusPolicy(Qt::NoFocus);
        m_totals[i]->setAlignment(Qt::AlignRight);
        reserveWidth(m_totals[i], { u"R$ 000.000,00"_s });
        column->addWidget(captionLabel(QString::fromUtf16(captions[i]), this));
        column->addWidget(m_totals[i]);
        row->addLayout(column);
    }
    return row;
}

void ExternalReceiptsWindow::connectActions()
{
    EnterAsTab* enter = EnterAsTab::install(this);
    // Enter on the date, the last entry field, saves.
    enter->setEnterAction(m_data, [this] {
        gravar();
        return true;
    });
    bindEscape(this, [this] { reject(); });
    // Choosing a collector reloads the city list with the cities of that collector's active
    // holders.
    connect(m_cobrador, &QComboBox::currentIndexChanged, this, [this] { CarregaCidade(); });
    for (QLineEdit* field : { m_comissao, m_despesas })
        connect(field, &QLineEdit::editingFinished, this, [this] { Calcula(); });
    connect(m_gravar, &QPushButton::clicked, this, [this] { gravar(); });
    connect(m_excluir, &QPushButton::clicked, this, [this] { excluir(); });
    connect(m_imprimir, &QPushButton::clicked, this, &ExternalReceiptsWindow::imprimir);
    connect(m_limpar, &QPushButton::clicked, this, &ExternalReceiptsWindow::LimparCampos);
    connect(m_sair, &QPushButton::clicked, this, &ExternalReceiptsWindow::reject);
    connect(m_ok, &QPushButton::clicked, this, [this] { Carrega(); });
    // CANCELA resets the period to the current month and reloads the lists and the grid.
    connect(m_cancela, &QPushButton::clicked, this, &ExternalReceiptsWindow::Inicializa);
}

bool ExternalReceiptsWindow::event(QEvent* event)
{
    // The caption is read from the session again each time the window is activated.
    if (event->type() == QEvent::WindowActivate)
        setWindowTitle(m_session.caption(kTitle));
    return QDialog::event(event);
}

void ExternalReceiptsWindow::Inicializa()
{
    const QDate today = m_session.clock().today();
    // The query period is the whole current month: in a 30-day month it runs from the 1st to the
    // 30th.
    m_from->setDate(QDate(today.year(), today.month(), 1));
    m_to->setDate(QDate(today.year(), today.month(), today.daysInMonth()));
    m_data->setDate(today);
    CarregaLista();
    Carrega();
}

void ExternalReceiptsWindow::CarregaLista()
{
    Connection& db = m_session.db();
    try {
        refillList(m_cobrador, {}, holderCollectors(db));
        refillList(m_qCobrador, kAllCollectors, receiptCollectors(db));
        refillList(m_qCidade, kAllCities, receiptCities(db));
    } catch (const DbError& e) {
        m_session.dialogs().error(u"Erro"_s, e.message());
    }
    // The city list depends on the chosen collector, and refillList left no collector chosen.
    m_cidade->clear();
}

void ExternalReceiptsWindow::CarregaCidade()
{
    QStringList cities;
    // With no collector chosen, the city list is emptied.
    if (m_cobrador->currentIndex() >= 0) {
        try {
            cities = collectorCities(m_session.db(), m_cobrador->currentText());
        } catch (const DbError& e) {
            m_session.dialogs().error(u"Erro"_s, e.message());
        }
    }
    refillList(m_cidade, {}, cities);
}

bool ExternalReceiptsWindow::Carrega()
{
    for (DateEdit* d : { m_from, m_to }) {
        // Both ends of the period must be valid before querying, and the first invalid one gets
        // the focus.
        if (!d->date().isValid()) {
            m_session.dialogs().error(u"Erro"_s, u"'"_s + d->text() + u"' não é uma data válida"_s);
            d->setFocus();
            return false;
        }
    }
    try {
        m_model->setResult(loadExternalReceipts(m_session.db(),
            { m_from->date(), m_to->date(), filterValue(m_qCobrador, kAllCollectors),
                filterValue(m_qCidade, kAllCities) }));
    } catch (const DbError& e) {
        m_session.dialogs().error(u"Erro"_s, e.message());
        return false;
    }
    // Selecting the first row gives excluir a current row to work on.
    if (!m_model->isEmpty())
        m_grid->selectRow(0);
    CalculaTotal();
    m_cobrador->setFocus();
    return true;
}

void ExternalReceiptsWindow::CalculaTotal()
{
    const ExternalReceiptTotals t = totalExternalReceipts(m_model->result());
    m_totals[0]->setText(t.bruto.format(MoneyFormat::Spaced));
    m_totals[1]->setText(t.comissao.format(MoneyFormat::Spaced));
    m_totals[2]->setText(t.despesas.format(MoneyFormat::Spaced));
    // Tickets are padded to three digits: 7 shows as 007, and 1234 stays 1234.
    m_totals[3]->setText(QString::number(t.tickets).rightJustified(3, u'0'));
    m_totals[4]->setText(t.liquido.format(MoneyFormat::Spaced));
}

QStringList ExternalReceiptsWindow::totalTexts() const
{
    QStringList out;
    for (const QLineEdit* t : m_totals)
        out << t->text();
    return out;
}

void ExternalReceiptsWindow::Calcula()
{
    // Cleared first, so the box stays empty while the gross or commission is empty or any amount
    // does not parse.
    m_liquido->clear();
    if (m_bruto->text().trimmed().isEmpty() || m_comissao->text().trimmed().isEmpty())
        return;
    const std::optional<Money> bruto = Money::parse(m_bruto->text());
    const std::optional<Money> comissao = Money::parse(m_comissao->text());
    // Empty expenses count as zero.
    std::optional<Money> despesas = Money();
    if (!m_despesas->text().trimmed().isEmpty())
        despesas = Money::parse(m_despesas->text());
    if (bruto && comissao && despesas)
        m_liquido->setText((*bruto - *comissao - *despesas).format(MoneyFormat::Spaced));
}

void ExternalReceiptsWindow::LimparCampos()
{
    m_cobrador->setCurrentIndex(-1);
    m_cidade->setCurrentIndex(-1);
    m_qCobrador->setCurrentIndex(0);
    m_qCidade->setCurrentIndex(0);
    for (QLineEdit* f : { m_bruto, m_comissao, m_despesas, m_tickets, m_liquido, m_desc })
        f->clear();
    if (!m_model->isEmpty())
        m_grid->selectRow(0);
    m_cobrador->setFocus();
}

bool ExternalReceiptsWindow::checkRequired()
{
    // Checked in this order, and the first empty field gets the focus; expenses and description
    // are optional.
    const std::pair<QWidget*, const char16_t*> required[] = {
        { m_cobrador, u"Cobrador" },
        { m_cidade, u"Cidade" },
        { m_bruto, u"Valor Bruto" },
        { m_comissao, u"Comissão" },
        { m_tickets, u"Tickets" },
    };
    for (const auto& [field, name] : required) {
        const auto* list = qobject_cast<QComboBox*>(field);
        // A pick list counts as empty when nothing is chosen, and a line edit when its trimmed
        // text is empty.
        const bool empty
            = list ? list->currentIndex() < 0 : static_cast<QLineEdit*>(field)->text().trimmed().isEmpty();
        if (empty) {
            m_session.dialogs().error(
                u"Erro"_s, u"O campo \""_s + QString::fromUtf16(name) + u"\" é obrigatório!"_s);
            field->setFocus();
            return false;
        }
    }
    return true;
}

namespace {

// The amounts as typed; a text that is not a number is refused as the platform refuses it.
std::optional<ExternalReceipt> readReceipt(const QLineEdit* bruto, const QLineEdit* comissao,
    const QLineEdit* despesas, const QLineEdit* tickets, Dialogs& dialogs)
{
    ExternalReceipt r;
    // Gross and commission are required, so a parse failure of either refuses the whole receipt.
    for (auto [field, target] : { std::pair { bruto, &r.bruto }, std::pair { comissao, &r.comissao } }) {
        const std::optional<Money> m = Money::parse(field->text());
        if (!m) {
            dialogs.error(
                u"Erro"_s, u"'"_s + field->text() + u"' não é um valor de ponto flutuante válido"_s);
            return std::nullopt;
        }
        *target = *m;
    }
    // Empty expenses stay absent and are later stored as NULL.
    if (!despesas->text().trimmed().isEmpty()) {
        r.despesas = Money::parse(despesas->text());
        if (!r.despesas) {
            dialogs.error(
                u"Erro"_s, u"'"_s + despesas->text() + u"' não é um valor de ponto flutuante válido"_s);
            return std::nullopt;
        }
    }
    bool ok = false;
    // Tickets must parse as a whole number from the trimmed text.
    r.tickets = tickets->text().trimmed().toLongLong(&ok);
    if (!ok) {
        dialogs.error(u"Erro"_s, u"'"_s + tickets->text() + u"' não é um valor inteiro válido"_s);
        return std::nullopt;
    }
    return r;
}

} // namespace

bool ExternalReceiptsWindow::gravar()
{
    if (!checkRequired())
        return false;
    Dialogs& dialogs = m_session.dialogs();
    if (!m_data->date().isValid()) {
        dialogs.error(u"Erro"_s, u"'"_s + m_data->text() + u"' não é uma data válida"_s);
        m_data->setFocus();
        return false;
    }
    // readReceipt fills only the amounts and tickets; the date, collector, city and description
    // are set below.
    std::optional<ExternalReceipt> receipt = readReceipt(m_bruto, m_comissao, m_despesas, m_tickets, dialogs);
    if (!receipt)
        return false;
    receipt->data = m_data->date();
    receipt->cobrador = m_cobrador->currentText();
    receipt->cidade = m_cidade->currentText();
    receipt->descDespesa = m_desc->text().trimmed();
    // The net is worked out from the amounts being stored, whatever the box showed.
    const QString net = receipt->liquido().format(MoneyFormat::Spaced);
    // Shown before the confirmation, so the operator sees the net that will be stored.
    m_liquido->setText(net);
    qint64 codigo = 0;
    // Declining stores nothing, yet the form is still cleared and the lists and grid are reloaded
    // below.
    if (dialogs.question(u"Confirmar salvamento"_s, u"Deseja gravar novo recebimento?"_s)) {
        try {
            codigo = insertExternalReceipt(m_session.db(), *receipt);
            m_session.GravaLog(u"INSERIU RECEBIMENTO - "_s + receipt->cobrador + u" - "_s
                + dateText(m_session.clock().today()) + u" - "_s + net);
        } catch (const DbError& e) {
            dialogs.error(u"Erro"_s,
                u"Ocorreu um erro ao fazer inclusão. Procedimento cancelado. Erro: "_s + e.message()
                    + u"."_s);
        }
    }
    // Lists are reloaded first so that a new collector or city appears in the query lists.
    // LimparCampos then resets the choices, and Carrega reloads the grid.
    CarregaLista();
    LimparCampos();
    Carrega();
    m_qCobrador->setCurrentIndex(0);
    // codigo stays 0 unless the insert returned, so the grid moves to the new row only after a
    // receipt was stored.
    if (codigo)
        moveToValue(*m_grid, *m_model, u"Codigo", codigo);
    return codigo != 0;
}

bool ExternalReceiptsWindow::excluir()
{
    Dialogs& dialogs = m_session.dialogs();
    // The Codigo of the grid's current row; an empty grid or a zero code leaves nothing to delete.
    const qint64 codigo = currentInteger(*m_grid, *m_model, u"Codigo");
    if (m_model->isEmpty() || !codigo) {
        dialogs.warning(u"Atenção"_s, u"Não existe registro para exclusão."_s);
        return false;
    }
    const ResultSet& rows = m_model->result();
    const int row = m_grid->currentIndex().row();
    if (!dialogs.question(u"Confirmar exclusão"_s,
            u"Você está prestes a excluir o item \""_s + rows.text(row, u"Cobrador") + u"\" - \""_s
                + plainNumber(rows.money(row, u"ValorLiquido")) + u"\". Deseja realmente continuar?"_s))
        return false;
    bool deleted = false;
    try {
        deleted = deleteExternalReceipt(m_session.db(), codigo);
        // False means another workstation deleted the receipt first, and the reload below drops it
        // from the grid.
        if (!deleted)
            dialogs.warning(u"Atenção"_s,
                u"Este recebimento não existe mais: foi excluído em outra estação. A lista foi atualizada."_s);
    } catch (const DbError& e) {
        dialogs.error(u"Erro"_s,
            u"Ocorreu um erro ao fazer exclusão. Procedimento cancelado. Erro: "_s + e.message() + u"."_s);
    }
    LimparCampos();
    // Inicializa reloads the lists and the grid, and also resets the period to the current month.
    Inicializa();
    return deleted;
}

void ExternalReceiptsWindow::imprimir()
{
    ReportLayout layout = externalReceiptsLayout();
    // The filter line uses the query fields as they stand now, while the rows are those last
    // loaded into the model.
    layout.setText(u"filterLine",
        u"COBRADOR: "_s + m_qCobrador->currentText() + u" - CIDADE: "_s + m_qCidade->currentText()
            + u" - PERÍORO: "_s + m_from->text() + u" A "_s + m_to->text());
    const char16_t* names[] = { u"totBruto", u"totComissao", u"totDespesas", u"totTickets", u"totLiquido" };
    // Totals are copied from the boxes, in the order buildTotals created them.
    for (int i = 0; i < 5; ++i)
        layout.setText(names[i], m_totals[i]->text());
    const QDateTime now = m_session.clock().now();
    // The long date is written in Brazilian Portuguese, whatever the system locale.
    layout.setText(
        u"longDate", QLocale(QLocale::Portuguese, QLocale::Brazil).toString(now.date(), QLocale::LongFormat));
    ReportDocument document(std::move(layout), m_model->result());
    // The document is stamped with the same moment the long date came from.
    document.setPrintedAt(now);
    output().present(document, this);
}

ReportOutput& ExternalReceiptsWindow::output()
{
    return m_output.get(m_session.dialogs());
}

} // namespace zova
