/*
 * A dialog over the operator table. The name, login and password fields feed inserir; the grid's
 * selection feeds excluir and mudarSenha. Each action goes through the operator_accounts
 * functions, then reloads the grid and clears the fields. The "Alterar Senha" box switches between
 * registering and changing a password by enabling one set of fields and buttons and disabling the
 * other. Enter in "Repetir Senha" submits according to that mode, and Escape closes. A DbError is
 * shown in an error box and the window stays open.
 */
#include "app/operators_window.h"

#include "app/operator_accounts.h"
#include "ui/enter_as_tab.h"
#include "ui/field_helpers.h"
#include "ui/result_table_model.h"
#include "ui/session.h"
#include "ui/sizing.h"
#include "ui/title_band.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace zova {

namespace {
// Logins and passwords are kept in lower case, at most 8 characters.
QLineEdit* lowerEdit(QWidget* parent, bool secret)
{
    auto* edit = newLoginEdit(parent);
    if (secret)
        maskPassword(edit, u'*');
    return edit;
}
} // namespace

OperatorsWindow::OperatorsWindow(Session& session, QWidget* parent)
    : QDialog(parent ? parent : session.mainWindow())
    , m_session(session)
{
    setObjectName(u"OperatorsWindow"_s);
    setWindowTitle(session.caption(u"CADASTRO DE USUÁRIOS"_s));

    auto* group = new QGroupBox(u"USÁRIOS CADASTRADOS TERÃO ACESSO À TODAS AS FUNÇÕES"_s, this);
    m_nome = upperEdit(80, group);
    m_login = lowerEdit(group, false);
    m_senha = lowerEdit(group, true);
    m_repetir = lowerEdit(group, true);
    m_alterar = new QCheckBox(u"Alterar Senha"_s, group);
    auto* fields = new QGridLayout;
    fields->addWidget(captionLabel(u"Nome"_s, group), 0, 0, 1, 4);
    fields->addWidget(m_nome, 1, 0, 1, 4);
    // Captions go in row 2 and the three edits in row 3, columns 0 to 2; column 3 of row 3 takes
    // the check box. Each edit is named after its caption, which is how field() finds it.
    const std::pair<const char16_t*, QLineEdit*> small[]
        = { { u"Login", m_login }, { u"Senha", m_senha }, { u"Repetir Senha", m_repetir } };
    int column = 0;
    for (const auto& [caption, edit] : small) {
        edit->setObjectName(QString::fromUtf16(caption));
        fields->addWidget(captionLabel(QString::fromUtf16(caption), group), 2, column);
        fields->addWidget(edit, 3, column++);
    }
    m_nome->setObjectName(u"Nome"_s);
    fields->addWidget(m_alterar, 3, 3);

    m_inserir = makeButton(u"&INSERIR"_s, group);
    m_mudar = makeButton(u"&MUDAR SENHA"_s, group);
    m_excluir = makeButton(u"&EXCLUIR"_s, group);
    m_sair = makeButton(u"&SAIR"_s, group);
    m_mudar->setEnabled(false);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : { m_inserir, m_mudar, m_excluir, m_sair }) {
        // Each button is named after its text, '&' included, so button() must be asked for
        // "&INSERIR" and so on.
        b->setObjectName(b->text());
        buttons->addWidget(b);
    }

    // Maps the query's Nome, LoginAcesso and DataCadastro columns to the grid; selectedName reads
    // the name from column 0.
    m_model = new ResultTableModel(
        { { u"Nome"_s, u"Nome"_s, CellFormat::text(), {}, 0, {}, sample::name(), true },
            { u"LoginAcesso"_s, u"Login"_s, CellFormat::text(), {}, 0, {}, u"mmmmmmmm"_s },
            { u"DataCadastro"_s, u"Data Cadastro"_s, CellFormat::date() } },
        this);
    m_grid = new QTableView(group);
    setupGrid(*m_grid, *m_model);

    auto* gv = new QVBoxLayout(group);
    gv->addLayout(fields);
    gv->addLayout(buttons);
    gv->addWidget(m_grid, 1);
    QVBoxLayout* body = addTitledBody(*this, u"CADASTRO DE USUÁRIOS"_s, 6);
    body->addWidget(group, 1);
    keepAtLeast(*this, QSize(560, 440));

    EnterAsTab* enter = EnterAsTab::install(this);
    // Enter in "Repetir Senha" submits only when that field holds text: as a password change when
    // the box is checked, as an insertion otherwise.
    enter->setEnterAction(m_repetir, [this] {
        if (!m_repetir->text().isEmpty())
            m_alterar->isChecked() ? mudarSenha() : inserir();
        return true;
    });
    bindEscape(this, [this] { reject(); });
    // The dialog filters its own name field to see clicks in it.
    m_nome->installEventFilter(this);
    connect(m_alterar, &QCheckBox::toggled, this, &OperatorsWindow::setPasswordMode);
    connect(m_inserir, &QPushButton::clicked, this, &OperatorsWindow::inserir);
    connect(m_mudar, &QPushButton::clicked, this, &OperatorsWindow::mudarSenha);
    connect(m_excluir, &QPushButton::clicked, this, &OperatorsWindow::excluir);
    connect(m_sair, &QPushButton::clicked, this, &QDialog::reject);
    // The list is loaded at construction and again on every show.
    CarregaLista();
}

