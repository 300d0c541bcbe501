/*
 * The holder registration dialog. It builds the holder fields, a toolbar with a record navigator
 * and counter, a searchable holder grid, a notes panel and a dependents panel. It moves between
 * browsing, editing a holder (m_editing, flipped by TrataBotoes) and editing a dependent
 * (m_dependentEditing, reported by the panel's editingChanged signal). applyButtonStates derives
 * every enabled and visible state from those flags and m_readOnly. Keys are wired here: Enter runs
 * actions on chosen fields, Escape cancels the innermost edit or closes, and Insert starts a new
 * holder. Closing is refused while either edit is open.
 */
#include "holders/holder_window.h"

#include "holders/dependents_panel.h"
#include "holders/notes_panel.h"
#include "ui/date_edit.h"
#include "ui/enter_as_tab.h"
#include "ui/field_helpers.h"
#include "ui/masked_line_edit.h"
#include "ui/record_navigator.h"
#include "ui/result_table_model.h"
#include "ui/session.h"
#include "ui/sizing.h"
#include "ui/title_band.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace zova {

namespace {

// The same text is used for the window caption, the title band and the caption rebuilt on each
// activation.
const QString kTitle = u"CADASTRO DE TITULARES/DEPENDENTES"_s;

} // namespace

HolderWindow::HolderWindow(Session& session, HolderWindowHooks hooks, QWidget* parent)
    : QDialog(parent)
    , m_session(session)
    , m_hooks(std::move(hooks))
    // Changes are for operators who entered with their login; standard mode
    // only browses.
    , m_readOnly(!session.hasOperator())
{
    setWindowTitle(session.caption(kTitle));
    m_fieldsGroup = buildFields();
    m_toolbar = buildToolbar();
    m_searchGroup = buildSearchGroup();
    m_notes = new NotesPanel(session, this, this);
    m_dependents = new DependentsPanel(session, this);
    // Hidden while a holder is edited, without the holder's half growing into its place.
    QSizePolicy keep = m_dependents->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    m_dependents->setSizePolicy(keep);
    m_navigator->setView(m_grid);

    auto* left = new QVBoxLayout;
    left->addWidget(m_fieldsGroup, 1);
    auto* right = new QVBoxLayout;
    right->addWidget(m_searchGroup, 3);
    right->addWidget(m_notes, 2);
    auto* upper = new QHBoxLayout;
    upper->addLayout(left, 5);
    upper->addLayout(right, 2);
    auto* body = new QVBoxLayout;
    body->setContentsMargins(8, 6, 8, 8);
    body->setSpacing(6);
    body->addLayout(upper, 3);
    body->addWidget(m_toolbar);
    body->addWidget(m_dependents, 2);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(new TitleBand(kTitle, this));
    layout->addLayout(body, 1);

    connect(m_dependents, &DependentsPanel::editingChanged, this, &HolderWindow::onDependentEditing);
    connect(m_dependents, &DependentsPanel::dependentsChanged, this, [this] {
        if (m_hooks.dependentsChanged)
            m_hooks.dependentsChanged();
    });
    // Runs after the dependents panel exists, since it reaches that panel's status field and
    // buttons.
    wireKeys();

    // The window opens in browse state: fields are disabled, m_editing is false, and
    // applyButtonStates sets the toolbar to match.
    DesabilitaCampos();
    m_dtContrato->setEnabled(false);
    applyButtonStates();
    CarregaCobrador();
    CarregaVendedor();
    CarregaPlano();
    CarregaCidade();
    CarregaReligiao();
    // Shows the holder that the opening window had selected, passed in through the hooks.
    reloadGrid(m_hooks.selectedHolder);
    if (!m_hooks.desktop.open)
        m_hooks.desktop = DocumentDesktop::system(session.dialogs());
    // Documents need a holder: without one stored the window has no menu.
    if (m_model->rowCount() > 0)
        buildMenu();
    // applyButtonStates has already kept the change buttons off in read-only mode. This call also
    // locks the dependents and notes panels.
    if (m_readOnly)
        DesabilitaTudo();
    keepAtLeast(*this, QSize(1280, 720));
}

HolderWindow::~HolderWindow() = default;

