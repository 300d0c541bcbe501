/*
 * Tests the login window against a test database and a session built from a temporary Path.ini, a
 * fixed clock, scripted message boxes and a recording opener. The lambdas returned by hooks()
 * stand in for entering the program, quitting, launching a support program and reading the
 * computer name, and they record into fixture fields, so tests check what the window requested
 * rather than any real effect. Keystrokes go through QTest into a shown, active window. Log rows
 * are read back with their date and time checked against the fixed clock.
 */
#include "app/first_operator_dialog.h"
#include "app/login_window.h"
#include "app/operator_accounts.h"
#include "support/scripted_dialogs.h"
#include "support/test_database.h"
#include "ui/style.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

using namespace Qt::StringLiterals;
using namespace zova;
using namespace zova::test;

namespace {

class LoginTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // Path.ini holds the "Fantasia" value that the title test expects to see as "Funeraria -
        // ACESSO".
        QFile f(dir.filePath(u"Path.ini"_s));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[Empresa]\nFantasia=Funeraria\n");
        f.close();
        // The operator name is stored with spaces around it, and the tests expect the trimmed
        // "Maria da Silva" both as the operator label and as the log login.
        conn().exec(u"insert into operador values (?, ?, ?, ?)"_s,
            { u"  Maria da Silva  "_s, u"1234"_s, u"maria"_s, QDate(2020, 1, 2) });
    }

    LoginHooks hooks()
    {
        LoginHooks h;
        // Records the standard flag on each entry: a password login gives false and the standard
        // button gives true.
        h.enterProgram = [this](bool standard) { entered.push_back(standard); };
        h.quitProgram = [this] { ++quits; };
        h.launch = [this](const QString& program) {
            launched << program;
            // launchWorks lets a test make the launch report failure while still recording the
            // program path.
            return launchWorks;
        };
        h.computerName = [] { return u"ESTACAO01"_s; };
        h.showComputer = [this](const QString& name) { computer = name; };
        // The program folder is the temporary directory, which is where the support test creates
        // SuporteRemoto.
        h.programFolder = dir.path();
        return h;
    }

    // The window on screen and active, the cursor in the login field.
    LoginWindow& open()
    {
        // Assigning a new window destroys any previous one, so each pass of the loop tests starts
        // from a fresh window.
        window = std::make_unique<LoginWindow>(session, hooks());
        window->show();
        window->activateWindow();
        // QTest key clicks only reach the window reliably once it is active, so the helper waits
        // for activation before setting focus.
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
        window->loginField()->setFocus();
        return *window;
    }

    // Types the login and presses Enter, which moves to the password field.
    void typeLogin(const QString& login)
    {
        QTest::keyClicks(window->loginField(), login);
        QTest::keyClick(window->loginField(), Qt::Key_Return);
    }

    struct LogRow {
        qint64 codigo;
        QString login;
        QString acao;
    };
    // Every row's date and hour must equal the fixed clock's reading, which shows that each log
    // entry is stamped by the session clock.
    std::vector<LogRow> logRows()
    {
        const ResultSet rs
            = conn().query(u"select codigo, login, acao, data, hora from log order by codigo"_s);
        std::vector<LogRow> rows;
        for (int r = 0; r < rs.rowCount(); ++r) {
            EXPECT_EQ(rs.date(r, u"data"), clock.today());
            EXPECT_EQ(rs.time(r, u"hora"), clock.now().time());
            rows.push_back({ rs.integer(r, u"codigo"), rs.text(r, u"login"), rs.text(r, u"acao") });
        }
        return rows;
    }

    // Members initialise in declaration order, so dir must come before ini (which uses
    // dir.filePath), and ini, clock, dialogs and opener must all come before session, which takes
    // them.
    QTemporaryDir dir;
    PathIni ini { dir.filePath(u"Path.ini"_s) };
    FixedClock clock { QDateTime(QDate(2024, 5, 17), QTime(9, 30, 15)) };
    ScriptedDialogs dialogs;
    RecordingOpener opener;
    Session session { conn(), ini, clock, dialogs, opener };
    std::unique_ptr<LoginWindow> window;
    std::vector<bool> entered;
    int quits = 0;
    QStringList launched;
    bool launchWorks = true;
    QString computer;
};

