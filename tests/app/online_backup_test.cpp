#include "app/database_dump.h"
#include "app/online_backup.h"
#include "net/ftp_client.h"
#include "qstring_print.h"
#include "restore_support.h"
#include "support/ftp_server.h"
#include "support/session_test.h"
#include "support/test_files.h"

#include <QDir>
#include <QFile>
#include <sys/stat.h>

using namespace Qt::StringLiterals;
using namespace zova;
using namespace zova::test;

namespace {

class OnlineBackupTest : public SessionTest {
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        QFile f(dir.filePath(u"Path.ini"_s));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(u"[Empresa]\nFantasia=AURORA\n[FTP]\nHost=127.0.0.1\nPorta=%1\nUsername=%2\nPassword=%3\n"
                "Passive=0\n[Caminhos]\nCaminhoBkp=%4\n"_s.arg(ftp.port())
                    .arg(ftp.user(), ftp.password(), dir.filePath(u"BKP"_s))
                    .toUtf8());
        f.close();
        conn().exec(u"insert into operador values ('MARIA JOSÉ', '1234', 'maria', '2024-05-01'),"
                    " ('JOÃO', 'ção''\"\\\\', 'joao', null)"_s);
        conn().exec(u"insert into parametros values (90, 30)"_s);
        conn().exec(u"insert into backups values ('X.sql', '2,00 KB', '2024-05-16')"_s);
        conn().exec(
            u"create or replace trigger backups_nome before insert on backups for each row set new.NomeBKP = "
            "upper(new.NomeBKP)"_s);
        conn().exec(u"create or replace procedure conta_operadores() select count(*) from operador"_s);
    }

    BackupPanel recordingPanel()
    {
        return { [this](const QString& text) { panelTexts << text; },
            [this](int) { panelTexts << u"<oculto>"_s; } };
    }

    QString fileName() const { return db().params().database.toUpper() + u"-170524-0930.sql"_s; }
    QString remotePath() const { return ftp.localPath(u"Aurora/BKP/"_s + fileName()); }

    FtpServer ftp;
    QStringList panelTexts;
};

} // namespace

TEST(BackupNamesTest, NamesFromTradeNameDatabaseAndStart)
{
    QTemporaryDir dir;
    QFile f(dir.filePath(u"Path.ini"_s));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[Empresa]\nFantasia=AURORA\n[Caminhos]\nCaminhoBkp=/srv/copias/\n");
    f.close();
    const PathIni ini(dir.filePath(u"Path.ini"_s));
    const BackupNames n = backupNames(ini, u"Aurora"_s, QDateTime(QDate(2024, 1, 5), QTime(7, 4, 59)));
    EXPECT_EQ(n.database, u"aurora"_s);
    EXPECT_EQ(n.fileName, u"AURORA-050124-0704.sql"_s);
    EXPECT_EQ(n.localFile, u"/srv/copias/AURORA-050124-0704.sql"_s);
    EXPECT_EQ(n.remoteFile, u"/Aurora/BKP/AURORA-050124-0704.sql"_s);
    EXPECT_EQ(backupFolderName(u" funerária SÃO josé"_s), u"Funerária são josé"_s);
}

TEST_F(OnlineBackupTest, UploadedBackupRestoresIntoAFreshDatabase)
{
    const QStringList original = fingerprint(conn(), db().params().database); // before the log entry
    ASSERT_TRUE(BKPOnline(session, recordingPanel()));
    EXPECT_EQ(panelTexts,
        QStringList({ u"Gerando Backup..."_s, u"Fazendo Upload do backup na nuvem..."_s,
            u"Backup Online efetuado com sucesso!"_s, u"<oculto>"_s }));
    EXPECT_TRUE(dialogs.empty()) << dialogs.texts().join(u'|').toStdString();
    EXPECT_EQ(logTexts(), QStringList { u"EFETUOU BACKUP ONLINE"_s });
    EXPECT_TRUE(QFile::exists(dir.filePath(u"BKP/"_s + fileName())));
    EXPECT_FALSE(QFile::exists(dir.filePath(u"BKP/"_s + fileName() + u".parcial"_s)));

    // Back from the server into a database of its own: the same tables, rows, triggers, routines.
    QTemporaryDir work(testTempParent() + u"/restore-XXXXXX"_s);
    const QString downloaded = work.filePath(u"copia.sql"_s);
    FtpClient client(ftpSettingsFromIni(ini));
    client.download(u"/Aurora/BKP/"_s + fileName(), downloaded);
    ASSERT_TRUE(isCompleteDump(downloaded));

    ConnectionParams fresh = db().params();
    fresh.database = db().params().database + u"_r"_s;
    conn().exec(u"create database ?"_s, { SqlName { fresh.database } });
    struct Drop {
        Connection& c;
        QString name;
        ~Drop() { c.exec(u"drop database if exists ?"_s, { SqlName { name } }); }
    } drop { conn(), fresh.database };
    QList<qint64> progress;
    restoreDatabase(fresh, downloaded, [&](qint64 done, qint64) { progress << done; });
    ASSERT_FALSE(progress.isEmpty());
    EXPECT_EQ(progress.last(), QFileInfo(downloaded).size());

    EXPECT_EQ(fingerprint(conn(), fresh.database), original);
    EXPECT_TRUE(original.contains(u"trigger backups_nome"_s));
    EXPECT_TRUE(original.contains(u"rotina conta_operadores"_s));
}

