/*
 * Tests the station configuration. The dialog is filled field by field and saved, and the Path.ini
 * it writes must come back unchanged through connectionParams, ftpSettingsFromIni and LeIni. The
 * dialog must refuse incomplete or unsafe values and never overwrite an existing file. Its
 * connection test must report each failure in its own words, against a live database server and a
 * local FTP server. The database-creation command is run against the test server on a database
 * named after the process, checking its printed lines and exit codes. Every message box goes to a
 * scripted recorder, so the tests read captions and texts back from it.
 */
#include "app/command_line.h"
#include "app/config.h"
#include "app/create_database_command.h"
#include "app/station_config_dialog.h"
#include "db/office_database.h"
#include "net/ftp_settings.h"
#include "support/ftp_server.h"
#include "support/scripted_dialogs.h"
#include "support/test_database.h"
#include "support/test_files.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;
using namespace zova;
using namespace zova::test;

namespace {

// Copies every StationSettings field into the matching dialog widget, looked up by its visible
// label. The port fields are spin boxes, and FTP mode is a combo box: index 0 is passive and index
// 1 is active.
void fill(StationConfigDialog& d, const StationSettings& s)
{
    d.field(u"Servidor"_s)->setText(s.dbHost);
    // The spin box takes an int, so the port is cast down from the settings' unsigned type.
    d.databasePort()->setValue(static_cast<int>(s.dbPort));
    d.field(u"Soquete"_s)->setText(s.dbSocket);
    d.field(u"Base de Dados"_s)->setText(s.database);
    d.field(u"Usuário"_s)->setText(s.dbUser);
    d.field(u"Senha"_s)->setText(s.dbPassword);
    d.field(u"Servidor FTP"_s)->setText(s.ftpHost);
    d.ftpPort()->setValue(s.ftpPort);
    d.field(u"Usuário do FTP"_s)->setText(s.ftpUser);
    d.field(u"Senha do FTP"_s)->setText(s.ftpPassword);
    d.ftpMode()->setCurrentIndex(s.ftpPassive ? 0 : 1);
    d.field(u"Nome Fantasia"_s)->setText(s.fantasia);
    d.field(u"Subtítulo"_s)->setText(s.subtitulo);
}

// Gives one complete, valid set of values that the tests change one field at a time.
StationSettings sample()
{
    StationSettings s;
    s.dbHost = u"192.168.0.10"_s;
    s.dbPort = 3307;
    s.database = u"escritorio"_s;
    s.dbUser = u"zova"_s;
    // The password mixes '#', '=' and a non-ASCII letter, and the round trip must keep all of them
    // exactly as typed.
    s.dbPassword = u"s3nh#a=ç"_s;
    s.ftpHost = u"ftp.exemplo.com.br"_s;
    s.ftpPort = 2121;
    s.ftpUser = u"amparo"_s;
    s.ftpPassword = u"ftp-senha"_s;
    // Active mode, so reading back passive=false proves the mode was written rather than left at a
    // default.
    s.ftpPassive = false;
    s.fantasia = u"Funerária São João"_s;
    s.subtitulo = u"Assistência Familiar"_s;
    return s;
}

// Each test gets its own temporary directory, and path points at nested folders that do not exist
// yet when the test starts.
class StationConfigTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString path = dir.filePath(u"conf/zova/Path.ini"_s);
    // Records the message boxes the dialog shows, and the answers it gives, in place of real modal
    // boxes.
    ScriptedDialogs dialogs;
};

} // namespace