TEST_F(LoginTest, WindowAsOpened)
{
    LoginWindow& w = open();
    EXPECT_EQ(w.windowTitle(), u"Funeraria - ACESSO"_s);
    // The expected opacity is 230 out of 255, with a tolerance of 0.01.
    EXPECT_NEAR(w.windowOpacity(), 230.0 / 255.0, 0.01);
    EXPECT_FALSE(w.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_EQ(w.lastAccessLabel()->text(), u"ÚLTIMO ACESSO:"_s);
    EXPECT_EQ(w.hostLabel()->text(), u"HOSTNAME: "_s);
    EXPECT_TRUE(w.verifyingIndicator()->isHidden());
    EXPECT_EQ(w.passwordField()->echoMode(), QLineEdit::Password);
    w.setLastAccessText(u"ÚLTIMO ACESSO: 16/05/2024 às 18:02:11"_s);
    EXPECT_EQ(w.lastAccessLabel()->text(), u"ÚLTIMO ACESSO: 16/05/2024 às 18:02:11"_s);

    QTest::keyClicks(w.loginField(), u"MaRiA"_s);
    // A mixed-case login is shown in lower case as it is typed.
    EXPECT_EQ(w.loginField()->text(), u"maria"_s);

    // "#" for each character, under the program's style sheet too.
    const QString sheet = qApp->styleSheet();
    qApp->setStyleSheet(zovaStyleSheet());
    LoginWindow styled(session, hooks());
    styled.passwordField()->setText(u"12"_s);
    EXPECT_EQ(styled.passwordField()->displayText(), u"##"_s);
    qApp->setStyleSheet(sheet);
    EXPECT_TRUE(dialogs.empty());
}

// The check runs as the last character of the stored password is typed: no Enter needed.
TEST_F(LoginTest, RightPasswordEntersAtItsLastCharacter)
{
    LoginWindow& w = open();
    typeLogin(u"maria"_s);
    EXPECT_EQ(QApplication::focusWidget(), w.passwordField());
    // Once the login is found, the expected length is 4, the length of the stored "1234".
    EXPECT_EQ(w.expectedLength(), 4);

    // After three of the four characters the window is still open and nothing has been entered.
    QTest::keyClicks(w.passwordField(), u"123"_s);
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(entered.empty());
    QTest::keyClick(w.passwordField(), Qt::Key_4);

    EXPECT_TRUE(dialogs.empty()) << dialogs.texts().join(u" | "_s).toStdString();
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(w.result(), QDialog::Accepted);
    EXPECT_EQ(session.operatorLabel(), u"Maria da Silva"_s);
    EXPECT_EQ(entered, std::vector<bool> { false });
    EXPECT_EQ(computer, u"ESTACAO01"_s);
    EXPECT_EQ(quits, 0);
    const auto rows = logRows();
    ASSERT_EQ(rows.size(), 1u);
    // The first log entry gets codigo 1.
    EXPECT_EQ(rows[0].codigo, 1);
    EXPECT_EQ(rows[0].login, u"Maria da Silva"_s);
    EXPECT_EQ(rows[0].acao, u"ACESSOU O SISTEMA"_s);
}

TEST_F(LoginTest, WrongPasswordIsRefusedAndTheOperatorMayTryAgain)
{
    LoginWindow& w = open();
    typeLogin(u"maria"_s);
    // "4321" has the expected length of 4, so the check runs without Enter and refuses the
    // password.
    QTest::keyClicks(w.passwordField(), u"4321"_s);

    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.last().icon, Dialogs::Icon::Error);
    EXPECT_EQ(dialogs.last().caption, u"Acesso Negado"_s);
    EXPECT_EQ(dialogs.last().text, u"Senha incorreta."_s);
    EXPECT_TRUE(w.isVisible());
    // After the refusal the password is cleared and focus returns to the login field; the label
    // keeps the unaccented "PADRAO" because nobody has entered yet.
    EXPECT_TRUE(w.passwordField()->text().isEmpty());
    EXPECT_EQ(QApplication::focusWidget(), w.loginField());
    EXPECT_TRUE(w.verifyingIndicator()->isHidden());
    EXPECT_FALSE(w.cancelarButton()->isHidden());
    EXPECT_FALSE(w.padraoButton()->isHidden());
    EXPECT_EQ(session.operatorLabel(), u"PADRAO"_s);
    EXPECT_TRUE(entered.empty());

    // A login and password with quotes are data, not SQL.
    dialogs.clear();
    // A login containing quotes is looked up like any other text and is reported as not existing.
    w.loginField()->setText(u"x' or '1'='1"_s);
    QTest::keyClick(w.loginField(), Qt::Key_Return);
    EXPECT_EQ(dialogs.texts(), QStringList { u"Login inexistente."_s });

    dialogs.clear();
    w.loginField()->clear();
    // A second attempt in the same window, after a refusal, still enters.
    typeLogin(u"maria"_s);
    QTest::keyClicks(w.passwordField(), u"1234"_s);
    EXPECT_TRUE(dialogs.empty());
    EXPECT_EQ(w.result(), QDialog::Accepted);
    EXPECT_EQ(session.operatorLabel(), u"Maria da Silva"_s);
}

