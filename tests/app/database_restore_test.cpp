/*
 * Tests restoreBackup against a live server. A dump taken with dumpDatabase is restored over data
 * changed since, and the replaced data moves to a safety database named after the office and the
 * request's start time. Each failure case, a bad file or an outdated client, must throw
 * RestoreError and leave the office's fingerprint unchanged with no extra database behind. The
 * last test uses two accounts without PROCESS. It shows that other workstations are still detected
 * and that RestoreLock keeps new and reconnecting sessions out while a restore runs. Once the
 * office is alone, the restore then succeeds with that account's own grants.
 */
#include "app/database_dump.h"
#include "app/database_restore.h"
#include "app/workstations.h"
#include "db/schema.h"
#include "qstring_print.h"
#include "restore_support.h"
#include "support/ftp_server.h"
#include "support/test_database.h"
#include "support/test_files.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;
using namespace zova;
using namespace zova::test;

namespace {

// A failed open stops only this helper through ASSERT_TRUE, and the caller carries on.
void writeFile(const QString& path, const QByteArray& data)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(data);
}

class DatabaseRestoreTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        upgradeSchema(conn()); // as every workstation's start leaves it (a restore upgrades too)
        conn().exec(u"insert into parametros values (90, 30)"_s);
        conn().exec(u"insert into operador values ('MARIA', '1234', 'maria', '2024-05-01')"_s);
        // The dump path lies in this test's temporary folder.
        dump = work.filePath(u"backup.sql"_s);
    }

    // Drops every database named after the office that a test left behind, then the objects the
    // first test creates. The "if exists" clauses let the other tests pass through.
    void TearDown() override
    {
        for (const QString& name : databasesBesidesOffice())
            conn().exec(u"drop database ?"_s, { SqlName { name } });
        conn().exec(u"drop trigger if exists backups_nome"_s);
        conn().exec(u"drop procedure if exists conta_operadores"_s);
        conn().exec(u"drop view if exists operadores_ativos"_s);
    }

    // The office's data as a backup holds it, then changed.
    void takeBackupThenChange()
    {
        dumpDatabase(db().params(), dump);
        // After the dump, InativarDias goes from 90 to 5 and a second operator with no date is
        // added, so the backup and the current data differ.
        conn().exec(u"update parametros set InativarDias = 5"_s);
        conn().exec(u"insert into operador values ('JOÃO', '9', 'joao', null)"_s);
    }

    RestoreRequest request(const QString& file)
    {
        RestoreRequest r;
        r.params = db().params();
        r.file = file;
        // The start time becomes the safety database's suffix, formatted as yyyyMMdd_hhmmss after
        // "_antes_".
        r.start = QDateTime(QDate(2024, 5, 17), QTime(9, 30, 15));
        r.optionFolder = work.path();
        return r;
    }

    // The databases named after the office (a new or safety one).
    QStringList databasesBesidesOffice()
    {
        // In LIKE the escaped underscore matches only a literal underscore, so for an office named
        // x the query finds x_antes_… but not xy.
        const ResultSet rs = conn().query(u"select schema_name from information_schema.schemata where "
                                          u"schema_name like concat(?, '\\_%') order by 1"_s,
            { db().params().database });
        QStringList out;
        for (int r = 0; r < rs.rowCount(); ++r)
            out << rs.text(r, 0);
        return out;
    }

    QString office() const { return db().params().database; }

    QTemporaryDir work { testTempParent() + u"/restauro-XXXXXX"_s };
    QString dump;
};

} // namespace

