/*
 * Tests the online backup. backupNames derives the database, file, entry and local and remote
 * paths from Path.ini and a start time; BKPOnline dumps the database into a zip archive in the
 * local backup folder, uploads it to a test FTP server, reports its steps to a panel and writes a
 * log entry. Archives are checked with isCompleteBackup and restored into a fresh database, which
 * must give the same fingerprint as the source. Further cases cover an office without a server, a
 * failed dump, two backups in one minute, the private option file for the client tools,
 * password-protected archives, a damaged archive, and dump and restore over TLS.
 */
#include "app/backup_archive.h"
#include "app/config.h"
#include "app/database_dump.h"
#include "app/database_restore.h"
#include "app/online_backup.h"
#include "net/ftp_client.h"
#include "qstring_print.h"
#include "restore_support.h"
#include "support/ftp_server.h"
#include "support/session_test.h"
#include "support/test_files.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <sys/stat.h>
#include <zip.h>

using namespace Qt::StringLiterals;
using namespace zova;
using namespace zova::test;

namespace {

// Describes one archive entry; fields left at -1 mean the archive could not be read as a one-entry
// archive.
struct ArchiveEntry {
    QString name;
    qint64 size = -1;
    int compression = -1;
    int encryption = -1;
};

// The one entry of a backup archive, as libzip reads its directory.
ArchiveEntry archiveEntry(const QString& path)
{
    ArchiveEntry out;
    int error = 0;
    zip_t* archive = zip_open(path.toUtf8().constData(), ZIP_RDONLY, &error);
    if (!archive)
        return out;
    zip_stat_t st;
    // Only an archive with exactly one entry is described; st.size is the entry's uncompressed
    // size.
    if (zip_get_num_entries(archive, 0) == 1 && zip_stat_index(archive, 0, 0, &st) == 0)
        out = { QString::fromUtf8(st.name), qint64(st.size), st.comp_method, st.encryption_method };
    // zip_discard closes the read-only archive without writing anything back.
    zip_discard(archive);
    return out;
}

class OnlineBackupTest : public SessionTest {
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        writeIni();
        // The second operator's password mixes quotes and backslashes, so a dump that escaped them
        // wrongly would not restore to the same fingerprint.
        conn().exec(u"insert into operador values ('MARIA JOSÉ', '1234', 'maria', '2024-05-01'),"
                    " ('JOÃO', 'ção''\"\\\\', 'joao', null)"_s);
        conn().exec(u"insert into parametros values (90, 30)"_s);
        conn().exec(u"insert into backups values ('X.sql', '2,00 KB', '2024-05-16')"_s);
        // A trigger and a stored procedure give the restore objects beyond tables and rows to
        // bring back; the first test looks for both in the fingerprint.
        conn().exec(
            u"create or replace trigger backups_nome before insert on backups for each row set new.NomeBKP = "
            "upper(new.NomeBKP)"_s);
        conn().exec(u"create or replace procedure conta_operadores() select count(*) from operador"_s);
    }

    // extra: further lines ("[Backup]\nSenha=...").
    void writeIni(const QString& extra = {})
    {
        QFile f(dir.filePath(u"Path.ini"_s));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // Points [FTP] at the local test server's port and account with passive mode off, and the
        // backup folder at BKP inside the temporary folder; extra is appended unchanged.
        f.write(u"[Empresa]\nFantasia=AURORA\n[FTP]\nHost=127.0.0.1\nPorta=%1\nUsername=%2\nPassword=%3\n"
                "Passive=0\n[Caminhos]\nCaminhoBkp=%4\n"_s.arg(ftp.port())
                    .arg(ftp.user(), ftp.password(), dir.filePath(u"BKP"_s))
                    .toUtf8()
            + extra.toUtf8());
    }

    BackupPanel recordingPanel()
    {
        // The first callback records each step's text; the second, given an int, records the
        // marker <oculto> when the panel is hidden.
        return { [this](const QString& text) { panelTexts << text; },
            [this](int) { panelTexts << u"<oculto>"_s; } };
    }