QLineEdit* OperatorsWindow::field(const QString& caption) const
{
    return findChild<QLineEdit*>(caption);
}

QPushButton* OperatorsWindow::button(const QString& text) const
{
    return findChild<QPushButton*>(text);
}

void OperatorsWindow::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The title and the list are refreshed on every show, so the grid reflects the table as it
    // stands when the window appears.
    setWindowTitle(m_session.caption(u"CADASTRO DE USUÁRIOS"_s));
    m_nome->setFocus();
    CarregaLista();
}

bool OperatorsWindow::eventFilter(QObject* watched, QEvent* event)
{
    // A click in "Nome" starts a new operator: the other fields empty.
    if (watched == m_nome && event->type() == QEvent::MouseButtonPress) {
        m_login->clear();
        m_senha->clear();
        m_repetir->clear();
    }
    // The click is not consumed; the base class still handles it.
    return QDialog::eventFilter(watched, event);
}

void OperatorsWindow::CarregaLista()
{
    try {
        m_model->setResult(loadOperators(m_session.db()));
    } catch (const DbError& e) {
        m_session.dialogs().error(u"Erro"_s, e.message());
        // On a DbError the grid is emptied rather than left showing an earlier list.
        m_model->clear();
    }
    // With no rows, Delete and Change Password are disabled. Otherwise the first row is made
    // current when none is, so selectedName has a name to return.
    if (m_model->rowCount() == 0) {
        m_excluir->setEnabled(false);
        m_mudar->setEnabled(false);
    } else if (!m_grid->currentIndex().isValid()) {
        m_grid->setCurrentIndex(m_model->index(0, 0));
    }
}

void OperatorsWindow::LimparCampos()
{
    for (QLineEdit* f : { m_nome, m_login, m_senha, m_repetir })
        f->clear();
    (m_alterar->isChecked() ? m_senha : m_nome)->setFocus();
}

void OperatorsWindow::setPasswordMode(bool on)
{
    m_nome->setEnabled(!on);
    m_login->setEnabled(!on);
    m_excluir->setEnabled(!on);
    m_inserir->setEnabled(!on);
    m_mudar->setEnabled(on);
    LimparCampos();
}

// Always returns true, so callers can write `empty && refuse(...)` and stop. checkPasswords
// negates it to return false.
bool OperatorsWindow::refuse(QLineEdit* field, const QString& text)
{
    m_session.dialogs().error(u"Erro"_s, text);
    field->setFocus();
    return true;
}