TEST_F(DatabaseRestoreTest, SwapsTheBackupInAndKeepsTheReplacedDataInASafetyDatabase)
{
    // A trigger, a routine and a view follow their data both ways.
    conn().exec(u"create trigger backups_nome before insert on backups for each row set new.NomeBKP = "
                "upper(new.NomeBKP)"_s);
    conn().exec(u"create procedure conta_operadores() select count(*) from operador"_s);
    conn().exec(
        u"create view operadores_ativos as select Nome from operador where DataCadastro is not null"_s);
    // The fingerprints before and after the change must differ, or a restore that did nothing
    // would pass.
    const QStringList backedUp = fingerprint(conn(), office());
    takeBackupThenChange();
    const QStringList current = fingerprint(conn(), office());
    ASSERT_NE(backedUp, current);

    QList<qint64> progress;
    RestoreRequest r = request(dump);
    // Records the bytes done at each report; the last report must equal the dump's size.
    r.progress = [&](qint64 done, qint64) { progress << done; };
    const QString safety = restoreBackup(r);

    EXPECT_EQ(safety, office() + u"_antes_20240517_093015"_s);
    EXPECT_EQ(fingerprint(conn(), office()), backedUp);
    QStringList replaced = fingerprint(conn(), safety);
    EXPECT_EQ(replaced, current);
    EXPECT_EQ(databasesBesidesOffice(), QStringList { safety }); // no new database left
    EXPECT_EQ(progress.last(), QFileInfo(dump).size());
    // The moved objects work where they are.
    conn().exec(u"insert into backups values ('x.sql', '1', '2024-05-17')"_s);
    // The restored trigger fires on the restored table and uppercases the name.
    EXPECT_EQ(conn().query(u"select NomeBKP from backups"_s).text(0, 0), u"X.SQL"_s);
    // Each side has one dated operator: the backup has only the first operator, and the second
    // operator in the replaced data has no date.
    EXPECT_EQ(conn().query(u"select count(*) from operadores_ativos"_s).integer(0, 0), 1);
    EXPECT_EQ(
        conn().query(u"select count(*) from ?.operadores_ativos"_s, { SqlName { safety } }).integer(0, 0), 1);
}