    // The database name in upper case plus the suffix for the session clock's start, in the form
    // backupNames produces.
    QString fileName() const { return db().params().database.toUpper() + u"-170524-0930.zip"_s; }
    // Where the test server keeps the uploaded archive on local disk.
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
    // The suffix is day, month, two-digit year, then hour and minute; seconds are dropped, so
    // 07:04:59 gives 0704. The database name is lower-cased, and the remote file sits under a
    // folder named from the trade name.
    const BackupNames n = backupNames(ini, u"Aurora"_s, QDateTime(QDate(2024, 1, 5), QTime(7, 4, 59)));
    EXPECT_EQ(n.database, u"aurora"_s);
    EXPECT_EQ(n.fileName, u"AURORA-050124-0704.zip"_s);
    EXPECT_EQ(n.entryName, u"AURORA-050124-0704.sql"_s);
    EXPECT_EQ(n.localFile, u"/srv/copias/AURORA-050124-0704.zip"_s);
    EXPECT_EQ(n.remoteFile, u"/Aurora/BKP/AURORA-050124-0704.zip"_s);
    // The leading space is trimmed, the first letter becomes upper case and the rest lower case.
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
    // No file with the .parcial suffix stays beside the finished archive.
    EXPECT_FALSE(QFile::exists(dir.filePath(u"BKP/"_s + fileName() + u".parcial"_s)));

    // Back from the server into a database of its own: the same tables, rows, triggers, routines.
    QTemporaryDir work(testTempParent() + u"/restore-XXXXXX"_s);
    const QString downloaded = work.filePath(u"copia.zip"_s);
    FtpClient client(ftpSettingsFromIni(ini));
    client.download(u"/Aurora/BKP/"_s + fileName(), downloaded);
    // An empty password checks the archive as one without encryption.
    ASSERT_TRUE(isCompleteBackup(downloaded, {}));
    // Without [Backup] Senha the archive is compressed only.
    const ArchiveEntry entry = archiveEntry(downloaded);
    EXPECT_EQ(entry.name, db().params().database.toUpper() + u"-170524-0930.sql"_s);
    EXPECT_EQ(entry.compression, ZIP_CM_DEFLATE);
    EXPECT_EQ(entry.encryption, ZIP_EM_NONE);
    // The stored archive is less than half the dump's size, so the entry really was compressed.
    EXPECT_LT(QFileInfo(downloaded).size() * 2, entry.size);

    ConnectionParams fresh = db().params();
    fresh.database = db().params().database + u"_r"_s;
    conn().exec(u"create database ?"_s, { SqlName { fresh.database } });
    // Drop removes the fresh database in its destructor, so it goes away even when an ASSERT ends
    // the test early.
    struct Drop {
        Connection& c;
        QString name;
        ~Drop() { c.exec(u"drop database if exists ?"_s, { SqlName { name } }); }
    } drop { conn(), fresh.database };
    QList<qint64> progress;
    restoreDatabase(fresh, downloaded, [&](qint64 done, qint64) { progress << done; });
    ASSERT_FALSE(progress.isEmpty());
    // Progress counts bytes of the uncompressed dump; the last report equals the entry's full
    // size.
    EXPECT_EQ(progress.last(), entry.size);

    EXPECT_EQ(fingerprint(conn(), fresh.database), original);
    EXPECT_TRUE(original.contains(u"trigger backups_nome"_s));
    EXPECT_TRUE(original.contains(u"rotina conta_operadores"_s));
}

