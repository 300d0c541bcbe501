#pragma once

#include "db/connection.h"

#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

namespace zova::test {

// A MariaDB server of a test's own, on an empty data folder and a free loopback port, started
// with the options given (for a server set up unlike the shared test server); anyone connects,
// without a password. Stopped and removed when destroyed.
class PrivateServer {
public:
    explicit PrivateServer(const QStringList& options);
    ~PrivateServer();
    PrivateServer(const PrivateServer&) = delete;
    PrivateServer& operator=(const PrivateServer&) = delete;

    ConnectionParams params() const;

private:
    QTemporaryDir m_dir;
    QProcess m_process;
    int m_port = 0;
};

} // namespace zova::test
