/*
 * Tests the program's start-up sequence and the main window's exit rules against the test database
 * server. The sequence is Startup's create, show, ConectaFTP and offerUpdate, and the server is
 * reached with a fake FTP folder, scripted dialogs, a recording window opener and recording login
 * and launch steps. StartupTest writes a Path.ini that points at the test server and sends the
 * program's written files to a separate temporary folder. Each test then builds a Startup from the
 * fixture's session, remote, main window and steps(), and checks the boxes shown, the logins
 * recorded and whether the own connection was opened. NewOfficeStartupTest points Path.ini at a
 * freshly named database for each test and drops it afterwards.
 */
#include "app/main_window.h"
#include "app/message_window.h"
#include "app/remote_office.h"
#include "app/startup.h"
#include "app/workstations.h"
#include "db/office_database.h"
#include "support/scripted_dialogs.h"
#include "support/test_database.h"

#include <QCoreApplication>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <map>

using namespace Qt::StringLiterals;
using namespace zova;
using namespace zova::test;

namespace {

// The office's FTP folder as a map of remote paths to contents.
class FakeRemote final : public RemoteOffice {
public:
    // When false, verificaInternet returns the no-connection text instead of an address, and the
    // tests expect create() to fail on it.
    bool internet = true;
    // When false, testConnection throws, and size throws too because it tests the connection
    // first.
    bool reachable = true;
    // Makes size throw after a successful connection test, so the server is reachable but the
    // visit fails midway.
    bool failTransfers = false;
    // Keyed by remote path, such as "/Funeraria/mensagem.txt". An absent key is how the tests say
    // a file is not on the server.
    std::map<QString, QByteArray> files;

    QString verificaInternet() override { return internet ? u"203.0.113.7"_s : u"SEM CONEXÃO"_s; }
    void testConnection() override
    {
        if (!reachable)
            throw std::runtime_error("Connection timed out");
    }
    // Tells "not on the server" (nullopt) apart from a failure (an exception). A connection or
    // transfer problem throws before the lookup, so the two never mix.
    std::optional<qint64> size(const QString& path) override
    {
        testConnection();
        if (failTransfers)
            throw std::runtime_error("transfer failed");
        const auto it = files.find(path);
        return it == files.end() ? std::nullopt : std::optional<qint64>(it->second.size());
    }
    // Writes the whole stored content to the local path. An absent remote path throws
    // std::out_of_range from at().
    void download(const QString& path, const QString& local) override
    {
        QFile f(local);
        f.open(QIODevice::WriteOnly);
        f.write(files.at(path));
    }
    // The surrounding spaces are on purpose: LoginSeesTheLastAccessAndTheHost expects the label
    // "SERVIDOR: ftp.escritorio.test", so the program trims the host.
    QString host() const override { return u" ftp.escritorio.test "_s; }
};

// Each test gets its own Path.ini folder, data folder and program folder, and a fresh session and
// main window over them.
class StartupTest : public DbTest {
protected:
    void SetUp() override
    {
        // Runs first so db().params() is ready before the ini is written from it.
        DbTest::SetUp();
        writeIni(db().params().port);
        // Sends the program's written files, such as the local message file, to the office folder
        // rather than beside Path.ini.
        qputenv("ZOVA_DATA_DIR", office.path().toUtf8());
    }
    void TearDown() override { qunsetenv("ZOVA_DATA_DIR"); }

    // The port is passed apart so a test can point at a port nothing listens on. An empty database
    // keeps the test database's own name.
    void writeIni(unsigned port, const QString& database = {})
    {
        ConnectionParams p = db().params();
        if (!database.isEmpty())
            p.database = database;
        QFile f(dir.filePath(u"Path.ini"_s));
        f.open(QIODevice::WriteOnly);
        // Fills %1 and %2 one at a time, then %3 to %5 in one multi-argument arg() call. The
        // remote paths the tests use start with the same "Funeraria" as Fantasia here.
        f.write(
            u"[FTP]\nHost=ftp.escritorio.test\nPassword=ftp\n[Conexao]\nHostName=%1\nPort=%2\nDatabase=%3\n"
            "User_Name=%4\nPassword=%5\n[Empresa]\nFantasia=Funeraria\nSubtitulo=Plano\n"_s.arg(p.host)
                .arg(port)
                .arg(p.database, p.user, p.password)
                .toUtf8());
    }

