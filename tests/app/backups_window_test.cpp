/*
 * Tests the backup list's text and name helpers, and BackupsWindow connected by FTP to a local
 * FtpServer through a Path.ini written into the fixture's folder. putRemote places files under the
 * server's Aurora/BKP folder with chosen modification times. conectar lists those files, counts
 * them and records them in the backups table. The restore tests upload dumps of the test database,
 * then set InativarDias to 5, so that 90 appearing again shows that a restore happened.
 */
#include "app/backup_archive.h"
#include "app/backup_list.h"
#include "app/backups_window.h"
#include "app/database_dump.h"
#include "app/workstations.h"
#include "qstring_print.h"
#include "restore_support.h"
#include "support/ftp_server.h"
#include "support/session_test.h"
#include "support/test_files.h"
#include "ui/result_table_model.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QTimeZone>

using namespace Qt::StringLiterals;
using namespace zova;
using namespace zova::test;

TEST(BackupListTest, SizeText)
{
    // The cases pin the text near range edges: 99999 bytes give 97,66 but 100000 give 100,00, and
    // 2048 give 2,00. The expected strings therefore define the conversion. Decimals use a comma
    // and thousands use a dot.
    const std::pair<qint64, const char16_t*> cases[] = { { 123456, u"123,45 KB" }, { 2048, u"2,00 KB" },
        { 999999, u"999,99 KB" }, { 100000, u"100,00 KB" }, { 1234567, u"1.205,63 KB" }, { 0, u"0,00 KB" },
        { 99999, u"97,66 KB" } };
    for (const auto& [bytes, text] : cases)
        EXPECT_EQ(backupSizeText(bytes), QString::fromUtf16(text)) << bytes;
    // The date and time come from the DDMMYY-HHMM part of the name, whatever the extension; a name
    // without that part gives a null string.
    EXPECT_EQ(backupDateText(u"AURORA-170524-0930.sql"_s), u"17/05/2024 09:30"_s);
    EXPECT_EQ(backupDateText(u"AURORA-170524-0930.zip"_s), u"17/05/2024 09:30"_s);
    EXPECT_EQ(backupDateText(u"notas.txt"_s), QString());
}

TEST(BackupListTest, OnlyPlainNamesBecomeLocalFiles)
{
    EXPECT_TRUE(isPlainFileName(u"AURORA-170524-0930.sql"_s));
    EXPECT_TRUE(isPlainFileName(u"cópia de segurança.sql"_s));
    // Spaces and accents are accepted. An empty name, a folder separator of either kind, "..", a
    // drive prefix, a colon or a newline makes a name refused.
    for (const QString& name : { u""_s, u"../AURORA.sql"_s, u"..\\AURORA.sql"_s, u"/etc/passwd"_s,
             u"BKP/a.sql"_s, u"a\\b.sql"_s, u".."_s, u"C:AURORA.sql"_s, u"a.sql:fluxo"_s, u"a\nb.sql"_s })
        EXPECT_FALSE(isPlainFileName(name)) << name.toStdString();
}

namespace {

class BackupsWindowTest : public SessionTest {
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        // Path.ini has to name the FTP server's port, which is only known once the server is
        // running.
        writeIni(ftp.port());
    }

    // extra goes after the [FTP] section, which lets tests add a [Backup] section.
    void writeIni(int port, const QString& extra = {})
    {
        QFile f(dir.filePath(u"Path.ini"_s));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(u"[Empresa]\nFantasia=AURORA\n[FTP]\nHost=127.0.0.1\nPorta=%1\nUsername=zova\nPassword=zova\n"
                "Passive=0\n"_s.arg(port)
                    .toUtf8()
            + extra.toUtf8());
    }

    void putRemote(const QString& name, const QByteArray& data, const QDateTime& modified)
    {
        // The name is used as given under the server's folder, so a name with backslashes can put
        // a file there that the list must refuse.
        const QString path = ftp.localPath(u"Aurora/BKP/"_s + name);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(data);
        f.flush(); // written before the time is set, or closing would stamp it again
        ASSERT_TRUE(f.setFileTime(modified, QFileDevice::FileModificationTime));
    }