TEST_F(LoginTest, UnknownOrEmptyLoginIsNotFound)
{
    // An empty login is checked the same way as an unknown one.
    for (const QString& login : { u"joana"_s, QString() }) {
        SCOPED_TRACE(login.toStdString());
        dialogs.clear();
        LoginWindow& w = open();
        typeLogin(login);
        ASSERT_EQ(dialogs.shown().size(), 1u);
        EXPECT_EQ(dialogs.last().icon, Dialogs::Icon::Error);
        EXPECT_EQ(dialogs.last().caption, u"Acesso Negado"_s);
        EXPECT_EQ(dialogs.last().text, u"Login inexistente."_s);
        EXPECT_EQ(QApplication::focusWidget(), w.loginField());
        EXPECT_EQ(w.expectedLength(), 0);
        EXPECT_EQ(w.loginField()->selectedText(), login) << "typing replaces the wrong login";

        // Typing a character and deleting it brings the length back to the expected 0.
        QTest::keyClick(w.passwordField(), Qt::Key_X);
        QTest::keyClick(w.passwordField(), Qt::Key_Backspace);
        EXPECT_EQ(dialogs.texts(), (QStringList { u"Login inexistente."_s, u"Senha incorreta."_s }));
        EXPECT_TRUE(w.isVisible());
        EXPECT_TRUE(entered.empty());
    }
    // No pass through the loop writes a log entry.
    EXPECT_TRUE(logRows().empty());
}

TEST_F(LoginTest, ALogEntryThatCannotBeWrittenIsReportedAndTheOperatorEnters)
{
    // The trigger makes every insert into log fail with 'falha simulada'; it is dropped after the
    // attempt, once the failure has been produced.
    conn().exec(u"create trigger falha_log before insert on log for each row "
                "signal sqlstate '45000' set message_text = 'falha simulada'"_s);
    LoginWindow& w = open();
    typeLogin(u"maria"_s);
    QTest::keyClicks(w.passwordField(), u"1234"_s);
    conn().exec(u"drop trigger falha_log"_s);
    // The login still succeeds even though its log entry could not be written; only the error
    // message reports the failure.
    EXPECT_EQ(w.result(), QDialog::Accepted);
    EXPECT_EQ(dialogs.texts(),
        QStringList {
            u"Ocorreu um erro ao gravar LOG. Procedimento cancelado. Erro: falha simulada.\r\r"_s });
}

TEST_F(LoginTest, StandardModeEntersWithoutLogEntry)
{
    LoginWindow& w = open();
    // The standard button enters with the accented "PADRÃO" label, does not show the computer
    // name, and writes no log entry.
    QTest::mouseClick(w.padraoButton(), Qt::LeftButton);
    EXPECT_EQ(w.result(), QDialog::Accepted);
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(session.operatorLabel(), u"PADRÃO"_s);
    EXPECT_TRUE(session.isStandardMode());
    EXPECT_EQ(entered, std::vector<bool> { true });
    EXPECT_TRUE(computer.isEmpty());
    EXPECT_TRUE(logRows().empty());
    EXPECT_TRUE(dialogs.empty());

    // What is written from now on carries the standard mode.
    session.GravaLog(u"ACESSOU BUSCA AVANÇADA"_s);
    ASSERT_EQ(logRows().size(), 1u);
    EXPECT_EQ(logRows()[0].login, u"PADRÃO"_s);
}