bool OperatorsWindow::checkPasswords()
{
    if (m_senha->text().isEmpty())
        return !refuse(m_senha, u"O campo \"Senha\" é obrigatório!"_s);
    if (m_repetir->text().isEmpty())
        return !refuse(m_repetir, u"O campo \"Repetir Senha\" é obrigatório!"_s);
    // On a mismatch only the repetition is cleared; the first password is kept.
    if (m_repetir->text() != m_senha->text()) {
        m_repetir->clear();
        return !refuse(m_repetir, u"A senha repetida não combina!"_s);
    }
    return true;
}

QString OperatorsWindow::selectedName() const
{
    const int row = m_grid->currentIndex().row();
    // Empty when no valid row is current.
    return row >= 0 && row < m_model->rowCount() ? m_model->displayText(row, 0) : QString();
}

void OperatorsWindow::inserir()
{
    // Fields are checked in order; the first empty one stops the insert and gets the focus.
    if (m_nome->text().isEmpty() && refuse(m_nome, u"O campo \"Nome\" é obrigatório!"_s))
        return;
    if (m_login->text().isEmpty() && refuse(m_login, u"O campo \"Login\" é obrigatório!"_s))
        return;
    if (!checkPasswords())
        return;
    // The login is trimmed for both the existence check and the insert. Name and password are
    // trimmed inside insertOperator.
    const QString login = m_login->text().trimmed();
    try {
        // A duplicate login reloads the list and clears every field, not only the login.
        if (loginExists(m_session.db(), login)) {
            m_session.dialogs().error(
                u"Erro"_s, u"Login \""_s + login + u"\" já existe. Especifique um login diferente!\r\r"_s);
            CarregaLista();
            LimparCampos();
            return;
        }
    } catch (const DbError& e) {
        m_session.dialogs().error(u"Erro"_s, e.message());
        return;
    }
    // Declining the question still reloads the list and clears the fields.
    if (m_session.dialogs().question(u"Confirmar salvamento"_s, u"Deseja gravar novo usuário?"_s)) {
        try {
            insertOperator(m_session, m_nome->text(), m_senha->text(), login);
        } catch (const DbError& e) {
            m_session.dialogs().error(u"Erro"_s,
                u"Ocorreu um erro ao fazer inclusão de usuário. Procedimento cancelado. Erro: "_s
                    + e.message() + u".\r\r"_s);
            return;
        }
    }
    CarregaLista();
    LimparCampos();
}

void OperatorsWindow::excluir()
{
    const QString name = selectedName();
    if (name.isEmpty())
        return;
    if (!m_session.dialogs().question(
            u"Confirmação"_s, u"Deseja realmente excluir o usuário "_s + name + u"?\r\r"_s))
        return;
    try {
        deleteOperator(m_session, name);
    } catch (const DbError& e) {
        m_session.dialogs().error(u"Erro"_s,
            u"Ocorreu um erro ao fazer a exclusão do usuário selecionado. Procedimento cancelado. Erro: "_s
                + e.message() + u".\r\r"_s);
        return;
    }
    // Clearing the current index lets CarregaLista make the first remaining row current.
    m_grid->setCurrentIndex({});
    CarregaLista();
    LimparCampos();
}

void OperatorsWindow::mudarSenha()
{
    // Passwords are validated before the selection is read, so with no operator selected the
    // method returns silently after validation.
    if (!checkPasswords())
        return;
    const QString name = selectedName();
    if (name.isEmpty())
        return;
    if (m_session.dialogs().question(
            u"Confirmação"_s, u"Deseja realmente alterar a senha do usuário "_s + name + u"?\r\r"_s)) {
        try {
            changeOperatorPassword(m_session, name, m_senha->text());
        } catch (const DbError& e) {
            m_session.dialogs().error(u"Erro"_s,
                u"Ocorreu um erro ao fazer alteração de senha do usuário selecionado. Procedimento "
                u"cancelado. "
                "Erro: "_s
                    + e.message() + u".\r\r"_s);
            return;
        }
    }
    // When the box was checked, unchecking it runs setPasswordMode(false) through the toggled
    // signal, and the fields are cleared there as well.
    m_alterar->setChecked(false); // back to registering mode (fields enabled, "&MUDAR SENHA" off)
    CarregaLista();
    LimparCampos();
}

} // namespace zova
