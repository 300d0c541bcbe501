/*
 * Builds the dialogs that look up holders and report the chosen holder's id to a callback before
 * closing. The base class sets up the shared layout and behaviour: a caption and input, CONSULTAR
 * and SAIR buttons, a result grid and a count. Each subclass supplies the input widget, the grid
 * columns, the check on the input and the query. Each subclass constructor must call build before
 * anything else touches the grid, model or buttons. Consulta validates the input, runs the query
 * and fills the grid, and a double-click runs choose. Each time the window is activated, the title
 * is refreshed and the activated hook runs; the dependent search uses that hook to reload its name
 * list.
 */
#include "holders/holder_search_window.h"

#include "db/db_error.h"
#include "holders/holder_searches.h"
#include "ui/enter_as_tab.h"
#include "ui/field_helpers.h"
#include "ui/result_table_model.h"
#include "ui/session.h"
#include "ui/sizing.h"
#include "ui/title_band.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace zova {

// The title is kept because event() builds the window caption from it again on every activation.
HolderSearchWindow::HolderSearchWindow(Session& session, const QString& title, Chosen chosen, QWidget* parent)
    : QDialog(parent)
    , m_session(session)
    , m_title(title)
    , m_chosen(std::move(chosen))
{
    setWindowTitle(session.caption(title));
}

// Creates every widget that Consulta and choose dereference, so a subclass constructor must call
// it before those can run. It also installs the EnterAsTab that subclasses later look up with
// findChild.
void HolderSearchWindow::build(const QString& caption, QWidget* input, std::vector<GridColumn> columns)
{
    m_consultar = makeButton(u"&CONSULTAR"_s, this);
    m_sair = makeButton(u"&SAIR"_s, this);
    m_model = new ResultTableModel(std::move(columns), this);
    m_grid = new QTableView(this);
    setupGrid(*m_grid, *m_model);
    m_count = new QLabel(u"Foram encontrados..."_s, this);
    // Sized for a five-digit count, so the label keeps its width as the number changes.
    reserveWidth(m_count, { u"Foram encontrados 00000 registros"_s });

    auto* top = new QGridLayout;
    top->addWidget(captionLabel(caption, this), 0, 0);
    top->addWidget(input, 1, 0);
    top->addWidget(m_consultar, 1, 1);
    top->addWidget(m_sair, 1, 2);
    top->setColumnStretch(0, 1);
    QVBoxLayout* body = addTitledBody(*this, m_title, 6);
    body->addLayout(top);
    body->addWidget(m_grid, 1);
    body->addWidget(m_count);
    keepAtLeast(*this, QSize(720, 420));

    EnterAsTab::install(this);
    bindEscape(this, [this] { reject(); });
    connect(m_consultar, &QPushButton::clicked, this, &HolderSearchWindow::Consulta);
    connect(m_sair, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_grid, &QTableView::doubleClicked, this, &HolderSearchWindow::choose);
}

// When the query throws a DbError, the grid is emptied and the message is shown, but the count
// below is still rewritten. A failed search therefore reads "Foram encontrados 0 registros".
void HolderSearchWindow::Consulta()
{
    if (!inputGiven())
        return;
    try {
        m_model->setResult(runQuery());
    } catch (const DbError& e) {
        m_model->clear();
        m_session.dialogs().error(u"Erro"_s, e.message());
    }
    // Making the first row current lets choose, or keyboard use of the grid, work right away
    // without a click.
    if (m_model->rowCount() > 0)
        m_grid->setCurrentIndex(m_model->index(0, 0));
    m_count->setText(u"Foram encontrados "_s + QString::number(m_model->rowCount()) + u" registros"_s);
}

// An id of 0 is read as "no row current", so an empty grid neither calls back nor closes. The
// callback is optional; the dialog is accepted even when none was given.
void HolderSearchWindow::choose()
{
    const qint64 id = currentInteger(*m_grid, *m_model, u"id");
    if (id == 0)
        return;
    if (m_chosen)
        m_chosen(id);
    accept();
}

// On activation the title is rebuilt from the session and the subclass hook runs. The event is
// still passed on to QDialog either way.
bool HolderSearchWindow::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate) {
        setWindowTitle(m_session.caption(m_title));
        activated();
    }
    return QDialog::event(event);
}

