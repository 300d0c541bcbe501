/*
 * Runs the operator login and the remote-support launcher. Entering the password field looks the
 * login up and records the stored password's length. Typing exactly that many characters starts
 * ValidaSenha, which matches login and password together and, on success, sets the operator label,
 * calls the hooks, writes the log and closes accepted. padrao enters standard mode without a
 * password, and cancelar asks the program to quit. m_checking blocks a second check while events
 * are processed during one, and m_closing is the only way past closeEvent. The first-operator
 * button is shown only while the operator table is empty.
 */
#include "app/login_window.h"

#include "app/first_operator_dialog.h"
#include "app/operator_accounts.h"
#include "core/data_folders.h"
#include "db/connection.h"
#include "ui/enter_as_tab.h"
#include "ui/field_helpers.h"
#include "ui/session.h"
#include "ui/title_band.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QSysInfo>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace zova {

// Upper-cased before it is cut, so a 20-character name keeps its first 15 characters.
QString systemComputerName()
{
    // The system reads the name into a 16-character buffer.
    return QSysInfo::machineHostName().toUpper().left(15);
}

namespace {
// The login window's entries: its failure box ends with two line breaks.
void gravaLog(Session& session, const QString& acao)
{
    // A log failure is shown and swallowed, so the login or the support launch that caused it
    // still goes on.
    try {
        session.writeLog(acao);
    } catch (const DbError& e) {
        session.dialogs().error(u"Erro"_s,
            u"Ocorreu um erro ao gravar LOG. Procedimento cancelado. Erro: "_s + e.message() + u".\r\r"_s);
    }
}
} // namespace

bool launchDetached(const QString& program)
{
    // No arguments are passed, and the working folder is the program's own folder.
    return QProcess::startDetached(program, {}, QFileInfo(program).absolutePath());
}

QString remoteSupportProgram(const QString& programFolder)
{
    const QDir folder(QDir(programFolder).filePath(u"SuporteRemoto"_s));
#ifdef Q_OS_WIN
    const QStringList patterns { u"*.exe"_s };
#else
    const QStringList patterns { u"*"_s };
#endif
    // Sorted by name, so with "a.exe" and "b.exe" present, "a.exe" is started. On Windows only
    // .exe files count; elsewhere any executable file does.
    const QFileInfoList found = folder.entryInfoList(patterns, QDir::Files | QDir::Executable, QDir::Name);
    return found.isEmpty() ? QString() : found.first().absoluteFilePath();
}

namespace {

QPushButton* loginButton(const QString& text, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    // Enter belongs to the fields (next field), never to a default button.
    button->setAutoDefault(false);
    button->setMinimumWidth(96);
    return button;
}

} // namespace

LoginWindow::LoginWindow(Session& session, LoginHooks hooks, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint)
    , m_session(session)
    , m_hooks(std::move(hooks))
{
    // Filled here so that suporte() and ValidaSenha() can call these two hooks without testing
    // them first.
    if (!m_hooks.launch)
        m_hooks.launch = launchDetached;
    if (!m_hooks.computerName)
        m_hooks.computerName = systemComputerName;

    setWindowTitle(session.caption(u"ACESSO"_s));
    // About 90% opaque.
    setWindowOpacity(230.0 / 255.0);

    auto* band = new TitleBand(u"ACESSO"_s, this);
    m_lastAccess = new QLabel(u"ÚLTIMO ACESSO:"_s, this);
    m_host = new QLabel(u"HOSTNAME: "_s, this);
    for (QLabel* info : { m_lastAccess, m_host })
        info->setAlignment(Qt::AlignCenter);

    m_login = new QLineEdit(this);
    m_password = new QLineEdit(this);
    maskPassword(m_password, u'#');
    for (QLineEdit* field : { m_login, m_password })
        field->setMinimumWidth(180);

    auto* fields = new QGridLayout;
    auto* loginCaption = captionLabel(u"Login "_s, this);
    auto* passwordCaption = captionLabel(u"Senha "_s, this);
    loginCaption->setBuddy(m_login);
    passwordCaption->setBuddy(m_password);
    fields->addWidget(loginCaption, 0, 0, Qt::AlignRight);
    fields->addWidget(m_login, 0, 1);
    fields->addWidget(passwordCaption, 1, 0, Qt::AlignRight);
    fields->addWidget(m_password, 1, 1);

    // Shown while the password is checked.
    m_verifying = new QProgressBar(this);
    // A 0..0 range makes QProgressBar show a moving busy bar instead of a percentage.
    m_verifying->setRange(0, 0);
    m_verifying->setTextVisible(false);
    m_verifying->setMaximumHeight(8);
    QSizePolicy keepSpace = m_verifying->sizePolicy();
    // The bar keeps its space while hidden, so showing it during a check does not make the window
    // jump.
    keepSpace.setRetainSizeWhenHidden(true);
    m_verifying->setSizePolicy(keepSpace);
    m_verifying->hide();

    m_padrao = loginButton(u"&Padrão"_s, this);
    m_cancelar = loginButton(u"&Cancelar"_s, this);
    m_suporte = loginButton(u"SUPORTE"_s, this);
    m_primeiro = loginButton(u"Cadastrar Primeiro &Usuário"_s, this);
    // Stays hidden until offerFirstOperator finds no operators.
    m_primeiro->hide();
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_padrao);
    buttons->addWidget(m_cancelar);
    buttons->addStretch();
    buttons->addWidget(m_suporte);

    auto* body = new QVBoxLayout;
    body->setContentsMargins(14, 8, 14, 10);
    body->setSpacing(8);
    body->addWidget(m_lastAccess);
    body->addLayout(fields);
    body->addWidget(m_primeiro);
    body->addWidget(m_verifying);
    body->addLayout(buttons);
    body->addWidget(m_host);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(band);
    layout->addLayout(body);

    setTabOrder(m_login, m_password);
    setTabOrder(m_password, m_padrao);
    setTabOrder(m_padrao, m_cancelar);
    setTabOrder(m_cancelar, m_suporte);
    m_login->setFocus();

    EnterAsTab::install(this);
    // The filter catches the password field's focus-in, which is where the login is looked up.
    m_password->installEventFilter(this);

    // Logins are kept in lower case.
    connect(m_login, &QLineEdit::textEdited, this, [this](const QString& text) {
        // Returning early when nothing changes avoids a needless setText. setText moves the cursor
        // to the end, so the position is saved and put back. textEdited is not emitted by setText,
        // so this does not call itself.
        const QString lower = text.toLower();
        if (lower == text)
            return;
        const int cursor = m_login->cursorPosition();
        m_login->setText(lower);
        m_login->setCursorPosition(cursor);
    });
    connect(m_password, &QLineEdit::textChanged, this, &LoginWindow::onPasswordChanged);
    connect(m_padrao, &QPushButton::clicked, this, &LoginWindow::padrao);
    connect(m_cancelar, &QPushButton::clicked, this, &LoginWindow::cancelar);
    connect(m_suporte, &QPushButton::clicked, this, &LoginWindow::suporte);
    connect(m_primeiro, &QPushButton::clicked, this, &LoginWindow::cadastrarPrimeiroUsuario);
    // Decides once at construction whether the first-operator offer is shown.
    offerFirstOperator();
}