// An office that works without an FTP server keeps the local copy, without an error box.
TEST_F(OnlineBackupTest, WithoutAnFtpServerTheLocalCopyIsTheBackup)
{
    QFile f(dir.filePath(u"Path.ini"_s));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // An empty Host makes the backup local only.
    f.write(
        u"[Empresa]\nFantasia=AURORA\n[FTP]\nHost=\n[Caminhos]\nCaminhoBkp=%1\n"_s.arg(dir.filePath(u"BKP"_s))
            .toUtf8());
    f.close();
    ASSERT_TRUE(BKPOnline(session, recordingPanel()));
    EXPECT_TRUE(dialogs.empty()) << dialogs.texts().join(u'|').toStdString();
    EXPECT_EQ(panelTexts,
        QStringList(
            { u"Gerando Backup..."_s, u"Backup local efetuado (sem servidor FTP)."_s, u"<oculto>"_s }));
    EXPECT_TRUE(isCompleteBackup(dir.filePath(u"BKP/"_s + fileName()), {}));
    EXPECT_EQ(logTexts(), QStringList { u"EFETUOU BACKUP LOCAL"_s });
}

TEST_F(OnlineBackupTest, FailingDumpUploadsNothing)
{
    ConnectionParams wrong = db().params();
    // A wrong password makes the dump fail before anything is uploaded.
    wrong.password = u"senha-errada-7"_s;
    EXPECT_FALSE(runOnlineBackup(session, wrong, recordingPanel()));
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.last().caption, u"Erro de Transferência"_s);
    EXPECT_EQ(dialogs.last().text,
        u"Erro ao transferir base de dados!\rVerifique sua conexão com a internet!\r\r"_s);
    EXPECT_EQ(panelTexts, QStringList({ u"Gerando Backup..."_s, u"Backup Online falhou!"_s, u"<oculto>"_s }));
    EXPECT_TRUE(logTexts().isEmpty());
    // The server folder was never created.
    EXPECT_FALSE(QDir(ftp.localPath(u"Aurora"_s)).exists());
    // Neither a dump nor its unfinished part stays behind under the backup's name.
    EXPECT_TRUE(QDir(dir.filePath(u"BKP"_s)).entryList(QDir::Files).isEmpty());
}

TEST_F(OnlineBackupTest, SecondBackupInTheSameMinuteReplacesTheFirst)
{
    ASSERT_TRUE(BKPOnline(session, recordingPanel()));
    // A second parametros row makes the second dump distinguishable from the first.
    conn().exec(u"insert into parametros values (120, 45)"_s);
    // Still within the same minute, so the file name is the same and the second upload replaces
    // the first.
    clock.set(QDateTime(QDate(2024, 5, 17), QTime(9, 30, 59)));
    ASSERT_TRUE(BKPOnline(session, recordingPanel()));

    EXPECT_EQ(QDir(ftp.localPath(u"Aurora/BKP"_s)).entryList(QDir::Files), QStringList { fileName() });
    const QByteArray dump = openBackup(remotePath(), {})->readAll();
    // One completion marker shows that the archive holds one whole dump, and the new row shows
    // that it is the second one.
    EXPECT_EQ(dump.count("-- Dump completed"), 1);
    EXPECT_TRUE(dump.contains("(120,45)"));
    EXPECT_EQ(readAll(remotePath()), readAll(dir.filePath(u"BKP/"_s + fileName())));
}

TEST_F(OnlineBackupTest, OptionFileIsPrivateAndGoesAway)
{
    QTemporaryDir folder(testTempParent() + u"/opcoes-XXXXXX"_s);
    {
        ConnectionParams p = db().params();
        p.password = u"a\"b\\c#d"_s;
        // Writes the connection options to a file in folder for the client tools; leaving the
        // scope removes it, as the empty folder below shows.
        const ClientOptionFile options(p, folder.path());
#ifndef Q_OS_WIN
        // On Windows the per-user temporary folder's access list keeps it private; the mode bits
        // say nothing there.
        struct stat st { };
        ASSERT_EQ(::stat(QFile::encodeName(options.path()).constData(), &st), 0);
        // No permission bits are set for group or others.
        EXPECT_EQ(st.st_mode & 077, 0u);
#endif
        // The password is written quoted, with its double quote and backslash escaped.
        EXPECT_TRUE(readAll(options.path()).contains("password=\"a\\\"b\\\\c#d\""));
        // The command argument names the option file and never contains the password itself.
        EXPECT_FALSE(options.argument().contains(p.password));
    }
    EXPECT_TRUE(QDir(folder.path()).isEmpty());

    // dumpDatabase, given the same folder, leaves no option file behind either.
    dumpDatabase(db().params(), dir.filePath(u"d.sql"_s), {}, folder.path());
    EXPECT_TRUE(isCompleteDump(dir.filePath(u"d.sql"_s)));
    EXPECT_TRUE(QDir(folder.path()).isEmpty());
}