TEST_F(LoginTest, CancelarAndEscEndTheProgram)
{
    // Both Esc and Cancelar are tried; quits is reset before each pass, so each way must quit
    // exactly once and reject the window.
    for (const bool useEsc : { false, true }) {
        SCOPED_TRACE(useEsc ? "Esc" : "click");
        quits = 0;
        LoginWindow& w = open();
        if (useEsc)
            QTest::keyClick(w.loginField(), Qt::Key_Escape);
        else
            QTest::mouseClick(w.cancelarButton(), Qt::LeftButton);
        EXPECT_EQ(quits, 1);
        EXPECT_EQ(w.result(), QDialog::Rejected);
        EXPECT_FALSE(w.isVisible());
        EXPECT_TRUE(entered.empty());
    }
}

TEST_F(LoginTest, CloseCommandAndF4AreRefused)
{
    LoginWindow& w = open();
    // Neither Alt+F4 nor a direct close() closes the window; close() returns false.
    QTest::keyClick(w.loginField(), Qt::Key_F4, Qt::AltModifier);
    EXPECT_FALSE(w.close());
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(quits, 0);
    EXPECT_TRUE(entered.empty());
}

TEST_F(LoginTest, SupportLaunchesTheFirstProgramOfItsFolder)
{
    LoginWindow& w = open();
    // No folder: nothing happens.
    QTest::mouseClick(w.suporteButton(), Qt::LeftButton);
    EXPECT_TRUE(launched.isEmpty());

    QDir(dir.path()).mkdir(u"SuporteRemoto"_s);
    // Writes a small shell script into SuporteRemoto and sets the owner-execute bit only when
    // executable is true.
    const auto place = [&](const QString& name, bool executable) {
        QFile f(dir.filePath(u"SuporteRemoto/"_s + name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\n");
        f.close();
        if (executable)
            f.setPermissions(f.permissions() | QFile::ExeOwner);
    };
    // A file that is not executable is never launched.
    place(u"leiame.txt"_s, false);
    QTest::mouseClick(w.suporteButton(), Qt::LeftButton);
    EXPECT_TRUE(launched.isEmpty());

    // suporte-b is created before suporte-a, yet the test expects suporte-a, so the choice follows
    // file names and not creation order; the path passed is absolute.
    place(u"suporte-b"_s, true);
    place(u"suporte-a"_s, true);
    QTest::mouseClick(w.suporteButton(), Qt::LeftButton);
    EXPECT_EQ(
        launched, QStringList { QFileInfo(dir.filePath(u"SuporteRemoto/suporte-a"_s)).absoluteFilePath() });
    EXPECT_TRUE(w.isVisible());
    // Before anybody entered, the entry carries "PADRAO".
    auto rows = logRows();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].codigo, 1);
    // The support entry carries "PADRAO" because nobody has logged in yet.
    EXPECT_EQ(rows[0].login, u"PADRAO"_s);
    EXPECT_EQ(rows[0].acao, u"ACESSOU SUPORTE REMOTO"_s);

    // A program that did not start is no access.
    launchWorks = false;
    QTest::mouseClick(w.suporteButton(), Qt::LeftButton);
    EXPECT_EQ(launched.size(), 2);
    EXPECT_EQ(logRows().size(), 1u);
}

} // namespace