    // The Steps members are given by position, and the {} slots keep their defaults. The login
    // step records "lastAccess | host" and returns loginAccepted. The launch step records the
    // program and reports success. The first-user step records "PRIMEIRO USUÁRIO". The last member
    // is the program's own folder.
    Startup::Steps steps()
    {
        Startup::Steps s { {},
            [this](const QString& lastAccess, const QString& host) {
                logins << lastAccess + u" | "_s + host;
                return loginAccepted;
            },
            {},
            [this](const QString& program) {
                launched << program;
                return true;
            },
            [this] { logins << u"PRIMEIRO USUÁRIO"_s; }, programDir.path() };
        return s;
    }

    QString messageShown()
    {
        return opener.opened.contains(u"zova::MessageWindow"_s) ? lastMessage : QString();
    }

    QTemporaryDir dir;
    QTemporaryDir office; // where the program writes: not Path.ini's folder
    QTemporaryDir programDir; // the program's own folder
    // Reads the same file that writeIni writes in SetUp.
    PathIni ini { dir.filePath(u"Path.ini"_s) };
    // Friday 17 May 2024, 09:30: the same date ClockText checks as "SEX".
    FixedClock clock { QDateTime(QDate(2024, 5, 17), QTime(9, 30)) };
    ScriptedDialogs dialogs;
    RecordingOpener opener;
    Connection own;
    // Declared after own, ini, clock, dialogs and opener, so those are built before the session
    // that refers to them. main is likewise built after session.
    Session session { own, ini, clock, dialogs, opener };
    MainWindow main { session };
    FakeRemote remote;
    QStringList logins;
    QStringList launched;
    // Set to false to make the login step refuse, which must end show() with false.
    bool loginAccepted = true;
    QString lastMessage;
};

} // namespace

// The internet check comes first: create() fails after exactly one box, the mandatory-registration
// one.
TEST_F(StartupTest, NoInternetEndsBeforeAnyWindow)
{
    remote.internet = false;
    Startup s(session, remote, main, steps());
    EXPECT_FALSE(s.create());
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.last().caption, u"Cadastro Obrigatório"_s);
    EXPECT_TRUE(dialogs.last().text.startsWith(u"Não foi detectado acesso à internet."_s));
}

// create() passes because the internet check succeeds. show() then stops at the FTP check, before
// the database is opened and before any login.
TEST_F(StartupTest, UnreachableFtpEndsBeforeTheDatabase)
{
    remote.reachable = false;
    Startup s(session, remote, main, steps());
    EXPECT_TRUE(s.create());
    EXPECT_FALSE(s.show());
    EXPECT_EQ(dialogs.last().caption, u"Erro"_s);
    EXPECT_EQ(dialogs.last().text,
        u"Não foi possível estabelecer conexão com o servidor remoto. Entre em contato com o suporte do sistema!\r\r"_s);
    EXPECT_FALSE(own.isOpen());
    EXPECT_TRUE(logins.isEmpty());
}

TEST_F(StartupTest, UnreachableDatabaseEndsAfterItsMessage)
{
    // A dead port, so the connection attempt fails quickly.
    writeIni(1); // nothing listens on port 1
    Startup s(session, remote, main, steps());
    EXPECT_FALSE(s.show());
    EXPECT_EQ(dialogs.last().caption, u"Erro"_s);
    EXPECT_TRUE(dialogs.last().text.startsWith(
        u"Ocorreu um erro ao conectar base de dados. Procedimento cancelado. Erro: Sem conexão com o "
        u"servidor "
        u"de banco de dados. Verifique a rede e tente novamente. Detalhe: Can't connect"_s))
        << dialogs.last().text.toStdString();
    // The server's detail text is variable, so only its start and the closing full stop are
    // checked.
    EXPECT_TRUE(dialogs.last().text.endsWith(u"."_s));
    EXPECT_FALSE(own.isOpen());
    EXPECT_TRUE(logins.isEmpty());
}