// What the program backs up with a password comes back whole, and only with that password.
TEST_F(OnlineBackupTest, EncryptedBackupRestoresWholeAndOnlyWithItsPassword)
{
    writeIni(u"[Backup]\nSenha=Çofre#2024 secreto\n"_s);
    // A row with a distinctive surname gives the test plain text to look for in the stored
    // archive.
    conn().exec(u"insert into operador values ('JOSÉ DA SILVA XAVIER', 'x', 'jose', null)"_s);
    const QStringList original = fingerprint(conn(), db().params().database);
    ASSERT_TRUE(BKPOnline(session, recordingPanel()));
    EXPECT_TRUE(dialogs.empty()) << dialogs.texts().join(u'|').toStdString();

    const ArchiveEntry entry = archiveEntry(remotePath());
    EXPECT_EQ(entry.compression, ZIP_CM_DEFLATE);
    EXPECT_EQ(entry.encryption, ZIP_EM_AES_256);
    const QByteArray stored = readAll(remotePath());
    // Neither that name nor any table definition appears in the stored bytes, so the entry is not
    // kept in clear.
    EXPECT_FALSE(stored.contains("XAVIER"));
    EXPECT_FALSE(stored.contains("CREATE TABLE"));

    // Into a database of its own: every table's CHECKSUM TABLE as it was.
    ConnectionParams fresh = db().params();
    fresh.database = db().params().database + u"_r"_s;
    conn().exec(u"create database ?"_s, { SqlName { fresh.database } });
    struct Drop {
        Connection& c;
        QString name;
        ~Drop() { c.exec(u"drop database if exists ?"_s, { SqlName { name } }); }
    } drop { conn(), fresh.database };
    EXPECT_NO_THROW(checkRestorableDump(remotePath(), u"Çofre#2024 secreto"_s));
    restoreDatabase(fresh, remotePath(), {}, {}, {}, u"Çofre#2024 secreto"_s);
    EXPECT_EQ(fingerprint(conn(), fresh.database), original);

    // The office's own restore with a wrong password, or none: said so, nothing changed.
    conn().exec(u"update parametros set InativarDias = 7"_s);
    const QStringList before = fingerprint(conn(), db().params().database);
    // The first password differs from the right one only in the case of its first letter; the
    // empty one stands for an ini without the key.
    const std::pair<QString, QString> cases[] = {
        { u"çofre#2024 secreto"_s,
            u"A senha dos backups desta estação (chave Senha da seção [Backup] do Path.ini) não é a senha "
            u"com "
            u"que este backup foi feito"_s },
        { QString(),
            u"O backup é protegido por senha, e o Path.ini desta estação não tem a senha dos backups (chave "
            u"Senha da seção [Backup])"_s },
    };
    for (const auto& [password, cause] : cases) {
        EXPECT_THROW(isCompleteBackup(remotePath(), password), BackupPasswordError);
        RestoreRequest r;
        r.params = db().params();
        r.file = remotePath();
        r.password = password;
        r.start = clock.now();
        try {
            restoreBackup(r);
            ADD_FAILURE() << "restored with the password " << password.toStdString();
        } catch (const RestoreError& e) {
            EXPECT_EQ(e.cause(), cause);
            EXPECT_EQ(
                e.state(), u"A base de dados \""_s + db().params().database + u"\" não foi alterada."_s);
        }
        EXPECT_EQ(fingerprint(conn(), db().params().database), before);
    }
}

