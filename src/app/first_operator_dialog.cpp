/*
 * Registers a new office's first operator and stores it. The constructor lays out four required
 * fields in a grid above SALVAR and CANCELAR, and sends both Enter on the repeat-password field
 * and the SALVAR button to salvar(). salvar() checks the fields in grid order, then compares the
 * two passwords, then asks insertFirstOperator to store the operator, with refuse() showing each
 * complaint and moving focus to the field at fault. The dialog is accepted only after a row was
 * stored. It is rejected when an operator already exists, and it stays open after a database
 * error.
 */
#include "app/first_operator_dialog.h"

#include "app/operator_accounts.h"
#include "db/db_error.h"
#include "ui/enter_as_tab.h"
#include "ui/field_helpers.h"
#include "ui/session.h"
#include "ui/sizing.h"
#include "ui/title_band.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace zova {

namespace {
// Logins and passwords are kept in lower case, at most 8 characters, as in the operators window.
QLineEdit* lowerEdit(QWidget* parent, bool secret)
{
    auto* edit = newLoginEdit(parent);
    // The password and its repetition echo masked; the login shows what is typed.
    if (secret)
        edit->setEchoMode(QLineEdit::Password);
    return edit;
}
} // namespace

FirstOperatorDialog::FirstOperatorDialog(Session& session, QWidget* parent)
    : QDialog(parent)
    , m_session(session)
{
    const QString title = u"CADASTRO DO PRIMEIRO USUÁRIO"_s;
    setWindowTitle(session.caption(title));
    m_nome = upperEdit(80, this);
    m_login = lowerEdit(this, false);
    m_senha = lowerEdit(this, true);
    m_repetir = lowerEdit(this, true);

    auto* intro
        = new QLabel(u"O escritório ainda não tem usuários. O primeiro terá acesso a todas as funções e "
                     "poderá cadastrar os demais em CADASTRO > Usuários."_s,
            this);
    intro->setWordWrap(true);
    auto* fields = new QGridLayout;
    // Each pair's position is its grid row: Nome at row 0 down to Repetir Senha at row 3.
    const std::pair<QString, QLineEdit*> rows[] = { { u"Nome"_s, m_nome }, { u"Login"_s, m_login },
        { u"Senha"_s, m_senha }, { u"Repetir Senha"_s, m_repetir } };
    int row = 0;
    for (const auto& [caption, edit] : rows) {
        QLabel* label = requiredCaption(caption, this);
        label->setBuddy(edit);
        fields->addWidget(label, row, 0, Qt::AlignRight);
        fields->addWidget(edit, row++, 1);
    }
    m_salvar = makeButton(u"&SALVAR"_s, this);
    m_cancelar = makeButton(u"&CANCELAR"_s, this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_salvar);
    buttons->addWidget(m_cancelar);

    QVBoxLayout* body = addTitledBody(*this, title, 8);
    body->addWidget(intro);
    body->addLayout(fields);
    body->addLayout(buttons);
    keepAtLeast(*this, QSize(460, 0));

    EnterAsTab* enter = EnterAsTab::install(this);
    // Enter on the last field saves instead of only moving focus onward.
    enter->setEnterAction(m_repetir, [this] {
        salvar();
        return true;
    });
    connect(m_salvar, &QPushButton::clicked, this, &FirstOperatorDialog::salvar);
    connect(m_cancelar, &QPushButton::clicked, this, &QDialog::reject);
    m_nome->setFocus();
}

QString FirstOperatorDialog::login() const
{
    return m_login->text().trimmed();
}

// Always returns true so the call can sit at the end of the `&&` in the required-field test and
// make that loop return.
bool FirstOperatorDialog::refuse(QLineEdit* field, const QString& text)
{
    m_session.dialogs().error(u"Erro"_s, text);
    field->setFocus();
    return true;
}

void FirstOperatorDialog::salvar()
{
    const std::pair<QLineEdit*, QString> required[] = { { m_nome, u"Nome"_s }, { m_login, u"Login"_s },
        { m_senha, u"Senha"_s }, { m_repetir, u"Repetir Senha"_s } };
    // Fields are checked in array order and the first empty one stops the save: with Nome and
    // Senha both blank, only Nome is reported and focused. Blank means empty after trimming, so "
    // " counts as empty.
    for (const auto& [field, caption] : required) {
        if (field->text().trimmed().isEmpty()
            && refuse(field, u"O campo \"%1\" é obrigatório!"_s.arg(caption)))
            return;
    }
    // Compared untrimmed, unlike the emptiness test above.
    if (m_repetir->text() != m_senha->text()) {
        // Clearing the repetition makes the operator type it again from scratch.
        m_repetir->clear();
        refuse(m_repetir, u"A senha repetida não combina!"_s);
        return;
    }
    try {
        // Only the login is trimmed, through login(). A false answer means an operator already
        // exists; the dialog is then rejected, so no stored login is reported to the caller.
        if (!insertFirstOperator(m_session, m_nome->text(), m_senha->text(), login())) {
            m_session.dialogs().warning(u"Atenção"_s,
                u"Outro usuário já foi cadastrado neste escritório. Entre com ele, ou peça a quem o tem "
                "que cadastre você em CADASTRO > Usuários.\r\r"_s);
            reject();
            return;
        }
    } catch (const DbError& e) {
        m_session.dialogs().error(u"Erro"_s,
            u"Ocorreu um erro ao fazer inclusão de usuário. Procedimento cancelado. Erro: "_s + e.message()
                + u".\r\r"_s);
        return;
    }
    // Accepted only after the insert succeeded, so login() then names a stored operator.
    accept();
}

} // namespace zova