// What the dialog saves is what the program reads back: the database (the [Conexao] password,
// not the FTP one), the FTP server in active mode, the trade name with its accents, in UTF-8 with
// this platform's line endings.
TEST_F(StationConfigTest, SavesAPathIniTheReaderReadsBack)
{
    StationConfigDialog d(dialogs, path);
    fill(d, sample());
    // Validates and writes the file. A successful save ends with the dialog's result set to
    // Accepted.
    d.salvar();
    EXPECT_EQ(d.result(), QDialog::Accepted);
    // No message box may appear on a good save. On failure the recorded texts, joined with '|',
    // are printed to show what the dialog complained about.
    EXPECT_TRUE(dialogs.empty()) << dialogs.texts().join(u'|').toStdString();

    const PathIni ini(path);
    // Reads the file through a PathIni, the same way the program reads it, not through the dialog.
    const ConnectionParams p = connectionParams(ini);
    EXPECT_EQ(p.host, u"192.168.0.10"_s);
    EXPECT_EQ(p.port, 3307u);
    EXPECT_EQ(p.database, u"escritorio"_s);
    EXPECT_EQ(p.user, u"zova"_s);
    EXPECT_EQ(p.password, u"s3nh#a=ç"_s);
    EXPECT_FALSE(p.tls); // without the TLS keys the connection is as it always was
    const FtpSettings f = ftpSettingsFromIni(ini);
    // The file the dialog writes makes the FTP reader give FtpTls::Try.
    EXPECT_EQ(f.tls, FtpTls::Try);
    EXPECT_EQ(f.host, u"ftp.exemplo.com.br"_s);
    EXPECT_EQ(f.port, 2121);
    EXPECT_EQ(f.user, u"amparo"_s);
    EXPECT_EQ(f.password, u"ftp-senha"_s);
    EXPECT_FALSE(f.passive);
    // The key is asked for as "FANTASIA", while the raw bytes below show it written as "Fantasia".
    EXPECT_EQ(ini.LeIni(u"FANTASIA"_s), u"Funerária São João"_s);
    EXPECT_EQ(ini.LeIni(u"SUBTITULO"_s), u"Assistência Familiar"_s);

    // Raw bytes check the layout: [Conexao] comes first and before [FTP], and accented text is
    // stored as UTF-8 (á is the two bytes C3 A1).
    const QByteArray bytes = readAll(path);
    EXPECT_TRUE(bytes.startsWith("[Conexao]"));
    EXPECT_LT(bytes.indexOf("[Conexao]"), bytes.indexOf("[FTP]"));
    EXPECT_TRUE(bytes.contains("Fantasia=Funer\xc3\xa1ria S\xc3\xa3o Jo\xc3\xa3o"));
#ifdef Q_OS_WIN
    // On Windows every '\n' must be part of "\r\n", so the two counts are equal. Elsewhere no '\r'
    // may appear at all.
    EXPECT_EQ(bytes.count("\r\n"), bytes.count('\n'));
#else
    EXPECT_FALSE(bytes.contains('\r'));
#endif
    // Passive mode and no FTP at all read back too.
    StationSettings passive = sample();
    passive.ftpPassive = true;
    passive.ftpHost.clear();
    const QString second = dir.filePath(u"outro/Path.ini"_s);
    // Writes directly with writePathIni, bypassing the dialog, into a second file.
    writePathIni(second, passive);
    EXPECT_TRUE(ftpSettingsFromIni(PathIni(second)).passive);
    // An empty FTP host reads back as empty rather than failing.
    EXPECT_TRUE(ftpSettingsFromIni(PathIni(second)).host.isEmpty());
}