// An office that works without an FTP server keeps the local copy, without an error box.
TEST_F(OnlineBackupTest, WithoutAnFtpServerTheLocalCopyIsTheBackup)
{
    QFile f(dir.filePath(u"Path.ini"_s));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(
        u"[Empresa]\nFantasia=AURORA\n[FTP]\nHost=\n[Caminhos]\nCaminhoBkp=%1\n"_s.arg(dir.filePath(u"BKP"_s))
            .toUtf8());
    f.close();
    ASSERT_TRUE(BKPOnline(session, recordingPanel()));
    EXPECT_TRUE(dialogs.empty()) << dialogs.texts().join(u'|').toStdString();
    EXPECT_EQ(panelTexts,
        QStringList(
            { u"Gerando Backup..."_s, u"Backup local efetuado (sem servidor FTP)."_s, u"<oculto>"_s }));
    EXPECT_TRUE(isCompleteDump(dir.filePath(u"BKP/"_s + fileName())));
    EXPECT_EQ(logTexts(), QStringList { u"EFETUOU BACKUP LOCAL"_s });
}

TEST_F(OnlineBackupTest, FailingDumpUploadsNothing)
{
    ConnectionParams wrong = db().params();
    wrong.password = u"senha-errada-7"_s;
    EXPECT_FALSE(runOnlineBackup(session, wrong, recordingPanel()));
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.last().caption, u"Erro de Transferência"_s);
    EXPECT_EQ(dialogs.last().text,
        u"Erro ao transferir base de dados!\rVerifique sua conexão com a internet!\r\r"_s);
    EXPECT_EQ(panelTexts, QStringList({ u"Gerando Backup..."_s, u"Backup Online falhou!"_s, u"<oculto>"_s }));
    EXPECT_TRUE(logTexts().isEmpty());
    EXPECT_FALSE(QDir(ftp.localPath(u"Aurora"_s)).exists());
    // Neither a dump nor its unfinished part stays behind under the backup's name.
    EXPECT_TRUE(QDir(dir.filePath(u"BKP"_s)).entryList(QDir::Files).isEmpty());
}

TEST_F(OnlineBackupTest, SecondBackupInTheSameMinuteReplacesTheFirst)
{
    ASSERT_TRUE(BKPOnline(session, recordingPanel()));
    conn().exec(u"insert into parametros values (120, 45)"_s);
    clock.set(QDateTime(QDate(2024, 5, 17), QTime(9, 30, 59)));
    ASSERT_TRUE(BKPOnline(session, recordingPanel()));

    EXPECT_EQ(QDir(ftp.localPath(u"Aurora/BKP"_s)).entryList(QDir::Files), QStringList { fileName() });
    const QByteArray remote = readAll(remotePath());
    EXPECT_EQ(remote.count("-- Dump completed"), 1);
    EXPECT_TRUE(remote.contains("(120,45)"));
    EXPECT_EQ(remote, readAll(dir.filePath(u"BKP/"_s + fileName())));
}

TEST_F(OnlineBackupTest, OptionFileIsPrivateAndGoesAway)
{
    QTemporaryDir folder(testTempParent() + u"/opcoes-XXXXXX"_s);
    {
        ConnectionParams p = db().params();
        p.password = u"a\"b\\c#d"_s;
        const ClientOptionFile options(p, folder.path());
#ifndef Q_OS_WIN
        // On Windows the per-user temporary folder's access list keeps it private; the mode bits
        // say nothing there.
        struct stat st { };
        ASSERT_EQ(::stat(QFile::encodeName(options.path()).constData(), &st), 0);
        EXPECT_EQ(st.st_mode & 077, 0u);
#endif
        EXPECT_TRUE(readAll(options.path()).contains("password=\"a\\\"b\\\\c#d\""));
        EXPECT_FALSE(options.argument().contains(p.password));
    }
    EXPECT_TRUE(QDir(folder.path()).isEmpty());

    dumpDatabase(db().params(), dir.filePath(u"d.sql"_s), {}, folder.path());
    EXPECT_TRUE(isCompleteDump(dir.filePath(u"d.sql"_s)));
    EXPECT_TRUE(QDir(folder.path()).isEmpty());
}