// A new office: the login offers its first operator only while there is none; the new login lands
// in the field, ready for its password, which then enters.
TEST_F(LoginTest, OffersTheFirstOperatorOnlyWhileThereIsNone)
{
    // The first-operator button stays hidden while the operador table holds Maria's row.
    EXPECT_TRUE(open().firstOperatorButton()->isHidden()); // MARIA is there

    conn().exec(u"delete from operador"_s);
    LoginWindow& w = open();
    ASSERT_FALSE(w.firstOperatorButton()->isHidden());
    QStringList refusals;
    // The callback fills in the dialog twice: first with a mismatched repetition, which is refused
    // and cleared, then with a matching one. Its return value is the dialog's own result.
    opener.onOpen = [&](QDialog& d) {
        auto& first = dynamic_cast<FirstOperatorDialog&>(d);
        first.nomeField()->setText(u"Ana Souza"_s);
        first.loginField()->setText(u"ana"_s);
        first.senhaField()->setText(u"12ab"_s);
        first.repetirField()->setText(u"12ax"_s);
        first.salvar(); // typed differently: refused, the repetition emptied
        refusals << dialogs.last().text;
        EXPECT_TRUE(first.repetirField()->text().isEmpty());
        first.repetirField()->setText(u"12ab"_s);
        first.salvar();
        return first.result();
    };
    // After registration, the button is hidden, the login field holds "ana", and the expected
    // length is 4, the length of "12ab".
    w.cadastrarPrimeiroUsuario();
    EXPECT_EQ(refusals, QStringList { u"A senha repetida não combina!"_s });
    EXPECT_TRUE(w.firstOperatorButton()->isHidden());
    EXPECT_EQ(w.loginField()->text(), u"ana"_s);
    EXPECT_EQ(w.expectedLength(), 4);
    const ResultSet op = conn().query(u"select Nome, SenhaAcesso, LoginAcesso, DataCadastro from operador"_s);
    ASSERT_EQ(op.rowCount(), 1);
    EXPECT_EQ(op.text(0, 0), u"Ana Souza"_s);
    EXPECT_EQ(op.text(0, 2), u"ana"_s);
    EXPECT_EQ(op.date(0, 3), clock.today());
    ASSERT_EQ(logRows().size(), 1u);
    // The entry is written under "PADRAO" because nobody has logged in, and its action names the
    // new operator.
    EXPECT_EQ(logRows()[0].login, u"PADRAO"_s);
    EXPECT_EQ(logRows()[0].acao, u"CADASTROU USUÁRIO Ana Souza"_s);

    // The new operator's four-character password enters at its last character, without Enter.
    QTest::keyClicks(w.passwordField(), u"12ab"_s);
    EXPECT_EQ(entered, std::vector<bool> { false });
}

// Another workstation registered one meanwhile: the second first operator is refused, nothing
// written, and the offer goes away.
TEST_F(LoginTest, TheFirstOperatorIsOnlyEverOne)
{
    conn().exec(u"delete from operador"_s);
    // insertFirstOperator succeeds only while the table is empty: the second call returns false,
    // and the table still has one operator and the log one row.
    EXPECT_TRUE(insertFirstOperator(session, u"ANA"_s, u"1"_s, u"ana"_s));
    EXPECT_FALSE(insertFirstOperator(session, u"BETO"_s, u"2"_s, u"beto"_s));
    EXPECT_EQ(conn().query(u"select count(*) from operador"_s).integer(0, 0), 1);
    EXPECT_EQ(logRows().size(), 1u);

    conn().exec(u"delete from operador"_s);
    LoginWindow& w = open();
    ASSERT_FALSE(w.firstOperatorButton()->isHidden());
    opener.onOpen = [&](QDialog& d) {
        auto& first = dynamic_cast<FirstOperatorDialog&>(d);
        first.nomeField()->setText(u"BETO"_s);
        first.loginField()->setText(u"beto"_s);
        first.senhaField()->setText(u"2"_s);
        first.repetirField()->setText(u"2"_s);
        // The insert stands for another workstation registering someone between filling in the
        // form and saving it; salvar then refuses with "Atenção" and writes nothing.
        conn().exec(u"insert into operador values ('CAIO', '3', 'caio', '2024-05-17')"_s);
        first.salvar();
        return first.result();
    };
    w.cadastrarPrimeiroUsuario();
    EXPECT_EQ(dialogs.last().caption, u"Atenção"_s);
    EXPECT_TRUE(dialogs.last().text.startsWith(u"Outro usuário já foi cadastrado neste escritório."_s));
    EXPECT_TRUE(w.firstOperatorButton()->isHidden());
    EXPECT_TRUE(w.loginField()->text().isEmpty());
    // Only the other workstation's operator, caio, remains.
    EXPECT_EQ(conn().query(u"select group_concat(LoginAcesso) from operador"_s).text(0, 0), u"caio"_s);
}