// Nothing is written while a required field is empty or a value would not read back as typed,
// and an existing Path.ini is never replaced.
TEST_F(StationConfigTest, RefusesWhatItCannotSaveAndNeverReplacesAFile)
{
    // change edits a copy of sample(), and message is the single text the dialog must show for
    // that change.
    struct Case {
        std::function<void(StationSettings&)> change;
        QString message;
    };
    // Four required fields, then two passwords holding characters that would not read back as
    // typed. A user of only spaces counts as empty.
    const Case cases[] = {
        { [](StationSettings& s) { s.dbHost.clear(); }, u"O campo \"Servidor\" é obrigatório!"_s },
        { [](StationSettings& s) { s.database.clear(); }, u"O campo \"Base de Dados\" é obrigatório!"_s },
        { [](StationSettings& s) { s.dbUser = u"  "_s; }, u"O campo \"Usuário\" é obrigatório!"_s },
        { [](StationSettings& s) { s.fantasia.clear(); }, u"O campo \"Nome Fantasia\" é obrigatório!"_s },
        { [](StationSettings& s) { s.dbPassword = u"abc ;def"_s; },
            u"O campo \"Senha\" não pode ter quebras de linha, espaços no início ou no fim, nem \" ;\"."_s },
        { [](StationSettings& s) { s.ftpPassword = u" senha"_s; },
            u"O campo \"Senha do FTP\" não pode ter quebras de linha, espaços no início ou no fim, nem \" ;\"."_s },
    };
    for (const Case& c : cases) {
        // Cleared each round, so texts() holds only this case's message.
        dialogs.clear();
        StationSettings s = sample();
        c.change(s);
        StationConfigDialog d(dialogs, path);
        fill(d, s);
        d.salvar();
        EXPECT_NE(d.result(), QDialog::Accepted) << c.message.toStdString();
        EXPECT_EQ(dialogs.texts(), QStringList { c.message });
        // The refused save wrote nothing, so the next case again starts with no file.
        EXPECT_FALSE(QFile::exists(path));
    }
    // A socket stands in for the server.
    StationSettings socket = sample();
    // With the server cleared but a socket given, validation must pass: either one is enough.
    socket.dbHost.clear();
    socket.dbSocket = u"/run/mysqld/mysqld.sock"_s;
    dialogs.clear();
    StationConfigDialog bySocket(dialogs, path);
    fill(bySocket, socket);
    bySocket.salvar();
    EXPECT_EQ(bySocket.result(), QDialog::Accepted) << dialogs.texts().join(u'|').toStdString();
    EXPECT_EQ(connectionParams(PathIni(path)).socket, u"/run/mysqld/mysqld.sock"_s);

    // The file now exists from the socket save, and these are its bytes before a second, otherwise
    // valid save is attempted.
    const QByteArray before = readAll(path);
    StationConfigDialog again(dialogs, path);
    fill(again, sample());
    again.salvar();
    EXPECT_NE(again.result(), QDialog::Accepted);
    // The recorder was not cleared, so only the last message box is checked.
    EXPECT_EQ(dialogs.last().caption, u"Erro"_s);
    EXPECT_TRUE(dialogs.last().text.contains(u"já existe e não será substituído"_s))
        << dialogs.last().text.toStdString();
    // The existing file must be byte-for-byte unchanged.
    EXPECT_EQ(readAll(path), before);
}

// "Testar Conexão" against real servers: each failure in words that say what to look at.
TEST_F(StationConfigTest, TestingTheConnectionsSaysWhatFailed)
{
    // Starts a local FTP server that supplies its own port, user and password.
    FtpServer ftp;
    const ConnectionParams server = testServerParams();
    StationSettings good;
    good.dbHost = server.host;
    good.dbPort = server.port;
    good.dbUser = server.user;
    good.dbPassword = server.password;
    // The database name carries the process id, so it does not exist on the server and the test
    // expects "may be created" rather than a failure.
    good.database = u"zc_%1_inexistente"_s.arg(QCoreApplication::applicationPid());
    good.ftpHost = u"127.0.0.1"_s;
    good.ftpPort = ftp.port();
    good.ftpUser = ftp.user();
    good.ftpPassword = ftp.password();
    good.fantasia = u"Amparo"_s;

    struct Case {
        std::function<void(StationSettings&)> change;
        QString caption;
        QString database; // part of the database line
        QString ftp; // part of the FTP line
    };
    // The caption is "Testar Conexão" when nothing fails (including when no FTP server is given)
    // and "Atenção" when either side fails. A database failure does not hide the FTP result, and
    // an FTP failure does not hide the database result. Port 1 is a port where nothing answers.
    const Case cases[] = {
        { [](StationSettings&) {}, u"Testar Conexão"_s, u"ainda não existe e poderá ser criada"_s,
            u"FTP: conectado."_s },
        { [](StationSettings& s) { s.dbPassword = u"errada"_s; }, u"Atenção"_s,
            u"o servidor recusou o usuário \"zova\" com esta senha"_s, u"FTP: conectado."_s },
        { [](StationSettings& s) { s.dbPort = 1; }, u"Atenção"_s, u"nada respondeu em 127.0.0.1:1"_s,
            u"FTP: conectado."_s },
        { [](StationSettings& s) { s.ftpPassword = u"errada"_s; }, u"Atenção"_s, u"ainda não existe"_s,
            u"o servidor FTP recusou o usuário ou a senha."_s },
        { [](StationSettings& s) { s.ftpPort = 1; }, u"Atenção"_s, u"ainda não existe"_s,
            u"nada respondeu em 127.0.0.1:1"_s },
        { [](StationSettings& s) { s.ftpHost.clear(); }, u"Testar Conexão"_s, u"ainda não existe"_s,
            u"FTP: não informado"_s },
    };
    for (const Case& c : cases) {
        dialogs.clear();
        StationSettings s = good;
        c.change(s);
        StationConfigDialog d(dialogs, path);
        fill(d, s);
        d.testarConexao();
        // Exactly one message box per test, with a database line followed by the FTP part.
        ASSERT_EQ(dialogs.shown().size(), 1u);
        const QString text = dialogs.last().text;
        EXPECT_EQ(dialogs.last().caption, c.caption) << text.toStdString();
        EXPECT_TRUE(text.startsWith(u"Banco de dados: "_s)) << text.toStdString();
        EXPECT_TRUE(text.contains(c.database)) << text.toStdString();
        EXPECT_TRUE(text.contains(c.ftp)) << text.toStdString();
        // The dialog's own result label is filled in as well as the message box.
        EXPECT_FALSE(d.resultLabel()->text().isEmpty());
    }
    // None of the six tests created the file.
    EXPECT_FALSE(QFile::exists(path)); // testing writes nothing
}

