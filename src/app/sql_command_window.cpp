/*
 * Shows a frameless dialog with one upper-case line edit of up to 32767 characters and
 * EXECUTAR/SAIR buttons. EXECUTAR passes the typed text unchanged to the session's database. It
 * then reports either success or the database's error message in a dialog. Escape and SAIR both
 * reject the dialog without running anything.
 */
#include "app/sql_command_window.h"

#include "ui/enter_as_tab.h"
#include "ui/field_helpers.h"
#include "ui/session.h"
#include "ui/sizing.h"
#include "ui/title_band.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace zova {

SqlCommandWindow::SqlCommandWindow(Session& session, QWidget* parent)
    : QDialog(parent ? parent : session.mainWindow(), Qt::Dialog | Qt::FramelessWindowHint)
    , m_session(session)
{
    setObjectName(u"SqlCommandWindow"_s);
    const QString title = session.caption(u"CAIXA DE COMANDO DE SINTAXE SQL"_s);
    setWindowTitle(title);
    m_command = upperEdit(32767, this);
    m_command->setObjectName(u"comando"_s);
    m_command->setAlignment(Qt::AlignCenter);
    auto* executar = makeButton(u"&EXECUTAR"_s, this);
    auto* sair = makeButton(u"&SAIR"_s, this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(executar);
    buttons->addWidget(sair);
    QVBoxLayout* body = addTitledBody(*this, title, 8);
    body->addWidget(m_command);
    body->addLayout(buttons);
    keepAtLeast(*this, QSize(640, 150));

    EnterAsTab::install(this);
    bindEscape(this, [this] { reject(); });
    connect(executar, &QPushButton::clicked, this, &SqlCommandWindow::executar);
    connect(sair, &QPushButton::clicked, this, &QDialog::reject);
}

void SqlCommandWindow::executar()
{
    const QString command = m_command->text();
    // Text that is blank or only whitespace runs nothing. A non-blank command is executed
    // untrimmed, exactly as typed.
    if (command.trimmed().isEmpty())
        return;
    try {
        m_session.db().exec(command);
    } catch (const DbError& e) {
        m_session.dialogs().error(
            u"Erro"_s, u"Ocorreu um erro. Procedimento cancelado. Erro: "_s + e.message() + u"."_s);
        return;
    }
    // The success message quotes the command as it was typed.
    m_session.dialogs().information(
        u"Bem Sucedido"_s, u"Comando: \""_s + command + u"\" executado com sucesso."_s);
}

} // namespace zova