AdvancedSearchWindow::AdvancedSearchWindow(Session& session, Chosen chosen, QWidget* parent)
    : HolderSearchWindow(session, u"BUSCA AVANÇADA DE TITULARES"_s, std::move(chosen), parent)
{
    setObjectName(u"AdvancedSearchWindow"_s);
    m_name = upperEdit(150, this);
    // Routes the box's events through eventFilter so that a mouse click can clear it.
    m_name->installEventFilter(this);
    build(u"NOME, SOBRENOME OU PARTE DO NOME DO TITULAR"_s, m_name,
        { { u"id"_s, u"Cód."_s, CellFormat::integer(4) },
            { .field = u"titular"_s, .title = u"Titular"_s, .sample = sample::name(), .stretch = true },
            { .field = u"cidade"_s, .title = u"Cidade"_s, .sample = sample::city() },
            { .field = u"vencimento"_s, .title = u"Venc."_s, .sample = u"00"_s },
            { .field = u"cobrador"_s, .title = u"Cobrador"_s, .sample = u"JOSÉ CARLOS DE OLIVEIRA"_s },
            { .field = u"status"_s, .title = u"Status"_s, .sample = u"INATIVO"_s } });
    // This lookup only finds something because build, just above, installed the EnterAsTab. The
    // action reports true on every Enter, even when inputGiven refuses the search.
    findChild<EnterAsTab*>()->setEnterAction(m_name, [this] {
        Consulta();
        return true;
    });
    m_name->setFocus();
}

// Only an empty text is refused. A name made of spaces counts as input, unlike the dependent
// search, which trims.
bool AdvancedSearchWindow::inputGiven()
{
    if (!m_name->text().isEmpty())
        return true;
    m_session.dialogs().warning(u"Atenção"_s, u"É necessário digitar a informação a ser buscada."_s);
    m_name->setFocus();
    return false;
}

ResultSet AdvancedSearchWindow::runQuery()
{
    return searchHoldersByName(m_session.db(), m_name->text());
}

bool AdvancedSearchWindow::eventFilter(QObject* watched, QEvent* event)
{
    // A click into the box starts a new search text.
    if (watched == m_name && event->type() == QEvent::MouseButtonPress)
        m_name->clear();
    return HolderSearchWindow::eventFilter(watched, event);
}

DependentSearchWindow::DependentSearchWindow(Session& session, Chosen chosen, QWidget* parent)
    : HolderSearchWindow(session, u"BUSCA DE CLIENTES POR DEPENDENTE"_s, std::move(chosen), parent)
{
    setObjectName(u"DependentSearchWindow"_s);
    m_dependent = new QComboBox(this);
    m_dependent->setEditable(true);
    // Typed text is never added to the list, so the list holds only names loaded from the
    // database.
    m_dependent->setInsertPolicy(QComboBox::NoInsert);
    keepUpperCase(m_dependent->lineEdit());
    fitListToItems(m_dependent, { sample::name() });
    build(u"DEPENDENTE"_s, m_dependent,
        { { u"id"_s, u"Cód."_s, CellFormat::integer(4) },
            { .field = u"titular"_s, .title = u"Titular"_s, .sample = sample::name(), .stretch = true },
            { .field = u"cidade"_s, .title = u"Cidade"_s, .sample = sample::city() },
            { .field = u"vencimento"_s, .title = u"Vencimento"_s, .sample = u"00"_s },
            { .field = u"cobrador"_s, .title = u"Cobrador"_s, .sample = u"JOSÉ CARLOS DE OLIVEIRA"_s } });
    // Called here and again from activated, so names stored while this window was in the
    // background appear when it comes back.
    loadNames();
    m_dependent->setFocus();
}

void DependentSearchWindow::activated()
{
    loadNames();
}

void DependentSearchWindow::loadNames()
{
    // Refilled whenever the window comes back, keeping what the operator typed or chose.
    const QString typed = m_dependent->currentText();
    // If the query fails, the list stays empty and the error is shown; the typed text is still
    // restored below.
    m_dependent->clear();
    try {
        m_dependent->addItems(activeDependentNames(m_session.db()));
    } catch (const DbError& e) {
        m_session.dialogs().error(u"Erro"_s, e.message());
    }
    // Adding items to an empty combo box makes the first one current. Clearing the index keeps a
    // name from being picked silently before the typed text is put back.
    m_dependent->setCurrentIndex(-1);
    m_dependent->setEditText(typed);
}

bool DependentSearchWindow::inputGiven()
{
    if (!m_dependent->currentText().trimmed().isEmpty())
        return true;
    m_session.dialogs().warning(u"Atenção"_s, u"É necessário selecionar o dependente."_s);
    m_dependent->setFocus();
    return false;
}

ResultSet DependentSearchWindow::runQuery()
{
    // The text is passed untrimmed; searchHoldersByDependent trims it before binding.
    return searchHoldersByDependent(m_session.db(), m_dependent->currentText());
}

} // namespace zova