    QStringList gridRows(BackupsWindow& w)
    {
        QStringList rows;
        for (int r = 0; r < w.model()->rowCount(); ++r)
            rows << w.model()->displayText(r, 0) + u" | "_s + w.model()->displayText(r, 1) + u" | "_s
                    + w.model()->displayText(r, 2);
        return rows;
    }

    FtpServer ftp;
    int restored = 0;
};

QDateTime at(int day, int hour)
{
    // Every time is a whole hour in May 2024, in UTC.
    return QDateTime(QDate(2024, 5, day), QTime(hour, 0), Qt::UTC);
}

} // namespace

TEST_F(BackupsWindowTest, ConnectListsTheBackupFolderNewestFirst)
{
    // A stale row that the connection replaces: afterwards the table holds only the three listed
    // backups.
    conn().exec(u"insert into backups values ('VELHO.sql', '1,00 KB', '2020-01-01')"_s);
    putRemote(u"AURORA-150524-1000.sql"_s, QByteArray(2048, 'x'), at(15, 13));
    putRemote(u"AURORA-170524-0900.sql"_s, QByteArray(123456, 'x'), at(17, 12));
    putRemote(u"AURORA-170524-1800.sql"_s, QByteArray(10, 'x'), at(17, 21));
    // An unfinished ".parcial" upload, a subfolder and a name that reaches out of a folder are all
    // left out of the list.
    putRemote(u"AURORA-180524-0800.sql.parcial"_s, QByteArray(7, 'x'), at(18, 11)); // cut off: no backup
    QDir().mkpath(ftp.localPath(u"Aurora/BKP/antigos"_s));
    putRemote(
        u"..\\..\\AURORA-190524-0900.sql"_s, QByteArray(10, 'x'), at(19, 12)); // reaches out of a folder

    BackupsWindow w(session, {});
    EXPECT_EQ(w.windowTitle(), u"AURORA - VISUALIZA BACKUPS ONLINE"_s);
    EXPECT_EQ(w.statusLabel()->text(), u"AGUARDANDO CONEXÃO..."_s);
    w.conectar();
    EXPECT_EQ(w.statusLabel()->text(), u"HOST CONECTADO: \"127.0.0.1\""_s);
    EXPECT_EQ(gridRows(w),
        QStringList({ u"AURORA-170524-1800.sql | 0,01 KB | 17/05/2024"_s,
            u"AURORA-170524-0900.sql | 123,45 KB | 17/05/2024"_s,
            u"AURORA-150524-1000.sql | 2,00 KB | 15/05/2024"_s }));
    // The total is padded with zeros to four digits.
    EXPECT_EQ(w.totalLabel()->text(), u"0003"_s);
    EXPECT_EQ(conn().query(u"select count(*) from backups"_s).text(0, 0), u"3"_s);
    EXPECT_TRUE(w.restoreButton()->isEnabled());
    EXPECT_TRUE(dialogs.empty());

    // Standard mode may look at the list but not restore.
    session.setOperatorLabel(u"PADRÃO"_s);
    w.conectar();
    EXPECT_FALSE(w.restoreButton()->isEnabled());
    w.restaurar();
    EXPECT_EQ(dialogs.last().caption, u"Acesso Negado"_s);
}

TEST_F(BackupsWindowTest, UnreachableServerReadsNotConnected)
{
    // Nothing listens on port 1, so the connection fails and the total stays at zero.
    writeIni(1);
    BackupsWindow w(session, {});
    w.conectar();
    EXPECT_EQ(w.statusLabel()->text(), u"NÃO CONECTADO"_s);
    EXPECT_EQ(w.totalLabel()->text(), u"0000"_s);
}

