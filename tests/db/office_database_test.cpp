#include "db/office_database.h"
#include "db/schema.h"
#include "support/test_database.h"

#include <QCoreApplication>
#include <QRandomGenerator>

using namespace Qt::StringLiterals;
using namespace zova;
using Kind = OfficeDatabaseState::Kind;

namespace {

QString uniqueName(const QString& prefix)
{
    return u"%1_%2_%3"_s.arg(prefix)
        .arg(QCoreApplication::applicationPid())
        .arg(QRandomGenerator::global()->generate() % 1000000);
}

// A database name of its own on the test server (not created), and an administrator's
// connection to look at it from outside; whatever exists under the name goes at the end.
class OfficeDatabaseTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        admin.open(test::testServerParams());
        params = test::testServerParams();
        params.database = uniqueName(u"zn"_s);
    }
    void TearDown() override
    {
        admin.exec(u"DROP DATABASE IF EXISTS ?"_s, { SqlName { params.database } });
        for (const QString& user : users)
            admin.exec(u"DROP USER IF EXISTS ?@'%'"_s, { user });
    }

    void createEmpty() { admin.exec(u"CREATE DATABASE ?"_s, { SqlName { params.database } }); }
    bool exists()
    {
        return !admin
                    .query(u"select 1 from information_schema.schemata where schema_name = ?"_s,
                        { params.database })
                    .isEmpty();
    }
    QStringList tables()
    {
        const ResultSet rows = admin.query(u"select lower(table_name) from information_schema.tables where "
                                           u"table_schema = ? order by 1"_s,
            { params.database });
        QStringList out;
        for (int r = 0; r < rows.rowCount(); ++r)
            out << rows.text(r, 0);
        return out;
    }
    // A server user with exactly these privileges on the office database.
    ConnectionParams userWith(const QString& privileges)
    {
        const QString user = uniqueName(u"zu"_s).left(30);
        users << user;
        admin.exec(u"CREATE USER ?@'%' IDENTIFIED BY 'senha'"_s, { user });
        admin.exec(
            QString(u"GRANT "_s + privileges + u" ON "_s + params.database + u".* TO ?@'%'"_s), { user });
        ConnectionParams p = params;
        p.user = user;
        p.password = u"senha"_s;
        return p;
    }

    Connection admin;
    Connection conn;
    ConnectionParams params;
    QStringList users;
};

QStringList allTables()
{
    QStringList names = officeTableNames() + addedTableNames();
    names.sort();
    return names;
}

// The grants the README tells an office to give its server user.
const QString kOfficeGrants = u"SELECT, INSERT, UPDATE, DELETE, CREATE, DROP, ALTER, INDEX, "
                              "CREATE TEMPORARY TABLES"_s;

} // namespace

// An empty database, one holding only what an older start-up added, and a missing one all
// become a whole office: every table, the parameters row, nothing else.
TEST_F(OfficeDatabaseTest, CreatesTheWholeOfficeOnAnEmptyOrMissingDatabase)
{
    enum class Before { Empty, OnlyTurns, Missing };
    for (Before before : { Before::Empty, Before::OnlyTurns, Before::Missing }) {
        SCOPED_TRACE(static_cast<int>(before));
        admin.exec(u"DROP DATABASE IF EXISTS ?"_s, { SqlName { params.database } });
        if (before != Before::Missing)
            createEmpty();
        if (before == Before::OnlyTurns)
            admin.exec(
                u"CREATE TABLE ?.vez (assunto VARCHAR(100) NOT NULL PRIMARY KEY, vezes BIGINT NOT NULL)"_s,
                { SqlName { params.database } });

        const OfficeDatabaseState state = openOfficeDatabase(conn, params);
        EXPECT_EQ(state.kind, before == Before::Missing ? Kind::Missing : Kind::Empty);
        ASSERT_TRUE(conn.isOpen());

        const OfficeCreation made = createOfficeDatabase(conn, params);
        EXPECT_EQ(made.databaseCreated, before == Before::Missing);
        EXPECT_EQ(made.tables.size(), allTables().size() - (before == Before::OnlyTurns ? 1 : 0));
        EXPECT_EQ(tables(), allTables());
        EXPECT_EQ(inspectOfficeDatabase(conn).kind, Kind::Ready);
        const ResultSet p = conn.query(u"select InativarDias, CarenciaDias from parametros"_s);
        ASSERT_EQ(p.rowCount(), 1);
        EXPECT_EQ(p.integer(0, 0), 90);
        EXPECT_EQ(p.integer(0, 1), 90);
        EXPECT_EQ(conn.query(u"select count(*) from operador"_s).integer(0, 0), 0);
        // The connection works on the new database: the first operator can go in at once.
        conn.exec(u"insert into operador values ('ANA', '1234', 'ana', '2024-01-01')"_s);
        // As upgraded: a key on every table, so a restart changes nothing.
        const quint64 before1 = conn.statementCount();
        upgradeSchema(conn);
        EXPECT_LT(conn.statementCount() - before1, 8u);
        conn.close();
    }
}

