#pragma once

#include "db/connection.h"

#include <gtest/gtest.h>
#include <memory>

namespace zova::test {

// The private server scripts/test started (ZOVA_TEST_DB_* variables), without a database.
ConnectionParams testServerParams();

// A fresh database with the schema applied, dropped again when destroyed.
class TestDatabase {
public:
    TestDatabase();
    ~TestDatabase();
    TestDatabase(const TestDatabase&) = delete;
    TestDatabase& operator=(const TestDatabase&) = delete;

    Connection& conn() { return m_conn; }
    const ConnectionParams& params() const { return m_params; }
    std::unique_ptr<Connection> openAnother() const;
    // Empties every table.
    void clear();

private:
    ConnectionParams m_params;
    Connection m_conn;
};

// Returns once another session on the observer's database waits for a lock (what another
// workstation's statement does while a test holds an open transaction); fails the test after 30
// seconds.
void waitForLockWait(Connection& observer);

// How many committed actions took the subject's turn (`vez`), as another workstation sees it.
qint64 turnsTaken(const TestDatabase& db, const QString& subject);

// A test suite sharing one database; every test starts with empty tables.
class DbTest : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;

    static TestDatabase& db() { return *s_db; }
    static Connection& conn() { return s_db->conn(); }

private:
    static TestDatabase* s_db;
};

} // namespace zova::test