// A damaged archive is no backup: found out by reading it, before anything is loaded.
TEST_F(OnlineBackupTest, DamagedArchiveIsNotComplete)
{
    writeIni(u"[Backup]\nSenha=abc\n"_s);
    ASSERT_TRUE(BKPOnline(session, recordingPanel()));
    QByteArray data = readAll(remotePath());
    const QString damaged = dir.filePath(u"danificado.zip"_s);
    // XOR flips bits of the middle byte, damaging the encrypted, compressed data.
    data[data.size() / 2] = char(data[data.size() / 2] ^ 0x5a);
    QFile f(damaged);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(data);
    f.close();
    // The untouched archive still passes, so the failures below come from that one byte.
    EXPECT_TRUE(isCompleteBackup(remotePath(), u"abc"_s));
    EXPECT_FALSE(isCompleteBackup(damaged, u"abc"_s));
    EXPECT_THROW(checkRestorableDump(damaged, u"abc"_s), DumpError);
}

// An account the server admits only over TLS: the backup's dump and the restore's client connect
// as the workstation does, with [Conexao] TLS and CertificadoCA.
TEST_F(OnlineBackupTest, DumpAndRestoreTravelOverTlsAsTheConnectionDoes)
{
    // The account name includes the process id, so runs at the same time do not share it.
    const QString user = u"zt%1"_s.arg(QCoreApplication::applicationPid());
    const QString office = db().params().database;
    const QString fresh = office + u"_tls"_s;
    // Objects defined by another account would need more rights than an office's to be made again.
    conn().exec(u"drop trigger backups_nome"_s);
    conn().exec(u"drop procedure conta_operadores"_s);
    // The account may log in only over TLS, and only from 127.0.0.1.
    conn().exec(u"create user ?@'127.0.0.1' identified by 'senha' require ssl"_s, { user });
    conn().exec(u"create database ?"_s, { SqlName { fresh } });
    struct Drop {
        Connection& c;
        QString user, database;
        ~Drop()
        {
            c.exec(u"drop user if exists ?@'127.0.0.1'"_s, { user });
            c.exec(u"drop database if exists ?"_s, { SqlName { database } });
        }
    } drop { conn(), user, fresh };
    // Grants on the office's database for the dump and on the fresh one for the restore.
    for (const QString& database : { office, fresh })
        conn().exec(u"grant all on ?.* to ?@'127.0.0.1'"_s, { SqlName { database }, user });

    QFile f(dir.filePath(u"conexao.ini"_s));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // A connection ini as the workstation reads it, with TLS on and the test certificate
    // authority.
    f.write(u"[Conexao]\nHostName=127.0.0.1\nPort=%1\nDatabase=%2\nUser_Name=%3\nPassword=senha\nTLS=1\n"
            "CertificadoCA=%4\n"_s.arg(db().params().port)
                .arg(office, user, testTlsFile(u"ca.pem"_s))
                .toUtf8());
    f.close();
    ConnectionParams p = connectionParams(PathIni(f.fileName()));
    ASSERT_TRUE(p.tls);
    // Verification of the server's certificate is on when a CA file is given.
    EXPECT_TRUE(p.tlsVerifyServer);
    const QString file = dir.filePath(u"tls.zip"_s);
    dumpDatabaseToArchive(p, file, u"tls.sql"_s, {});
    p.database = fresh;
    restoreDatabase(p, file);
    EXPECT_EQ(fingerprint(conn(), fresh), fingerprint(conn(), office));

    // The server's certificate checked by the dump tool too: without the office's authority it is
    // refused, and no archive is left.
    p.tlsCaFile.clear();
    // Without the CA file the dump tool refuses the server's certificate and throws DumpError.
    EXPECT_THROW(dumpDatabaseToArchive(p, dir.filePath(u"recusado.zip"_s), u"recusado.sql"_s, {}), DumpError);
    EXPECT_FALSE(QFile::exists(dir.filePath(u"recusado.zip"_s)));
}