QWidget* HolderWindow::buildToolbar()
{
    auto* bar = new QWidget(this);
    m_navigator = new RecordNavigator(bar);
    // Buttons are registered under their full text, ampersand included, so button(u"&INSERIR"_s)
    // finds Inserir and button(u"INSERIR"_s) returns nullptr.
    auto add = [&](const QString& text) {
        QPushButton* b = makeButton(text, bar);
        b->setMinimumWidth(84);
        m_buttons[text] = b;
        return b;
    };
    m_inserir = add(u"&INSERIR"_s);
    m_salvar = add(u"SAL&VAR"_s);
    m_editar = add(u"&EDITAR"_s);
    m_excluir = add(u"E&XCLUIR"_s);
    m_cancelar = add(u"&CANCELAR"_s);
    m_sair = add(u"&SAIR"_s);
    auto* counter = new QGroupBox(u"TITULARES"_s, bar);
    // Both labels start blank and are filled once a holder list is shown.
    m_recordNumber = counterLabel({}, counter);
    m_recordCount = counterLabel({}, counter);
    auto* counterRow = new QHBoxLayout(counter);
    counterRow->setContentsMargins(8, 2, 8, 2);
    counterRow->addWidget(m_recordNumber);
    counterRow->addWidget(counterLabel(u"DE"_s, counter));
    counterRow->addWidget(m_recordCount);

    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(m_navigator);
    for (QPushButton* b : { m_inserir, m_salvar, m_editar, m_excluir, m_cancelar, m_sair })
        row->addWidget(b);
    row->addStretch();
    row->addWidget(counter);

    connect(m_inserir, &QPushButton::clicked, this, &HolderWindow::inserir);
    connect(m_salvar, &QPushButton::clicked, this, &HolderWindow::salvar);
    connect(m_editar, &QPushButton::clicked, this, &HolderWindow::editar);
    connect(m_excluir, &QPushButton::clicked, this, &HolderWindow::Excluir);
    connect(m_cancelar, &QPushButton::clicked, this, &HolderWindow::cancelar);
    connect(m_sair, &QPushButton::clicked, this, &HolderWindow::reject);
    return bar;
}

void HolderWindow::wireKeys()
{
    m_enter = EnterAsTab::install(this);
    // When Salvar is disabled, Enter on the Tipo field reports false and saves nothing; otherwise
    // it saves the holder.
    m_enter->setEnterAction(m_tipo, [this] {
        if (!m_salvar->isEnabled())
            return false;
        salvar();
        return true;
    });
    m_enter->setEnterAction(m_dependents->statusField(), [this] {
        if (!m_dependents->salvarButton()->isEnabled())
            return false;
        m_dependents->salvar();
        return true;
    });
    m_enter->setEnterAction(m_searchField, [this] { return scanCode(); });
    // Escape unwinds the innermost open edit: first the holder edit, then a dependent edit, and
    // only when neither is open does it close the window.
    bindEscape(this, [this] {
        if (m_cancelar->isEnabled())
            cancelar();
        else if (m_dependents->cancelarButton()->isEnabled())
            m_dependents->cancelar();
        else
            reject();
    });
}

// Worked cases. Read-only while browsing leaves only Sair, the navigator, the search and the notes
// enabled. While editing, only Salvar and Cancelar stay on, and only when not read-only.
void HolderWindow::applyButtonStates()
{
    const bool browse = !m_editing;
    for (QWidget* w : std::initializer_list<QWidget*> { m_inserir, m_editar, m_excluir })
        w->setEnabled(browse && !m_readOnly);
    m_salvar->setEnabled(m_editing && !m_readOnly);
    m_cancelar->setEnabled(m_editing && !m_readOnly);
    m_sair->setEnabled(browse);
    m_navigator->setEnabled(browse);
    m_searchGroup->setEnabled(browse);
    m_notes->setEnabled(browse);
    // The dependents belong to the stored holder; they are out of the way while
    // it is edited.
    m_dependents->setVisible(browse);
}

// Flips the state instead of setting it, so each transition must call it exactly once. inserir and
// editar return early when already editing, and cancelar returns early when not, which keeps the
// flag matched to the screen.
void HolderWindow::TrataBotoes()
{
    m_editing = !m_editing;
    applyButtonStates();
}

void HolderWindow::DesabilitaTudo()
{
    for (QPushButton* b : { m_inserir, m_salvar, m_editar, m_excluir, m_cancelar })
        b->setEnabled(false);
    m_dependents->setReadOnly(true);
    m_notes->setReadOnly(true);
}

