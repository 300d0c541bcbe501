#include "db/retry.h"
#include "db/schema.h"
#include "db/transaction.h"
#include "support/private_server.h"
#include "support/sql_link_relay.h"
#include "support/test_database.h"

using namespace Qt::StringLiterals;
using namespace zova;
using zova::test::DbTest;
using zova::test::SqlLinkRelay;

namespace {

class CommitTruthTest : public DbTest {
protected:
    // A workstation's connection to the test database through a relay that can break its link.
    static std::unique_ptr<Connection> openThrough(const SqlLinkRelay& relay)
    {
        ConnectionParams params = db().params();
        params.host = u"127.0.0.1"_s;
        params.socket.clear();
        params.port = static_cast<unsigned>(relay.port());
        auto c = std::make_unique<Connection>();
        c->open(params);
        return c;
    }

    static qint64 logRows(int codigo)
    {
        return conn().query(u"select count(*) from log where codigo = ?"_s, { codigo }).integer(0, 0);
    }

    // Whether another workstation gets the named lock (waiting a little for a session that is
    // just ending), releasing it again.
    static bool lockIsFree(const QString& name)
    {
        const bool got = conn().query(u"select get_lock(?, 5)"_s, { name }).integer(0, 0) == 1;
        conn().exec(u"do release_lock(?)"_s, { name });
        return got;
    }
};

enum class Told { Done, NotApplied, Unknown, Conflict };

// One receipt-like transaction holding a named lock, with its COMMIT cut as asked; what the
// workstation was told.
Told commitCut(Connection& c, SqlLinkRelay& relay, SqlLinkRelay::Cut cut, int codigo, QString* message)
{
    c.begin();
    c.lockUntilTransactionEnd(u"zova:teste:caixa"_s);
    c.exec(u"insert into log values (?, 'ANA', 'RECEBIMENTO', '2024-05-02', '10:00:00')"_s, { codigo });
    relay.cutNextCommit(cut);
    try {
        c.commit();
        return Told::Done;
    } catch (const CommitLostError& e) {
        *message = e.message();
        return e.outcome() == CommitLostError::Outcome::NotApplied ? Told::NotApplied : Told::Unknown;
    } catch (const DbError& e) {
        *message = e.message();
        EXPECT_TRUE(isConflict(e)) << e.message().toStdString();
        return Told::Conflict;
    }
}

// The link cut at each moment of a COMMIT: the workstation is told what the database holds, never
// "done" for work the server undid; the named lock is free again whatever the outcome; and the
// connection's next transaction takes that lock for real (on its new session).
TEST_F(CommitTruthTest, ACommitCutOffIsReadBackAndToldAsItEnded)
{
    using Cut = SqlLinkRelay::Cut;
    struct Case {
        const char* name;
        Cut cut;
        Told told;
    };
    const Case cases[] = {
        { "cut before the server gets the COMMIT", Cut::Before, Told::NotApplied },
        { "cut after the server applied it, before its answer", Cut::AfterAnswer, Told::Done },
        { "the workstation's side drops and the server keeps waiting", Cut::ServerUnaware, Told::NotApplied },
        { "the COMMIT refused (a cluster node's conflict)", Cut::Refused, Told::Conflict },
    };
    int codigo = 0;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        SqlLinkRelay relay(static_cast<int>(db().params().port));
        auto c = openThrough(relay);
        QString message;
        const Told told = commitCut(*c, relay, k.cut, ++codigo, &message);
        EXPECT_EQ(relay.cuts(), 1);
        EXPECT_EQ(told, k.told) << message.toStdString();
        EXPECT_EQ(logRows(codigo), k.told == Told::Done ? 1 : 0);
        if (k.told == Told::NotApplied) {
            EXPECT_TRUE(message.startsWith(CommitLostError::text(CommitLostError::Outcome::NotApplied)));
            EXPECT_EQ(c->lostCommits().notApplied, 1u);
        }
        EXPECT_TRUE(lockIsFree(u"zova:teste:caixa"_s));

        c->begin();
        c->lockUntilTransactionEnd(u"zova:teste:caixa"_s);
        const qint64 holder = conn().query(u"select is_used_lock('zova:teste:caixa')"_s).integer(0, 0);
        EXPECT_EQ(holder, c->query(u"select connection_id()"_s).integer(0, 0));
        c->exec(u"insert into log values (?, 'ANA', 'DEPOIS', '2024-05-02', '10:00:00')"_s, { 100 + codigo });
        c->commit();
        EXPECT_EQ(logRows(100 + codigo), 1);
    }
}