// A RestoreLock held on a second connection keeps the start out. Once the lock's block ends, a new
// start succeeds. The observer, excluding its own id, then sees exactly one other workstation: the
// own connection from 127.0.0.1.
TEST_F(StartupTest, AWorkstationIsKnownToARestoreAndKeptOutWhileOneRuns)
{
    const auto observer = db().openAnother();
    {
        const RestoreLock restoring(*observer, db().params().database);
        Startup s(session, remote, main, steps());
        EXPECT_FALSE(s.show());
        EXPECT_EQ(dialogs.last().text,
            u"Ocorreu um erro ao conectar base de dados. Procedimento cancelado. Erro: Um backup está sendo "
            "restaurado na base de dados \""_s
                + db().params().database
                + u"\". Aguarde o fim da restauração e entre no sistema novamente."_s);
        EXPECT_FALSE(own.isOpen());
    }
    Startup s(session, remote, main, steps());
    ASSERT_TRUE(s.show());
    EXPECT_EQ(otherWorkstations(*observer, db().params().database, connectionId(*observer)),
        QStringList { u"127.0.0.1"_s });
}

TEST_F(StartupTest, LoginSeesTheLastAccessAndTheHost)
{
    Startup s(session, remote, main, steps());
    ASSERT_TRUE(s.show());
    ASSERT_EQ(logins.size(), 1);
    // With an empty log, the date and time are empty, so the text has two spaces before "às" and a
    // trailing one.
    EXPECT_EQ(logins[0], u"ÚLTIMO ACESSO:  às  | DATABASE HOST: 127.0.0.1 - DATABASE USER: ZOVA"_s);
    own.exec(
        u"insert into log values (1,'A','X','2024-05-16','18:01:02'),(2,'B','Y','2024-05-15','08:00:00')"_s);
    // The row with id 2 is shown although its date is the earlier one, so the choice is not by
    // latest date. The date comes out as day/month/year.
    EXPECT_EQ(s.lastAccessText(), u"ÚLTIMO ACESSO: 15/05/2024 às 08:00:00"_s);
    EXPECT_EQ(main.serverLabelText(), u"SERVIDOR: ftp.escritorio.test"_s);
    EXPECT_TRUE(main.addressLabelText().startsWith(u"IP LOCAL: "_s));

    // A refused login makes the whole start fail.
    loginAccepted = false;
    Startup cancelled(session, remote, main, steps());
    EXPECT_FALSE(cancelled.show());
}

