/*
 * Creates a uniquely named database on the test server with the schema applied, kept through one
 * owned connection. DbTest makes one such database per suite, empties its tables before every test
 * and drops it when the suite ends. Other connections open with the same parameters, which carry
 * the database's name once it exists, so waitForLockWait and turnsTaken look at the same data from
 * a second session, as another workstation would.
 */
#include "support/test_database.h"

#include "db/schema.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QThread>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace zova::test {

ConnectionParams testServerParams()
{
    // Only the port is required; host, user and password fall back to the defaults below, and no
    // database is set here.
    if (qEnvironmentVariableIsEmpty("ZOVA_TEST_DB_PORT"))
        throw std::runtime_error("ZOVA_TEST_DB_PORT is not set: run the tests through scripts/test");
    ConnectionParams p;
    p.host = qEnvironmentVariable("ZOVA_TEST_DB_HOST", u"127.0.0.1"_s);
    p.port = qEnvironmentVariable("ZOVA_TEST_DB_PORT").toUInt();
    p.user = qEnvironmentVariable("ZOVA_TEST_DB_USER", u"zova"_s);
    p.password = qEnvironmentVariable("ZOVA_TEST_DB_PASSWORD", u"zova"_s);
    return p;
}

TestDatabase::TestDatabase()
{
    m_params = testServerParams();
    // The process id plus a random number below 1000000, such as zt_4312_87015, keeps parallel
    // test processes and repeated suites from meeting in one database.
    const QString name = u"zt_%1_%2"_s.arg(QCoreApplication::applicationPid())
                             .arg(QRandomGenerator::global()->generate() % 1000000);
    m_conn.open(m_params);
    m_conn.exec(
        u"CREATE DATABASE ? CHARACTER SET utf8mb4 COLLATE utf8mb4_general_ci"_s, { SqlName { name } });
    m_conn.exec(u"USE ?"_s, { SqlName { name } });
    // Set only after CREATE and USE succeed, so connections from openAnother go straight into the
    // new database, while m_conn reached it through USE.
    m_params.database = name;
    applySchema(m_conn);
}

TestDatabase::~TestDatabase()
{
    try {
        m_conn.exec(u"DROP DATABASE IF EXISTS ?"_s, { SqlName { m_params.database } });
    } catch (const DbError&) {
        // the server may already be gone at the end of a failed run
    }
}

std::unique_ptr<Connection> TestDatabase::openAnother() const
{
    auto c = std::make_unique<Connection>();
    c->open(m_params);
    return c;
}

void waitForLockWait(Connection& observer)
{
    // A statement of another session on this database still running after a while: on these few
    // rows only a wait for a lock takes that long.
    QElapsedTimer timer;
    timer.start();
    // Only sessions on the same database other than the observer's own are counted, so a test
    // process using another database cannot satisfy the wait.
    while (observer
               .query(u"select count(*) from information_schema.processlist where command = 'Query' "
                      u"and id <> connection_id() and db = database() and time_ms > 200"_s)
               .integer(0, 0)
        == 0) {
        if (timer.elapsed() > 30000) {
            ADD_FAILURE() << "no session waited for a lock";
            return;
        }
        QThread::msleep(5);
    }
}

qint64 turnsTaken(const TestDatabase& db, const QString& subject)
{
    // Read through a new connection, as another workstation would read it, not through the test's
    // own session.
    const ResultSet rs = db.openAnother()->query(u"select vezes from vez where assunto = ?"_s, { subject });
    // No row for the subject means no turn was taken yet, reported as 0.
    return rs.isEmpty() ? 0 : rs.integer(0, 0);
}

void TestDatabase::clear()
{
    const ResultSet tables = m_conn.query(u"SHOW TABLES"_s);
    // Rows are deleted and the tables kept, so the schema stays as applySchema left it.
    for (int r = 0; r < tables.rowCount(); ++r)
        m_conn.exec(u"DELETE FROM ?"_s, { SqlName { tables.text(r, 0) } });
}

TestDatabase* DbTest::s_db = nullptr;

void DbTest::SetUpTestSuite()
{
    if (!s_db)
        s_db = new TestDatabase();
}

void DbTest::TearDownTestSuite()
{
    delete s_db;
    s_db = nullptr;
}

void DbTest::SetUp()
{
    // Tests of a suite share s_db, so each starts from empty tables whatever earlier tests left.
    s_db->clear();
}

} // namespace zova::test