TEST_F(BackupsWindowTest, RestoresTheChosenBackupAfterConfirmation)
{
    conn().exec(u"insert into parametros values (90, 30)"_s);
    QTemporaryDir work(testTempParent() + u"/bkp-XXXXXX"_s);
    dumpDatabase(db().params(), work.filePath(u"d.sql"_s));
    QFile dump(work.filePath(u"d.sql"_s));
    ASSERT_TRUE(dump.open(QIODevice::ReadOnly));
    const QByteArray whole = dump.readAll();
    putRemote(u"AURORA-170524-0900.sql"_s, whole, at(17, 12));
    // Three backups of the same dump: the whole file, its first half, and one with a statement
    // that cannot run placed before the parametros insert.
    putRemote(u"AURORA-160524-0900.sql"_s, whole.left(whole.size() / 2), at(16, 12));
    QByteArray broken = whole;
    broken.insert(broken.indexOf("INSERT INTO `parametros`"), "INSERT INTO quebrado VALUES (;\n");
    putRemote(u"AURORA-150524-0900.sql"_s, broken, at(15, 12));
    conn().exec(u"update parametros set InativarDias = 5"_s);

    BackupsWindow w(session, [this] { ++restored; });
    w.conectar();
    // A cut file is refused before anything is asked.
    w.grid()->setCurrentIndex(w.model()->index(1, 0));
    w.restaurar();
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.last().text,
        u"O arquivo \"AURORA-160524-0900.sql\" não é um backup completo e não pode ser restaurado.\r\r"_s);

    // Another workstation on the database: refused, naming it.
    dialogs.clear();
    w.grid()->setCurrentIndex(w.model()->index(0, 0));
    {
        // An open connection that announces a workstation counts as another station for as long as
        // it is open. The block closes it, and the wait makes sure the server no longer lists it.
        Connection other;
        other.setSessionHook(announceWorkstation);
        other.open(db().params());
        w.restaurar();
        ASSERT_EQ(dialogs.shown().size(), 1u);
        EXPECT_EQ(dialogs.last().caption, u"Atenção"_s);
        EXPECT_EQ(dialogs.last().text,
            u"Não é possível restaurar o backup enquanto outras estações estiverem conectadas à base de "
            u"dados "
            "(127.0.0.1). Feche o sistema nessas estações e tente novamente.\r\r"_s);
    }
    waitForWorkstations(conn(), db().params().database, 0);
    EXPECT_EQ(conn().query(u"select InativarDias from parametros"_s).text(0, 0), u"5"_s);

    // Answered No: nothing changes.
    dialogs.clear();
    dialogs.answer(false);
    w.restaurar();
    const QString office = db().params().database;
    EXPECT_EQ(dialogs.last().text,
        u"Deseja restaurar o backup de 17/05/2024 09:00 na base de dados \""_s + office
            + u"\"?\rTodos os dados atuais da base serão substituídos pelos do backup (e guardados numa base "
              u"de "
              "dados de segurança).\r\r"_s);
    EXPECT_EQ(conn().query(u"select InativarDias from parametros"_s).text(0, 0), u"5"_s);

    // Broken part-way: said so, and nothing changed.
    dialogs.clear();
    dialogs.answer(true);
    // The third row is the broken backup. The question and then the error make two boxes, and 1064
    // is the server's error number.
    w.grid()->setCurrentIndex(w.model()->index(2, 0));
    w.restaurar();
    ASSERT_EQ(dialogs.shown().size(), 2u);
    EXPECT_TRUE(
        dialogs.last().text.startsWith(u"Ocorreu um erro ao restaurar o backup. Procedimento cancelado. "
                                       "A base de dados \""_s
            + office + u"\" não foi alterada. Erro: ERROR 1064"_s))
        << dialogs.last().text.toStdString();
    EXPECT_EQ(conn().query(u"select InativarDias from parametros"_s).text(0, 0), u"5"_s);
    // The callback that runs after a restore was not called.
    EXPECT_EQ(restored, 0);

    dialogs.clear();
    dialogs.answer(true);
    w.grid()->setCurrentIndex(w.model()->index(0, 0));
    w.restaurar();
    // The replaced data is kept in a database named after the office database plus the session's
    // date and time.
    const QString safety = office + u"_antes_20240517_093015"_s;
    EXPECT_EQ(dialogs.texts(),
        QStringList({ dialogs.shown().front().text,
            u"Backup restaurado com sucesso!\rOs dados substituídos foram guardados na base de dados \""_s
                + safety + u"\".\r\r"_s }));
    EXPECT_EQ(conn().query(u"select InativarDias from parametros"_s).text(0, 0), u"90"_s);
    EXPECT_EQ(
        conn().query(u"select InativarDias from ?.parametros"_s, { SqlName { safety } }).text(0, 0), u"5"_s);
    // Dropped so that the safety copy does not carry over into other tests.
    conn().exec(u"drop database ?"_s, { SqlName { safety } });
    EXPECT_EQ(restored, 1);
    EXPECT_TRUE(logTexts().contains(u"RESTAUROU BACKUP AURORA-170524-0900.sql"_s));
    // The progress bar ends full, at 1000.
    EXPECT_EQ(w.progress()->value(), 1000);
}