TEST_F(DatabaseRestoreTest, AFailureAtAnyStepLeavesTheOfficeAsItWas)
{
    takeBackupThenChange();
    const QByteArray whole = readAll(dump);
    // The other-database case inserts its lines after the first newline, and this check tells
    // which line that follows.
    ASSERT_TRUE(whole.startsWith("/*M!999999\\- enable the sandbox mode */"));

    // Rows of a later table broken: the tables before it were loaded already.
    QByteArray corrupt = whole;
    // A broken statement is placed just before operador's rows, so the tables before it load
    // first.
    const qsizetype at = corrupt.indexOf("INSERT INTO `operador`");
    ASSERT_GT(at, 0);
    corrupt.insert(at, "INSERT INTO `operador` VALUES (quebrado;\n");
    // Another database's statements, as a dump made with --databases has.
    QByteArray otherDatabase = whole;
    otherDatabase.insert(whole.indexOf('\n') + 1, "CREATE DATABASE zova_alheia;\nUSE `zova_alheia`;\n");
    // A dump of some other program.
    const QString foreign = work.filePath(u"alheio.sql"_s);
    {
        // A database named after the office with only a table notas is dumped and then dropped.
        // The file is a valid dump but lacks clientes, and TearDown's pattern would catch the
        // database if it were left.
        auto other = db().openAnother();
        other->exec(u"create database ?"_s, { SqlName { office() + u"_x"_s } });
        other->exec(u"create table ?.notas (n int)"_s, { SqlName { office() + u"_x"_s } });
        ConnectionParams p = db().params();
        p.database = office() + u"_x"_s;
        dumpDatabase(p, foreign);
        other->exec(u"drop database ?"_s, { SqlName { p.database } });
    }
    // A client older than the dump.
    const QString oldClient = work.filePath(u"antigo"_s);
    QDir().mkpath(oldClient);
    // A shell script stands in for the client: it reads and discards its input, prints an error
    // and exits with 1. The owner may only read and execute it.
    writeFile(oldClient + u"/mariadb"_s,
        "#!/bin/sh\ncat >/dev/null\necho \"ERROR at line 1: Unknown command '\\\\-'.\" >&2\nexit 1\n");
    QFile::setPermissions(oldClient + u"/mariadb"_s, QFileDevice::ReadOwner | QFileDevice::ExeOwner);

    struct Case {
        const char* name;
        QByteArray data; // written to the file restored, when not empty
        QString file;
        QString programFolder;
        QString cause; // the start of what the operator reads
    };
    const Case cases[] = {
        { "cut in half", whole.left(whole.size() / 2), {}, {}, u"O arquivo de backup está incompleto"_s },
        { "broken in the middle", corrupt, {}, {}, u"ERROR 1064"_s },
        { "another database", otherDatabase, {}, {},
            u"O arquivo de backup cria ou usa outra base de dados e não pode ser restaurado"_s },
        { "not this system's", {}, foreign, {},
            u"O arquivo não é um backup do sistema: faltam as tabelas clientes"_s },
        { "old client", {}, dump, oldClient,
            u"O programa "_s + QDir::toNativeSeparators(oldClient)
                + u"/mariadb é mais antigo que o backup: os backups gerados pelo mariadb-dump do MariaDB 10.5.25"_s },
    };
    const QStringList before = fingerprint(conn(), office());
    // Cases without a file have their data written to caso.sql first. Each case must throw
    // RestoreError, whose cause starts as given and whose state says the office was not changed.
    for (const Case& c : cases) {
        QString file = c.file;
        if (file.isEmpty()) {
            file = work.filePath(u"caso.sql"_s);
            writeFile(file, c.data);
        }
        RestoreRequest r = request(file);
        r.programFolder = c.programFolder;
        try {
            restoreBackup(r);
            ADD_FAILURE() << c.name << ": restored";
        } catch (const RestoreError& e) {
            EXPECT_TRUE(e.cause().startsWith(c.cause)) << c.name << ": " << e.cause().toStdString();
            EXPECT_EQ(e.state(), u"A base de dados \""_s + office() + u"\" não foi alterada."_s) << c.name;
        }
        // Checked after every case, so a case that stops partway must still undo everything it
        // made.
        EXPECT_EQ(fingerprint(conn(), office()), before) << c.name;
        EXPECT_TRUE(databasesBesidesOffice().isEmpty()) << c.name;
    }
    // The database named in the injected statements was never created.
    EXPECT_TRUE(conn().query(u"show databases like 'zova_alheia'"_s).isEmpty());
}

namespace {

// An office's account as the README sets it up: the office's grants on its database, every right
// on the databases named after it (the restore's), no PROCESS.
struct OfficeAccount {
    Connection& admin;
    QString user;
    ConnectionParams params;

    // The user name combines the process id and the suffix, which keeps the two accounts, and
    // concurrent runs, apart.
    OfficeAccount(Connection& server, const ConnectionParams& office, const QString& suffix)
        : admin(server)
        , user(u"zr%1_%2"_s.arg(QCoreApplication::applicationPid()).arg(suffix))
        , params(office)
    {
        // In GRANT an unescaped underscore is a wildcard. Escaping the office's underscores and
        // appending \_% limits "grant all" to databases named after the office followed by a
        // literal underscore.
        QString pattern = office.database;
        pattern.replace(u'_', u"\\_"_s);
        admin.exec(u"create user ?@'127.0.0.1' identified by 'senha'"_s, { user });
        admin.exec(
            u"grant select, insert, update, delete, create, drop, alter, index, create temporary tables "
            "on ?.* to ?@'127.0.0.1'"_s,
            { SqlName { office.database }, user });
        admin.exec(QString(u"grant all on `"_s + pattern + u"\\_%`.* to ?@'127.0.0.1'"_s), { user });
        params.user = user;
        params.password = u"senha"_s;
        params.host = u"127.0.0.1"_s;
    }
    // The user is dropped when the account goes out of scope.
    ~OfficeAccount() { admin.exec(u"drop user ?@'127.0.0.1'"_s, { user }); }