// The user's configuration folder, first writable place after the program's own.
TEST(NewIniPath, IsTheUsersConfigurationFolder)
{
    QTemporaryDir home;
    // Keeps the old value so it can be restored before any assertion runs.
    const QByteArray old = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", home.path().toUtf8());
    const QString path = newIniPath();
    qputenv("XDG_CONFIG_HOME", old);
#ifdef Q_OS_UNIX
    // Only Unix uses XDG_CONFIG_HOME, so the exact path is checked only there.
    EXPECT_EQ(path, home.filePath(u"zova/Path.ini"_s));
#endif
}

namespace {
// `zova --criar-base` against a database of its own name on the test server.
class CreateDatabaseCommandTest : public ::testing::Test {
protected:
    // Opens an admin connection and builds params for a database named "zk_" plus the process id.
    // Any such database left from an earlier run is dropped, so each test starts with the database
    // absent and a Path.ini pointing at it.
    void SetUp() override
    {
        admin.open(testServerParams());
        params = testServerParams();
        params.database = u"zk_%1"_s.arg(QCoreApplication::applicationPid());
        // The database name is passed through the ? placeholder wrapped in SqlName.
        admin.exec(u"DROP DATABASE IF EXISTS ?"_s, { SqlName { params.database } });
        writeIni(params);
    }
    void TearDown() override
    {
        admin.exec(u"DROP DATABASE IF EXISTS ?"_s, { SqlName { params.database } });
        // Also removes the limited user that ExitCodesForWhatStopsIt creates. DROP ... IF EXISTS
        // makes this harmless after tests that never created it.
        admin.exec(u"DROP USER IF EXISTS 'zk_sem_insert'@'%'"_s);
    }
    // Removes any earlier file first, then writes a Path.ini with only p's connection values plus
    // the required trade name.
    void writeIni(const ConnectionParams& p)
    {
        QFile::remove(path);
        StationSettings s;
        s.dbHost = p.host;
        s.dbPort = p.port;
        s.database = p.database;
        s.dbUser = p.user;
        s.dbPassword = p.password;
        s.fantasia = u"Amparo"_s;
        writePathIni(path, s);
    }
    // Clears both captured streams so each call is checked on its own output, and returns the
    // command's exit code.
    int run()
    {
        out.clear();
        err.clear();
        return createDatabaseCommand(path, out, err);
    }

    QTemporaryDir dir;
    QString path = dir.filePath(u"Path.ini"_s);
    Connection admin;
    ConnectionParams params;
    QString out;
    QString err;
};
} // namespace

