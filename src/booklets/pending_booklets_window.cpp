/*
 * A dialog listing one holder's pending installments. `read` refills the model and the count line,
 * keeps the current row where it can and enables the buttons. It runs on construction and again on
 * each later activation of the dialog itself, so coming back from another window shows fresh data.
 * Deletion and the printed list are handled here. Receiving and stub printing go to the caller's
 * hooks and are disabled when those hooks are empty. Buttons are found again by their caption,
 * which is also their object name.
 */
#include "booklets/pending_booklets_window.h"

#include "booklets/pending_booklets.h"
#include "layouts/booklet_history_layout.h"
#include "layouts/report_output.h"
#include "ui/enter_as_tab.h"
#include "ui/field_helpers.h"
#include "ui/result_table_model.h"
#include "ui/session.h"
#include "ui/title_band.h"

#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QTableView>
#include <QVBoxLayout>
#include <set>
#include <utility>

using namespace Qt::StringLiterals;

namespace zova {

namespace {
// These captions are also the buttons' object names and the keys `button()` searches by, so each
// must differ from the others.
const QString kReceber = u"&RECEBER (F2)"_s;
const QString kExcluir = u"EXCL&UIR"_s;
const QString kParcela = u"IMPRIMIR &PARCELA"_s;
const QString kRelatorio = u"&IMPRIMIR RELATÓRIO"_s;
const QString kSair = u"&SAIR"_s;
} // namespace

PendingBookletsWindow::PendingBookletsWindow(
    Session& session, qint64 holderId, const QString& holderName, PendingBookletsHooks hooks, QWidget* parent)
    : QDialog(parent ? parent : session.mainWindow())
    , m_session(session)
    , m_holderId(holderId)
    , m_holderName(holderName)
    , m_hooks(std::move(hooks))
    , m_activation(session.dialogs())
{
    setObjectName(u"PendingBookletsWindow"_s);
    setWindowTitle(session.caption(u"CARNÊ COM PARCELAS PENDENTES"_s));
    auto makeNamed = [this](const QString& text, QWidget* parentWidget) {
        QPushButton* b = makeButton(text, parentWidget);
        b->setObjectName(text);
        // The width comes from the caption's size hint when the button is made.
        b->setMinimumWidth(b->sizeHint().width()); // the caption never squeezed by the holder's name
        m_buttons.push_back(b);
        return b;
    };

    auto* consulta = new QGroupBox(u"CONSULTA"_s, this);
    auto* cg = new QHBoxLayout(consulta);
    cg->addWidget(captionLabel(u"CÓD.:"_s, consulta));
    // The code is padded to four digits: holder 42 shows as "0042 - " followed by the name. Longer
    // codes are not cut.
    m_holder
        = new QLabel(QString::number(holderId).rightJustified(4, u'0') + u" - "_s + holderName, consulta);
    m_holder->setObjectName(u"holder"_s);
    cg->addWidget(m_holder, 1);
    cg->addWidget(makeNamed(kRelatorio, consulta));
    cg->addWidget(makeNamed(kSair, consulta));

    auto* actions = new QHBoxLayout;
    actions->addWidget(makeNamed(kReceber, this));
    actions->addWidget(makeNamed(kExcluir, this));
    actions->addWidget(makeNamed(kParcela, this));
    actions->addStretch(1);

    m_model = new ResultTableModel(
        { { u"parcela_boleto"_s, u"Parcela"_s, CellFormat::integer(), {}, 70 },
            { u"valor_parcela_boleto"_s, u"Valor"_s, CellFormat::currency(), {}, 110 },
            { u"vencimento_parcela_boleto"_s, u"Vencimento"_s, CellFormat::date(), {}, 110 },
            { u"status_parcela_boleto"_s, u"Status"_s } },
        this);
    m_grid = new QTableView(this);
    setupGrid(*m_grid, *m_model);
    // Several rows can be selected, so "IMPRIMIR &PARCELA" can print more than one stub.
    m_grid->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_count = captionLabel(u"Foram encontrados 0 registros"_s, this);

    auto* body = new QVBoxLayout;
    body->setContentsMargins(10, 8, 10, 10);
    body->setSpacing(6);
    body->addWidget(consulta);
    body->addLayout(actions);
    body->addWidget(m_count);
    body->addWidget(m_grid, 1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(new TitleBand(u"CARNÊ COM PARCELAS PENDENTES"_s, this));
    layout->addLayout(body, 1);
    resize(640, 480);

    EnterAsTab::install(this);
    bindEscape(this, [this] { reject(); });
    auto* f2 = new QShortcut(QKeySequence(Qt::Key_F2), this);
    connect(f2, &QShortcut::activated, this, [this] {
        // F2 does what the button does, and only while the button is enabled: that means rows are
        // present and a receive hook exists.
        if (QPushButton* b = button(kReceber); b && b->isEnabled())
            receber();
    });
    connect(button(kReceber), &QPushButton::clicked, this, &PendingBookletsWindow::receber);
    connect(button(kExcluir), &QPushButton::clicked, this, &PendingBookletsWindow::excluir);
    connect(button(kParcela), &QPushButton::clicked, this, &PendingBookletsWindow::imprimirParcela);
    connect(button(kRelatorio), &QPushButton::clicked, this, &PendingBookletsWindow::imprimirRelatorio);
    connect(button(kSair), &QPushButton::clicked, this, &QDialog::reject);
    // The constructor has already read the list, so the flag makes the first activation skip a
    // second read.
    Consulta();
    m_justRead = true;
}

PendingBookletsWindow::~PendingBookletsWindow() = default;

// A linear search over the buttons made by makeNamed; it returns nullptr for an unknown caption.
QPushButton* PendingBookletsWindow::button(const QString& text) const
{
    for (QPushButton* b : m_buttons) {
        if (b->objectName() == text)
            return b;
    }
    return nullptr;
}

bool PendingBookletsWindow::event(QEvent* event)
{
    // Not when a box hands the activation back: a failing read would show its box for ever.
    if (m_activation.isOwnActivation(event) && !std::exchange(m_justRead, false))
        read(!m_activation.failureTold());
    return QDialog::event(event);
}

void PendingBookletsWindow::read(bool tellFailure)
{
    // The row is restored after the reload and clamped to the new size. If row 5 was current and 5
    // rows remain, row 4 becomes current. With no current row (-1), row 0 is chosen.
    const int keep = currentRow();
    try {
        m_model->setResult(loadPendingInstallments(m_session.db(), m_holderId));
    } catch (const DbError& e) {
        if (tellFailure)
            m_session.dialogs().error(u"Erro"_s, e.message());
        // After a failed read, the grid is empty, the count shows 0, and the report and receive
        // buttons are disabled.
        m_model->clear();
    }
    const int rows = m_model->rowCount();
    m_count->setText(u"Foram encontrados "_s + QString::number(rows) + u" registros"_s);
    if (rows > 0)
        m_grid->setCurrentIndex(m_model->index(std::clamp(keep, 0, rows - 1), 0));
    button(kRelatorio)->setEnabled(rows > 0);
    button(kReceber)->setEnabled(rows > 0 && m_hooks.receive);
    // This button depends only on the hook, so it stays enabled with an empty list.
    button(kParcela)->setEnabled(static_cast<bool>(m_hooks.printStubs));
}

int PendingBookletsWindow::currentRow() const
{
    const QModelIndex current = m_grid->currentIndex();
    return current.isValid() ? current.row() : -1;
}

PendingBookletRow PendingBookletsWindow::rowAt(int row) const
{
    const ResultSet& rs = m_model->result();
    // `id_boleto` is read as optional because some rows hold NULL there.
    return { m_holderId, rs.text(row, u"titular"), rs.optInteger(row, u"id_boleto"),
        rs.integer(row, u"parcela_boleto"), rs.money(row, u"valor_parcela_boleto"),
        rs.date(row, u"vencimento_parcela_boleto"), rs.text(row, u"status_parcela_boleto") };
}

void PendingBookletsWindow::receber()
{
    const int row = currentRow();
    if (row < 0 || !m_hooks.receive)
        return;
    // If the hook showed an error of its own, the reload does not show another.
    const int errorsBefore = m_session.dialogs().errorsShown();
    m_hooks.receive(rowAt(row), this);
    read(m_session.dialogs().errorsShown() == errorsBefore); // a failed receipt has told already
}

void PendingBookletsWindow::excluir()
{
    const int row = currentRow();
    if (row < 0)
        return;
    const PendingBookletRow p = rowAt(row);
    if (!m_session.dialogs().question(u"Confirmação"_s,
            u"Deseja realmente efetuar a exclusão da parcela "_s + QString::number(p.parcela)
                + u" do Titular "_s + m_holderName + u"?"_s))
        return;
    try {
        // Passing the due date as well lets a repeated number delete only the selected row.
        deletePendingInstallment(m_session.db(), m_holderId, p.parcela, p.vencimento);
    } catch (const DbError& e) {
        m_session.dialogs().error(u"Erro"_s,
            u"Ocorreu um erro ao fazer exclusão da parcela selecionada. Procedimento cancelado. Erro: "_s
                + e.message() + u"."_s);
        return;
    }
    // The log entry is written only after the deletion and the reload.
    Consulta();
    m_session.GravaLog(u"EXCLUIU BOLETO ATRASADO - TITULAR "_s + m_holderName);
}

void PendingBookletsWindow::imprimirRelatorio()
{
    if (m_model->isEmpty())
        return;
    // The report is built from the rows already loaded, not from a new read, and is stamped with
    // the session clock's current time.
    const ReportDocument document = bookletHistoryReport(m_model->result(), u"CARNÊ COM PARCELAS PENDENTES"_s,
        m_holderName, m_holderId, windowTitle(), m_session.clock().now());
    m_output.get(m_session.dialogs()).present(document, this);
}

void PendingBookletsWindow::imprimirParcela()
{
    if (!m_hooks.printStubs)
        return;
    // The set puts the rows in grid order (due date, then number, as loaded) rather than in the
    // order they were clicked. With nothing selected, the hook gets an empty vector.
    std::set<int> rows;
    for (const QModelIndex& index : m_grid->selectionModel()->selectedRows())
        rows.insert(index.row());
    std::vector<PendingBookletRow> chosen;
    for (int row : rows)
        chosen.push_back(rowAt(row));
    m_hooks.printStubs(chosen);
}

} // namespace zova