// A database written by an older installation: its short log action column is widened at
// start-up, in place and keeping its entries, and the keys the reports need are added; the next
// start finds nothing to do.
TEST_F(StartupTest, AnOlderDatabaseGetsItsWiderLogAndMissingKeysAtStartUp)
{
    // Rebuilds the older layout: acao as VARCHAR(500), and the three report keys dropped.
    conn().exec(u"alter table log modify acao VARCHAR(500) NULL"_s);
    conn().exec(u"alter table boleto drop key boleto_status_vencimento, drop key boleto_vencimento"_s);
    conn().exec(u"alter table boleto_fechado drop key boleto_fechado_vencimento"_s);
    // Counting only seq_in_index = 1 counts each index once, however many columns it has.
    const QString keys = u"select count(*) from information_schema.statistics where table_schema = "
                         "database() and index_name in ('boleto_status_vencimento', 'boleto_vencimento', "
                         "'boleto_fechado_vencimento') and seq_in_index = 1"_s;
    ASSERT_EQ(conn().query(keys).integer(0, 0), 0);
    conn().exec(u"insert into log values (1, 'ANA', 'ACESSOU O SISTEMA', '2024-05-16', '18:01:02')"_s);
    const QString column = u"select data_type, ordinal_position from information_schema.columns where "
                           "table_schema = database() and table_name = 'log' and column_name = 'acao'"_s;
    // The first pass does the upgrade. The second proves a start on an upgraded database changes
    // nothing and still succeeds.
    for (int start = 0; start < 2; ++start) {
        Startup s(session, remote, main, steps());
        ASSERT_TRUE(s.show()) << dialogs.texts().join(u'|').toStdString();
        const ResultSet rs = conn().query(column);
        EXPECT_EQ(rs.text(0, 0), u"mediumtext"_s);
        // Position 3 shows the column was modified in place, not dropped and re-added at the end.
        EXPECT_EQ(rs.integer(0, 1), 3);
        EXPECT_EQ(conn().query(keys).integer(0, 0), 3);
    }
    EXPECT_EQ(conn().query(u"select acao from log"_s).text(0, 0), u"ACESSOU O SISTEMA"_s);
    // Neither pass shows any box.
    EXPECT_TRUE(dialogs.empty()) << dialogs.texts().join(u'|').toStdString();
}

// The last access cannot be read: its box, and the login comes all the same.
TEST_F(StartupTest, AnUnreadableLastAccessIsReportedAndTheLoginGoesOn)
{
    // Renaming the date column makes the last-access query fail.
    conn().exec(u"alter table log change data dia DATE NULL"_s);
    Startup s(session, remote, main, steps());
    const bool shown = s.show();
    // Renamed back before any expectation can fail, so later tests see the normal table.
    conn().exec(u"alter table log change dia data DATE NULL"_s);
    EXPECT_TRUE(shown);
    // The login still comes, with the empty last-access text.
    EXPECT_EQ(logins.value(0), u"ÚLTIMO ACESSO:  às  | DATABASE HOST: 127.0.0.1 - DATABASE USER: ZOVA"_s);
    ASSERT_FALSE(dialogs.empty());
    EXPECT_EQ(dialogs.shown().front().caption, u"Erro"_s);
    EXPECT_TRUE(dialogs.shown().front().text.startsWith(
        u"Ocorreu um erro ao ler o último acesso. Procedimento cancelado. Erro: "_s))
        << dialogs.shown().front().text.toStdString();
}

// Example: "primeira\nsegunda\n  Reunião às 18h  \n" shows "REUNIÃO ÀS 18H\n\n". A single final
// newline only ends the last line; that line is trimmed, uppercased and followed by two newlines.
// In "texto\n\n" the last line is empty, so no window opens.
TEST_F(StartupTest, MessageFileShowsItsLastLineOnly)
{
    struct Case {
        QByteArray content;
        QString shown; // empty: no window
    };
    const Case cases[] = {
        { "primeira\nsegunda\n  Reunião às 18h  \n", u"REUNIÃO ÀS 18H\n\n"_s },
        { "texto\n\n", QString() },
        { "", QString() },
        { "uma só linha", u"UMA SÓ LINHA\n\n"_s },
    };
    for (const Case& c : cases) {
        // Each case replaces the whole remote folder and clears the opener, so no file or window
        // from an earlier case counts.
        remote.files = { { u"/Funeraria/mensagem.txt"_s, c.content } };
        opener.opened.clear();
        QString shown;
        // Captures the MessageWindow's text when it opens. Returning 0 closes it at once.
        opener.onOpen = [&](QDialog& w) {
            shown = static_cast<MessageWindow&>(w).text();
            return 0;
        };
        Startup s(session, remote, main, steps());
        s.ConectaFTP();
        EXPECT_EQ(shown, c.shown) << c.content.toStdString();
        // A window opens exactly when there is text to show.
        EXPECT_EQ(opener.opened.isEmpty(), c.shown.isEmpty());
    }
}