TEST_F(CreateDatabaseCommandTest, CreatesOnceAndSaysWhatItDid)
{
    EXPECT_EQ(run(), kExitOk) << err.toStdString();
    EXPECT_TRUE(err.isEmpty());
    const QStringList lines = out.split(u'\n', Qt::SkipEmptyParts);
    // SkipEmptyParts drops blank lines, leaving exactly seven text lines. The first six are
    // checked one by one.
    ASSERT_EQ(lines.size(), 7) << out.toStdString();
    EXPECT_EQ(lines[0], u"Path.ini: "_s + path);
    EXPECT_EQ(lines[1],
        u"Servidor 127.0.0.1:%1, usuário \"zova\", base de dados \"%2\"."_s.arg(params.port)
            .arg(params.database));
    EXPECT_EQ(lines[2], u"A base de dados \"%1\" não existe no servidor."_s.arg(params.database));
    EXPECT_EQ(lines[3], u"Base de dados \"%1\" criada (utf8mb4)."_s.arg(params.database));
    // The count is the office tables plus the added ones, followed by the table names.
    EXPECT_TRUE(lines[4].startsWith(u"Tabelas criadas (%1): clientes, dependentes, "_s.arg(
        officeTableNames().size() + addedTableNames().size())))
        << lines[4].toStdString();
    EXPECT_EQ(
        lines[5], u"Parâmetros: inativação de inadimplentes após 90 dias, carência do plano de 90 dias."_s);

    // Again: the office is there, nothing changes.
    EXPECT_EQ(run(), kExitAlreadyOffice);
    EXPECT_TRUE(out.endsWith(u"já tem as tabelas do ZOVA; nada foi alterado.\n"_s)) << out.toStdString();
}

TEST_F(CreateDatabaseCommandTest, ExitCodesForWhatStopsIt)
{
    // Part of the tables: named, untouched.
    admin.exec(u"CREATE DATABASE ?"_s, { SqlName { params.database } });
    // A database holding only the "log" table is neither empty nor complete.
    admin.exec(u"CREATE TABLE ?.log (codigo INT)"_s, { SqlName { params.database } });
    EXPECT_EQ(run(), kExitNotOffice);
    EXPECT_TRUE(err.contains(
        u"tem apenas parte das tabelas do ZOVA; nada foi alterado. Tabelas que faltam: clientes, "_s))
        << err.toStdString();
    // Still exactly one table afterwards, so the command created nothing in the partial database.
    EXPECT_EQ(admin
                  .query(u"select count(*) from information_schema.tables where table_schema = ?"_s,
                      { params.database })
                  .integer(0, 0),
        1);
    // Dropped so the next case starts from no database.
    admin.exec(u"DROP DATABASE ?"_s, { SqlName { params.database } });

    // Failing part-way (a user who may not insert): undone, exit 1.
    admin.exec(u"CREATE USER 'zk_sem_insert'@'%' IDENTIFIED BY 'x'"_s);
    // Grants everything needed to create tables but not INSERT, so creation fails once rows are
    // written.
    admin.exec(
        u"GRANT SELECT, CREATE, DROP, ALTER, INDEX ON "_s + params.database + u".* TO 'zk_sem_insert'@'%'"_s);
    ConnectionParams limited = params;
    limited.user = u"zk_sem_insert"_s;
    limited.password = u"x"_s;
    writeIni(limited);
    // Failing part-way exits with kExitCreationFailed, and the message says the work was undone.
    EXPECT_EQ(run(), kExitCreationFailed);
    EXPECT_TRUE(err.contains(u"foi desfeito"_s)) << err.toStdString();
    // Undoing goes as far as removing the database itself, so it no longer appears in
    // information_schema.schemata.
    EXPECT_TRUE(
        admin.query(u"select 1 from information_schema.schemata where schema_name = ?"_s, { params.database })
            .isEmpty());

    // A refused password, a server that is not there, no Path.ini.
    limited.password = u"errada"_s;
    writeIni(limited);
    // A refused login and a port with no server both map to kExitNoServer.
    EXPECT_EQ(run(), kExitNoServer);
    EXPECT_TRUE(err.contains(u"o servidor recusou o usuário \"zk_sem_insert\""_s)) << err.toStdString();
    limited.port = 1;
    writeIni(limited);
    EXPECT_EQ(run(), kExitNoServer);
    QFile::remove(path);
    // With no Path.ini at all the exit code is kExitNoIni, and the message names the missing path.
    EXPECT_EQ(run(), kExitNoIni);
    EXPECT_TRUE(err.startsWith(u"Path.ini não encontrado: "_s)) << err.toStdString();
}