// Someone's data is never touched: a database with part of the tables, or other tables only,
// is named for what it lacks and left exactly as it was; so is a database that is complete.
TEST_F(OfficeDatabaseTest, LeavesAPartialForeignOrCompleteDatabaseAlone)
{
    struct Case {
        QStringList create;
        Kind kind;
        bool holdsOfficeTables;
    };
    const Case cases[] = {
        { { u"clientes"_s, u"log"_s }, Kind::Incomplete, true },
        { { u"produtos"_s }, Kind::Incomplete, false },
        { allTables(), Kind::Ready, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.create.join(u',').toStdString());
        admin.exec(u"DROP DATABASE IF EXISTS ?"_s, { SqlName { params.database } });
        createEmpty();
        for (const QString& table : c.create)
            admin.exec(u"CREATE TABLE ?.? (id INT)"_s, { SqlName { params.database }, SqlName { table } });
        admin.exec(
            u"INSERT INTO ?.? VALUES (7)"_s, { SqlName { params.database }, SqlName { c.create.first() } });

        const OfficeDatabaseState state = openOfficeDatabase(conn, params);
        EXPECT_EQ(state.kind, c.kind);
        EXPECT_EQ(state.holdsOfficeTables, c.holdsOfficeTables);
        QStringList expectedMissing = officeTableNames();
        for (const QString& table : c.create)
            expectedMissing.removeAll(table);
        EXPECT_EQ(state.missingTables, c.kind == Kind::Ready ? QStringList() : expectedMissing);

        EXPECT_THROW(createOfficeDatabase(conn, params), OfficeSetupError);
        QStringList expected = c.create;
        expected.sort();
        EXPECT_EQ(tables(), expected);
        EXPECT_EQ(
            admin
                .query(u"select id from ?.?"_s, { SqlName { params.database }, SqlName { c.create.first() } })
                .integer(0, 0),
            7);
        conn.close();
    }
}

// A failure part-way (here the server refuses the parameters row to a user without INSERT)
// leaves nothing half-made and says what failed: the database it created is gone, and on a
// database that was there only the tables it made are taken away.
TEST_F(OfficeDatabaseTest, AFailurePartWayLeavesNothingBehind)
{
    for (const bool missing : { true, false }) {
        SCOPED_TRACE(missing ? "missing" : "empty");
        admin.exec(u"DROP DATABASE IF EXISTS ?"_s, { SqlName { params.database } });
        if (!missing)
            createEmpty();
        const ConnectionParams limited = userWith(u"SELECT, CREATE, DROP, ALTER, INDEX"_s);
        ASSERT_EQ(openOfficeDatabase(conn, limited).kind, missing ? Kind::Missing : Kind::Empty);
        try {
            createOfficeDatabase(conn, limited);
            ADD_FAILURE() << "created without INSERT";
        } catch (const OfficeSetupError& e) {
            EXPECT_TRUE(
                e.message().startsWith(u"Não foi possível criar a base de dados do escritório. Erro: "_s))
                << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(u"INSERT command denied"_s)) << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(u"foi desfeito"_s)) << e.message().toStdString();
        }
        EXPECT_EQ(exists(), !missing);
        EXPECT_EQ(tables(), QStringList());
        conn.close();
    }
}

// The grants the README lists are enough to create the office on a missing database and to
// work in it afterwards.
TEST_F(OfficeDatabaseTest, TheDocumentedGrantsAreEnough)
{
    const ConnectionParams office = userWith(kOfficeGrants);
    ASSERT_EQ(openOfficeDatabase(conn, office).kind, Kind::Missing);
    createOfficeDatabase(conn, office);
    EXPECT_EQ(tables(), allTables());
    conn.close();
    ASSERT_EQ(openOfficeDatabase(conn, office).kind, Kind::Ready);
    upgradeSchema(conn);
    conn.exec(u"create temporary table if not exists rascunho (i int)"_s);
    conn.exec(u"insert into log values (1, 'PADRAO', 'ACESSOU', '2024-01-01', '10:00:00')"_s);
    conn.exec(u"update log set acao = 'OUTRA' where codigo = 1"_s);
    conn.exec(u"delete from log where codigo = 1"_s);
}