    // A workstation's session, announced as the program's are.
    std::unique_ptr<Connection> workstation() const
    {
        auto c = std::make_unique<Connection>();
        // The hook announces each session as a workstation, as the program's own connections do.
        c->setSessionHook(announceWorkstation);
        c->open(params);
        return c;
    }
};

} // namespace

TEST_F(DatabaseRestoreTest, OtherWorkstationsAreSeenWhateverTheAccountAndKeptOutMeanwhile)
{
    takeBackupThenChange();
    const OfficeAccount a(conn(), db().params(), u"a"_s);
    const OfficeAccount b(conn(), db().params(), u"b"_s);
    const auto restoring = a.workstation();
    // The restoring session's own id is left out of the workstations found.
    const qint64 own = connectionId(*restoring);
    auto other = b.workstation();
    // Without PROCESS an account sees only its own sessions in the process list.
    EXPECT_EQ(
        restoring->query(u"select count(*) from information_schema.processlist where user = ?"_s, { b.user })
            .integer(0, 0),
        0);

    RestoreRequest r = request(dump);
    r.params = a.params;
    r.ownConnectionId = own;
    // The listing text expected for the other workstation.
    const QStringList seen { u"conexão "_s + QString::number(connectionId(*other)) };
    try {
        restoreBackup(r);
        ADD_FAILURE() << "restored with another workstation connected";
    } catch (const WorkstationsConnected& e) {
        EXPECT_EQ(e.hosts(), seen);
    }
    // A transaction's own locks end with it; the workstation's stays.
    other->begin();
    // A lock taken inside a transaction ends at commit, but the workstation's announcement stays,
    // so it is still seen.
    other->lockUntilTransactionEnd(u"zova_teste"_s);
    other->commit();
    EXPECT_EQ(otherWorkstations(*restoring, office(), own), seen);

    // Its session dropped, it comes back at once, and is seen again.
    conn().exec(u"kill ?"_s, { connectionId(*other) });
    // After the kill, the next use reconnects with a new id, and that id is the one seen.
    const qint64 again = connectionId(*other);
    EXPECT_EQ(
        otherWorkstations(*restoring, office(), own), QStringList { u"conexão "_s + QString::number(again) });

    // While a restore runs, neither a new session nor a reconnecting one gets in.
    {
        Connection restore;
        restore.open(a.params);
        // While the lock is held, both a new session and a reconnecting one fail with the refusal
        // message below.
        const RestoreLock lock(restore, office());
        const QString refused = u"Um backup está sendo restaurado na base de dados \""_s + office()
            + u"\". Aguarde o fim da restauração e entre no sistema novamente"_s;
        try {
            b.workstation();
            ADD_FAILURE() << "a new session got in";
        } catch (const DbError& e) {
            EXPECT_EQ(e.message(), refused);
        }
        conn().exec(u"kill ?"_s, { again });
        try {
            connectionId(*other);
            ADD_FAILURE() << "a reconnecting session got in";
        } catch (const DbError& e) {
            EXPECT_EQ(e.message(), refused);
        }
        // Returns once the killed session is gone. A second RestoreLock on the same office must
        // then throw.
        waitForWorkstations(*restoring, office(), own);
        EXPECT_THROW({ const RestoreLock second(*restoring, office()); }, DbError); // one restore at a time
    }

    // Alone, the office's account restores with the rights it has.
    other.reset();
    // Once the other session is closed and gone, account a restores with only its office grants
    // and its rights on databases named after the office.
    waitForWorkstations(*restoring, office(), own);
    const QString safety = restoreBackup(r);
    // The office is back to 90, and the safety database keeps the 5 that it replaced.
    EXPECT_EQ(conn().query(u"select InativarDias from parametros"_s).text(0, 0), u"90"_s);
    EXPECT_EQ(
        conn().query(u"select InativarDias from ?.parametros"_s, { SqlName { safety } }).text(0, 0), u"5"_s);
}