// A message file left from an earlier run is deleted when the server no longer has one, and no
// window opens.
TEST_F(StartupTest, StaleLocalMessageIsDeletedWhenGoneFromTheServer)
{
    Startup s(session, remote, main, steps());
    QFile stale(s.messageFilePath());
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.write("mensagem antiga\n");
    stale.close();
    s.ConectaFTP();
    EXPECT_FALSE(QFile::exists(s.messageFilePath()));
    EXPECT_TRUE(opener.opened.isEmpty());
}

TEST_F(StartupTest, AnyUpdateFileRaisesTheFlagAndPrompts)
{
    // Each of the three files alone is enough to set the flag to 1.
    for (const QString& name : { u"Atualizador.exe"_s, u"Zovaris.exe"_s, u"mysqldump.exe"_s }) {
        remote.files = { { u"/Funeraria/"_s + name, "x" } };
        Startup s(session, remote, main, steps());
        s.ConectaFTP();
        EXPECT_EQ(s.updateFlag(), 1) << name.toStdString();
    }
    remote.files.clear();
    Startup none(session, remote, main, steps());
    none.ConectaFTP();
    EXPECT_EQ(none.updateFlag(), 0);
    // With the flag at 0, offerUpdate returns true without asking anything.
    EXPECT_TRUE(none.offerUpdate()); // no flag, no question
}

TEST_F(StartupTest, UpdatePromptAnswers)
{
    remote.files = { { u"/Funeraria/Zovaris.exe"_s, "x" } };
    Startup s(session, remote, main, steps());
    s.ConectaFTP();

    // Answering No lets the start go on. Because the flag stays, the next offerUpdate asks again.
    dialogs.answer(false); // No: goes on, and asks again next time
    EXPECT_TRUE(s.offerUpdate());
    EXPECT_EQ(dialogs.last().caption, u"Verificar Atualizações"_s);

    // Yes without the updater: its error, then the end. One beside Path.ini is not the program's.
    QFile besideIni(updaterPath(dir.path()));
    ASSERT_TRUE(besideIni.open(QIODevice::WriteOnly));
    besideIni.close();
    dialogs.answer(true);
    // The updater is looked up only in the program's folder, so the copy beside Path.ini is
    // ignored. The result is the error box and no launch.
    EXPECT_FALSE(s.offerUpdate());
    EXPECT_EQ(dialogs.last().text, u"Atualizador não localizado. Entre em contao com o desenvolvedor."_s);
    EXPECT_TRUE(launched.isEmpty());

    QFile updater(updaterPath(programDir.path()));
    ASSERT_TRUE(updater.open(QIODevice::WriteOnly));
    updater.close();
    dialogs.answer(true);
    // With the updater in the program folder it is launched, and offerUpdate still returns false
    // so the start ends.
    EXPECT_FALSE(s.offerUpdate());
    EXPECT_EQ(launched, QStringList { updaterPath(programDir.path()) });
}

TEST_F(StartupTest, FailedFtpVisitGoesOnWithTheServerMarkedRed)
{
    // Makes size throw after a successful connection test, so the FTP visit fails midway.
    remote.failTransfers = true;
    Startup s(session, remote, main, steps());
    s.ConectaFTP();
    EXPECT_EQ(main.serverLabelText(), u"NÃO CONECTADO"_s);
    EXPECT_EQ(dialogs.last().caption, u"Atenção"_s);
    EXPECT_EQ(dialogs.last().text,
        u"Não houve conexão com o Servidor de Dados. Entre imediatamente com contato com o suporte do sistema.\r\r"_s);
    // A failed visit leaves the update flag at 0.
    EXPECT_EQ(s.updateFlag(), 0);
}