void LoginWindow::offerFirstOperator()
{
    // Stays false on a database error, so the offer is then hidden.
    bool none = false;
    try {
        none = !hasOperators(m_session.db());
    } catch (const DbError&) {
        // Without the table's answer the login goes on as usual.
    }
    // Acts only on a change: hidden while `none` is true means show it, and shown while `none` is
    // false means hide it.
    if (m_primeiro->isHidden() == none) {
        m_primeiro->setVisible(none);
        if (isVisible()) {
            // The space of the offer goes with it, once the layout has let go of it.
            QTimer::singleShot(0, this, [this] { adjustSize(); });
        }
    }
}

void LoginWindow::cadastrarPrimeiroUsuario()
{
    // Asked again because the table may have gained an operator since the offer was shown.
    offerFirstOperator();
    if (m_primeiro->isHidden()) {
        m_session.dialogs().warning(u"Atenção"_s,
            u"Outro usuário já foi cadastrado neste escritório. Entre com ele, ou peça a quem o tem que "
            "cadastre você em CADASTRO > Usuários.\r\r"_s);
        return;
    }
    FirstOperatorDialog dialog(m_session, this);
    const bool stored = m_session.opener().exec(dialog) == QDialog::Accepted;
    // Refreshed whether the dialog stored an operator or was cancelled.
    offerFirstOperator();
    if (!stored)
        return;
    m_login->setText(dialog.login());
    // Emptied so that typing starts from zero toward the new login's password length.
    m_password->clear();
    // Coming back from the dialog is not entering the field: look the new login up here.
    enterPasswordField();
    m_password->setFocus(Qt::OtherFocusReason);
}

void LoginWindow::setLastAccessText(const QString& text)
{
    m_lastAccess->setText(text);
}

void LoginWindow::setHostText(const QString& text)
{
    m_host->setText(text);
}

QWidget* LoginWindow::verifyingIndicator() const
{
    return m_verifying;
}

void LoginWindow::enterPasswordField()
{
    // Reset first, so a missing login or a failed query leaves 0.
    m_expectedLength = 0;
    try {
        const ResultSet row = m_session.db().query(
            u"select Nome, LoginAcesso, SenhaAcesso from operador where LoginAcesso = ?",
            { m_login->text() });
        if (!row.isEmpty()) {
            // Only the length is kept. A stored "abc123" gives 6, and the check then starts on the
            // sixth character typed.
            m_expectedLength = static_cast<int>(row.text(0, u"SenhaAcesso").size());
            return;
        }
    } catch (const DbError& e) {
        // After a database error no "Login inexistente" box follows.
        m_session.dialogs().error(u"Erro"_s, e.message());
        return;
    }
    m_session.dialogs().error(u"Acesso Negado"_s, u"Login inexistente."_s);
    m_login->setFocus();
    m_login->selectAll(); // typing replaces the wrong login
}