// The window says whether the backups are encrypted; an encrypted one restores with the station's
// password, and a station with another password (or none) is told so and changes nothing.
TEST_F(BackupsWindowTest, EncryptedBackupNeedsTheStationsPassword)
{
    conn().exec(u"insert into parametros values (90, 30)"_s);
    QTemporaryDir work(testTempParent() + u"/bkp-XXXXXX"_s);
    dumpDatabaseToArchive(db().params(), work.filePath(u"d.zip"_s), u"d.sql"_s, u"senha-certa"_s);
    putRemote(u"AURORA-170524-0900.zip"_s, readAll(work.filePath(u"d.zip"_s)), at(17, 12));
    conn().exec(u"update parametros set InativarDias = 5"_s);
    const QString office = db().params().database;

    // Two setups that must fail: no backup password in Path.ini, and the wrong password. Each one
    // comes with the start of the cause it should report.
    const std::pair<QString, QString> refused[] = {
        { QString(),
            u"O backup é protegido por senha, e o Path.ini desta estação não tem a senha dos backups"_s },
        { u"[Backup]\nSenha=outra\n"_s, u"A senha dos backups desta estação"_s },
    };
    for (const auto& [extra, cause] : refused) {
        writeIni(ftp.port(), extra);
        BackupsWindow w(session, [this] { ++restored; });
        // The label says the backups are not encrypted only when Path.ini has no backup password.
        EXPECT_EQ(w.protectionLabel()->text().contains(u"NÃO são criptografados"_s), extra.isEmpty());
        w.conectar();
        dialogs.clear();
        w.restaurar();
        ASSERT_EQ(dialogs.shown().size(), 1u);
        EXPECT_TRUE(dialogs.last().text.startsWith(
            u"O backup \"AURORA-170524-0900.zip\" não pôde ser aberto: "_s + cause))
            << dialogs.last().text.toStdString();
        EXPECT_TRUE(dialogs.last().text.endsWith(u". Nada foi alterado.\r\r"_s));
        EXPECT_EQ(conn().query(u"select InativarDias from parametros"_s).text(0, 0), u"5"_s);
    }

    writeIni(ftp.port(), u"[Backup]\nSenha=senha-certa\n"_s);
    BackupsWindow w(session, [this] { ++restored; });
    EXPECT_EQ(w.protectionLabel()->text(),
        u"Os backups são compactados e criptografados (AES-256) com a senha do Path.ini."_s);
    w.conectar();
    dialogs.clear();
    dialogs.answer(true);
    w.restaurar();
    EXPECT_EQ(conn().query(u"select InativarDias from parametros"_s).text(0, 0), u"90"_s)
        << dialogs.texts().join(u'|').toStdString();
    EXPECT_EQ(restored, 1);
    // The safety copy left by this restore is dropped.
    conn().exec(u"drop database ?"_s, { SqlName { office + u"_antes_20240517_093015"_s } });
}