TEST_F(StartupTest, LeavingRunsTheExitStepsUnlessSupportMaster)
{
    int runs = 0;
    bool cleanUpWorks = false;
    main.addExitStep([&] {
        ++runs;
        return cleanUpWorks;
    });
    main.setOperatorLabel(u"MARIA"_s);
    // For an ordinary operator the exit step runs, and its false result cancels the exit.
    EXPECT_FALSE(main.sair()); // a failed clean-up cancels the exit
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(main.isLeaving());

    main.setOperatorLabel(u"SUPORTE MASTER"_s);
    // For "SUPORTE MASTER" the exit goes ahead without running the steps: runs stays at 1.
    EXPECT_TRUE(main.sair());
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(main.isLeaving());
}

TEST_F(StartupTest, CloseBoxIsRefused)
{
    main.show();
    // Closing through the window's close box is refused, and the window stays open with a box
    // pointing to the SAIR button.
    EXPECT_FALSE(main.close());
    EXPECT_TRUE(main.isVisible());
    EXPECT_EQ(dialogs.last().caption, u"Atenção"_s);
    EXPECT_EQ(dialogs.last().text, u"Utilize o botão \"SAIR\""_s);
}

namespace {
// Start-up against a database of its own name on the test server, dropped afterwards.
class NewOfficeStartupTest : public StartupTest {
protected:
    void SetUp() override
    {
        StartupTest::SetUp();
        // The process id and a per-process counter keep names apart across parallel test runs on
        // one server and across tests in one run.
        name = u"zs_%1_%2"_s.arg(QCoreApplication::applicationPid()).arg(++counter);
        // Overwrites the Path.ini that StartupTest::SetUp just wrote, so only the database name
        // changes.
        writeIni(db().params().port, name);
    }
    void TearDown() override { conn().exec(u"DROP DATABASE IF EXISTS ?"_s, { SqlName { name } }); }

    // Lowercased, sorted table names of the test's own database.
    QStringList tables()
    {
        const ResultSet rs = conn().query(
            u"select lower(table_name) from information_schema.tables where table_schema = ? order by 1"_s,
            { name });
        QStringList out;
        for (int r = 0; r < rs.rowCount(); ++r)
            out << rs.text(r, 0);
        return out;
    }

    QString name;
    // Shared by every test of this fixture, so each SetUp takes the next number.
    static inline int counter = 0;
};
} // namespace

// An empty or missing database: the operator is asked, and Yes sets the office up (the first
// operator is asked for before the login); No ends the program with nothing created, not even
// the table an office database gets at connect.
TEST_F(NewOfficeStartupTest, AnEmptyOrMissingDatabaseIsOfferedAndCreatedOnlyOnYes)
{
    struct Case {
        bool exists;
        bool yes;
    };
    // The four combinations of empty-or-missing and Yes-or-No. Each starts from a dropped
    // database, created again only when it is to exist.
    for (const Case c :
        { Case { true, false }, Case { false, false }, Case { true, true }, Case { false, true } }) {
        SCOPED_TRACE((c.exists ? "empty " : "missing ") + std::string(c.yes ? "yes" : "no"));
        conn().exec(u"DROP DATABASE IF EXISTS ?"_s, { SqlName { name } });
        if (c.exists)
            conn().exec(u"CREATE DATABASE ?"_s, { SqlName { name } });
        dialogs.clear();
        logins.clear();
        // Scripts the answer to the confirmation box.
        dialogs.answer(c.yes);
        Startup s(session, remote, main, steps());
        EXPECT_EQ(s.show(), c.yes);
        ASSERT_FALSE(dialogs.empty());
        const auto& asked = dialogs.shown().front();
        EXPECT_EQ(asked.caption, u"Confirmação"_s);
        EXPECT_EQ(asked.text,
            (c.exists ? u"A base de dados \"%1\" está vazia: não tem as tabelas do ZOVA."_s
                      : u"A base de dados \"%1\" não existe no servidor."_s)
                    .arg(name)
                + u"\r\rCriar a base de dados do escritório?\r\r"_s);
        // After No, only the one box is shown and no table exists. The schema stays as it was (an
        // empty one kept, a missing one not created), no login runs and the own connection stays
        // closed.
        if (!c.yes) {
            EXPECT_EQ(dialogs.shown().size(), 1u) << dialogs.texts().join(u'|').toStdString();
            EXPECT_TRUE(tables().isEmpty()) << tables().join(u',').toStdString();
            EXPECT_EQ(conn()
                          .query(u"select count(*) from information_schema.schemata where schema_name = ?"_s,
                              { name })
                          .integer(0, 0),
                c.exists ? 1 : 0);
            EXPECT_TRUE(logins.isEmpty());
            EXPECT_FALSE(own.isOpen());
            continue;
        }
        // After Yes, the database holds every office table plus the added tables.
        EXPECT_EQ(tables().size(), officeTableNames().size() + addedTableNames().size());
        EXPECT_EQ(dialogs.last().text,
            u"A base de dados do escritório foi criada.\rAgora cadastre o primeiro usuário.\r\r"_s);
        // The first-user step is recorded before the login, so there are exactly two entries.
        ASSERT_EQ(logins.size(), 2);
        EXPECT_EQ(logins[0], u"PRIMEIRO USUÁRIO"_s);
        EXPECT_EQ(own.query(u"select database()"_s).text(0, 0), name);
    }
}