void LoginWindow::onPasswordChanged(const QString& text)
{
    // Fires only at the exact length: with 6 expected it runs on the sixth character, while a
    // seventh gives 7, not 6, and does nothing.
    if (m_checking || text.size() != m_expectedLength)
        return;
    {
        // The last "#" is drawn before the check; nothing typed meanwhile starts another.
        const QScopedValueRollback busy(m_checking, true);
        // m_checking is held only across processEvents and is restored before ValidaSenha, which
        // sets it again itself.
        QCoreApplication::processEvents();
    }
    ValidaSenha();
}

void LoginWindow::ValidaSenha()
{
    // Blocks reentry, for example from events processed while setVerifying draws the indicator.
    if (m_checking)
        return;
    const QScopedValueRollback busy(m_checking, true);
    setVerifying(true);
    ResultSet row;
    try {
        // Login and password must both match the same row.
        row = m_session.db().query(
            u"select Nome, LoginAcesso, SenhaAcesso from operador where LoginAcesso = ? and SenhaAcesso = ?",
            { m_login->text(), m_password->text() });
    } catch (const DbError& e) {
        m_session.dialogs().error(u"Erro"_s, e.message());
        setVerifying(false);
        return;
    }
    // On a wrong password the field is emptied and focus goes back to the login, so entering the
    // password field again repeats the lookup.
    if (row.isEmpty()) {
        m_session.dialogs().error(u"Acesso Negado"_s, u"Senha incorreta."_s);
        m_password->clear();
        m_login->setFocus();
        setVerifying(false);
        return;
    }
    // Both are disabled so that Esc, which reject() forwards only while Cancelar is enabled,
    // cannot cancel after a successful login.
    m_padrao->setEnabled(false);
    m_cancelar->setEnabled(false);
    m_session.setOperatorLabel(row.text(0, u"Nome").trimmed());
    // computerName is never empty here, because the constructor filled it with the default.
    if (m_hooks.showComputer)
        m_hooks.showComputer(m_hooks.computerName());
    if (m_hooks.enterProgram)
        m_hooks.enterProgram(false);
    // Logged after the hooks ran; a log failure does not keep the window from closing.
    gravaLog(m_session, u"ACESSOU O SISTEMA"_s);
    finish(Accepted);
}

void LoginWindow::padrao()
{
    // Standard mode runs no password check and writes no log entry.
    m_padrao->setEnabled(false);
    m_cancelar->setEnabled(false);
    m_session.setOperatorLabel(kStandardMode.toString());
    if (m_hooks.enterProgram)
        m_hooks.enterProgram(true);
    finish(Accepted);
}

void LoginWindow::cancelar()
{
    if (m_hooks.quitProgram)
        m_hooks.quitProgram();
    // The window closes rejected after the program was told to quit.
    finish(Rejected);
}

void LoginWindow::suporte()
{
    const QString program
        = remoteSupportProgram(m_hooks.programFolder.isEmpty() ? executableFolder() : m_hooks.programFolder);
    // With no program in the folder the button does nothing and nothing is logged.
    if (program.isEmpty())
        return;
    // Only a program that really started counts as an access.
    if (m_hooks.launch(program))
        gravaLog(m_session, u"ACESSOU SUPORTE REMOTO"_s);
}

void LoginWindow::reject()
{
    // Esc presses "&Cancelar", and only while the button can be pressed.
    if (!m_cancelar->isHidden() && m_cancelar->isEnabled())
        cancelar();
}

void LoginWindow::setVerifying(bool verifying)
{
    // While checking, the busy bar replaces Cancelar and Padrão; SUPORTE stays visible.
    m_verifying->setVisible(verifying);
    m_cancelar->setVisible(!verifying);
    m_padrao->setVisible(!verifying);
    // The bar is painted without handling keystrokes typed in the meantime.
    if (verifying)
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void LoginWindow::finish(int result)
{
    // m_closing is true only for the duration of done(), which is the single case in which
    // closeEvent lets the window close.
    const QScopedValueRollback closing(m_closing, true);
    done(result);
}

bool LoginWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_password && event->type() == QEvent::FocusIn) {
        // Coming back from a message box or another window is not entering the field.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        // The lookup is also skipped during a check, so focus returning from that check's own
        // message box does not trigger it.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason
            && reason != Qt::MenuBarFocusReason && !m_checking)
            enterPasswordField();
    }
    // The event always goes on to the field.
    return QDialog::eventFilter(watched, event);
}

void LoginWindow::keyPressEvent(QKeyEvent* event)
{
    // F4 is swallowed so that Alt+F4 cannot close the window.
    if (event->key() == Qt::Key_F4) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void LoginWindow::closeEvent(QCloseEvent* event)
{
    // No close box, no Alt+F4: only the window's own buttons end it.
    if (m_closing)
        QDialog::closeEvent(event);
    else
        event->ignore();
}

} // namespace zova