// Disabling whole containers covers the toolbar and search. When the dependent edit ends,
// applyButtonStates restores the finer per-button states that a blanket enable would not get
// right.
void HolderWindow::onDependentEditing(bool editing)
{
    m_dependentEditing = editing;
    // Everything of the holder waits while one of its dependents is edited.
    for (QWidget* w : std::initializer_list<QWidget*> { m_toolbar, m_fieldsGroup, m_searchGroup, m_notes })
        w->setEnabled(!editing);
    if (!editing)
        applyButtonStates();
}

// Refused in read-only mode, while editing, or while a dependent is open. The code is cleared
// before the fields are emptied and focus goes to the contract date.
void HolderWindow::inserir()
{
    if (m_readOnly || m_editing || m_dependentEditing)
        return;
    m_codigo->clear();
    TrataBotoes();
    HabilitaCampos();
    LimpaCampos();
    m_dtContrato->setFocus();
}

// Nothing happens with an empty grid (id 0). The contract date is disabled again after
// HabilitaCampos, so it can be changed only while inserting.
void HolderWindow::editar()
{
    if (m_readOnly || m_editing || m_dependentEditing || currentId() == 0)
        return;
    TrataBotoes();
    HabilitaCampos();
    m_vendedor->setFocus();
    m_dtContrato->setEnabled(false);
}

// Only acts while a holder edit is open, so the Escape cascade and the Cancelar button cannot
// toggle the state the wrong way.
void HolderWindow::cancelar()
{
    if (!m_editing)
        return;
    TrataBotoes();
    DesabilitaCampos();
    m_dtContrato->setEnabled(false);
    // Typed changes are dropped: the stored holder comes back (or nothing, when
    // none is stored).
    onCurrentHolderChanged();
    m_grid->setFocus();
}

QPushButton* HolderWindow::button(const QString& text) const
{
    const auto it = m_buttons.find(text);
    return it == m_buttons.end() ? nullptr : it->second;
}

QWidget* HolderWindow::field(const QString& caption) const
{
    const auto it = m_fieldByCaption.find(caption);
    return it == m_fieldByCaption.end() ? nullptr : it->second;
}

// When searching by Codigo or Cpf, each key press that isNumericSearchKey rejects shows a warning
// and is consumed. A mouse press in the search box clears it for a new search.
bool HolderWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_searchField) {
        const int kind = m_searchKind->currentIndex();
        if (event->type() == QEvent::KeyPress && (kind == int(SearchBy::Codigo) || kind == int(SearchBy::Cpf))
            && !isNumericSearchKey(static_cast<QKeyEvent*>(event))) {
            m_session.dialogs().warning(u"Atenção"_s, u"Insira somente valores numéricos!"_s);
            return true;
        }
        if (event->type() == QEvent::MouseButtonPress)
            m_searchField->clear();
    }
    // Most holders of the office live in its own town.
    if (watched == m_cep && event->type() == QEvent::FocusIn && m_cep->isEnabled()
        && m_cidade->currentText() == u"IBAITI"_s)
        m_cep->setText(u"84.900-000"_s);
    return QDialog::eventFilter(watched, event);
}

// A plain Insert starts a new holder only when Inserir is enabled. The key is consumed either way.
void HolderWindow::keyPressEvent(QKeyEvent* event)
{
    // The fields leave Insert alone, so it reaches the window.
    if (event->key() == Qt::Key_Insert && event->modifiers() == Qt::NoModifier) {
        if (m_inserir->isEnabled())
            inserir();
        return;
    }
    QDialog::keyPressEvent(event);
}

void HolderWindow::closeEvent(QCloseEvent* event)
{
    // As "&SAIR", the close box waits for the edit to be saved or cancelled: typed data is never
    // dropped without a word.
    if (m_editing || m_dependentEditing) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

bool HolderWindow::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate) {
        setWindowTitle(m_session.caption(kTitle));
        // Standard mode was applied once at opening: the operator cannot change while this is open.
        // The focus stays put while a holder or dependent is typed: a message box closing also
        // activates the window.
        if (!m_editing && !m_dependentEditing)
            m_searchField->setFocus();
    }
    return QDialog::event(event);
}

} // namespace zova