// Part of the tables (someone's data): named, untouched, and the program ends.
TEST_F(NewOfficeStartupTest, APartialDatabaseIsNamedAndLeftAlone)
{
    // A database holding one unrelated table with a row.
    conn().exec(u"CREATE DATABASE ?"_s, { SqlName { name } });
    conn().exec(u"CREATE TABLE ?.clientes (id INT)"_s, { SqlName { name } });
    conn().exec(u"INSERT INTO ?.clientes VALUES (1)"_s, { SqlName { name } });
    Startup s(session, remote, main, steps());
    EXPECT_FALSE(s.show());
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.last().caption, u"Erro"_s);
    QStringList missing = officeTableNames();
    missing.removeAll(u"clientes"_s);
    // The missing tables are listed in officeTableNames order, without clientes.
    EXPECT_EQ(dialogs.last().text,
        u"A base de dados \"%1\" tem apenas parte das tabelas do ZOVA. Ela não foi alterada.\rTabelas que "
        "faltam: %2.\r\rVerifique se o Path.ini indica a base de dados certa, ou restaure uma cópia de "
        "segurança completa.\r\r"_s.arg(name, missing.join(u", "_s)));
    // The table is left as it was, and no other table is added.
    EXPECT_EQ(tables(), QStringList { u"clientes"_s });
    EXPECT_TRUE(logins.isEmpty());
}

// An office without an FTP server: no check, no visit, no box; the start goes on.
TEST_F(StartupTest, NoFtpServerConfiguredIsNoFailure)
{
    QFile f(dir.filePath(u"Path.ini"_s));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QByteArray text = f.readAll();
    f.close();
    // Empties the FTP host and keeps the rest of the file as written.
    text.replace("[FTP]\nHost=ftp.escritorio.test\n", "[FTP]\nHost=\n");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text);
    f.close();
    // Any internet or FTP check would now show a box, so an empty dialog list proves none was
    // made.
    remote.reachable = false; // would fail if it were asked
    Startup s(session, remote, main, steps());
    EXPECT_TRUE(s.show()) << dialogs.texts().join(u'|').toStdString();
    EXPECT_TRUE(dialogs.empty()) << dialogs.texts().join(u'|').toStdString();
    EXPECT_EQ(main.serverLabelText(), u"NÃO CONECTADO"_s);
    EXPECT_EQ(logins.size(), 1);
}

// The weekday and month are Portuguese abbreviations without trailing dots, and the day is
// zero-padded: 3 March 2024 gives "DOM, 03".
TEST(ClockText, PortugueseWithoutTrailingDots)
{
    EXPECT_EQ(clockDateText(QDate(2024, 5, 17)), u"SEX, 17 DE MAI DE 2024"_s);
    EXPECT_EQ(clockDateText(QDate(2024, 3, 3)), u"DOM, 03 DE MAR DE 2024"_s);
}