// Reading back needs the server: while the workstation's network stays down it cannot be asked,
// and the operator is told that the outcome is unknown, not that it failed or was done.
TEST_F(CommitTruthTest, ACommitThatCannotBeReadBackIsToldAsUnknown)
{
    SqlLinkRelay relay(static_cast<int>(db().params().port));
    auto c = openThrough(relay);
    relay.setRefusingConnections(true);
    QString message;
    EXPECT_EQ(commitCut(*c, relay, SqlLinkRelay::Cut::AfterAnswer, 1, &message), Told::Unknown);
    EXPECT_TRUE(message.startsWith(CommitLostError::text(CommitLostError::Outcome::Unknown)))
        << message.toStdString();
    EXPECT_EQ(c->lostCommits().unknown, 1u);
    EXPECT_TRUE(lockIsFree(u"zova:teste:caixa"_s));
    relay.setRefusingConnections(false);
    EXPECT_EQ(c->query(u"select count(*) from log"_s).integer(0, 0), 1);
}

// A transaction that only read loses nothing with its COMMIT; a database of an older installation
// without the table of marks still commits (a lost COMMIT there can only be told as unknown).
TEST_F(CommitTruthTest, ReadOnlyTransactionsAndOlderDatabasesCommitAsBefore)
{
    SqlLinkRelay relay(static_cast<int>(db().params().port));
    auto c = openThrough(relay);
    c->begin();
    c->query(u"select count(*) from log for update"_s);
    relay.cutNextCommit(SqlLinkRelay::Cut::Before);
    EXPECT_NO_THROW(c->commit());
    EXPECT_EQ(c->query(u"select count(*) from gravacao"_s).integer(0, 0), 0);

    conn().exec(u"drop table gravacao"_s);
    {
        Transaction tx(*c);
        c->exec(u"insert into log values (1, 'ANA', 'X', '2024-05-02', '10:00:00')"_s);
        tx.commit();
    }
    EXPECT_EQ(logRows(1), 1);
    upgradeSchema(conn());
    EXPECT_EQ(conn().query(u"select count(*) from gravacao"_s).integer(0, 0), 0);
}

// READ COMMITTED is refused for every write by a server logging statements (binlog STATEMENT):
// the session falls back to REPEATABLE READ there and writes.
TEST(IsolationLevelTest, StatementLoggingServersGetALevelTheyWriteUnder)
{
    const std::tuple<const char*, const char*, const char*> cases[] = {
        { "OFF", "STATEMENT", "READ COMMITTED" },
        { "ON", "STATEMENT", "REPEATABLE READ" },
        { "ON", "statement", "REPEATABLE READ" },
        { "ON", "MIXED", "READ COMMITTED" },
        { "ON", "ROW", "READ COMMITTED" },
        { "", "", "READ COMMITTED" },
    };
    for (const auto& [logBin, format, level] : cases)
        EXPECT_EQ(isolationLevelFor(QString::fromLatin1(logBin), QString::fromLatin1(format)),
            QString::fromLatin1(level))
            << logBin << ' ' << format;

    zova::test::PrivateServer server({ u"--log-bin=binlog"_s, u"--binlog-format=STATEMENT"_s });
    ConnectionParams params = server.params();
    Connection c;
    c.open(params);
    c.exec(u"create database zova"_s);
    params.database = u"zova"_s;
    c.open(params);
    applySchema(c);
    Transaction tx(c);
    c.exec(u"insert into log values (1, 'ANA', 'X', '2024-05-02', '10:00:00')"_s);
    tx.commit();
    EXPECT_EQ(c.query(u"select count(*) from log"_s).integer(0, 0), 1);
}

} // namespace
