#include "support/private_server.h"

#include "support/ftp_server.h"

#include "support/loopback_socket.h"
#include <QDeadlineTimer>
#include <QFile>
#include <QThread>

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace zova::test {

namespace {
QString serverProgram()
{
#ifdef Q_OS_WIN
    // Under Wine the Linux server is reached through the tools' bridge on the PATH, which turns
    // the Windows paths of the options back into Linux ones.
    return u"mariadbd"_s;
#else
    return u"/usr/sbin/mariadbd"_s;
#endif
}
} // namespace

PrivateServer::PrivateServer(const QStringList& options)
    : m_dir(testTempParent() + u"/mariadb-XXXXXX"_s)
    , m_port(loopback::freePort())
{
    const QString dir = m_dir.path();
    m_process.setProgram(serverProgram());
    m_process.setArguments(
        QStringList { u"--no-defaults"_s, u"--datadir="_s + dir, u"--socket="_s + dir + u"/mysqld.sock"_s,
            u"--port="_s + QString::number(m_port), u"--bind-address=127.0.0.1"_s, u"--skip-grant-tables"_s,
            u"--pid-file="_s + dir + u"/mysqld.pid"_s, u"--log-error="_s + dir + u"/error.log"_s,
            u"--innodb-buffer-pool-size=16M"_s, u"--lower-case-table-names=1"_s,
            u"--character-set-server=utf8mb4"_s, u"--collation-server=utf8mb4_general_ci"_s }
        + options);
    // The server refuses to run as root unless told to; run by anyone else, the option is only
    // a warning (and under Wine the server is still the Linux one, run by the Linux user).
    m_process.setArguments(m_process.arguments() << u"--user=root"_s);
    m_process.start();
    // Ready once it answers; a connection refused meanwhile is tried again.
    const QDeadlineTimer deadline(60000);
    for (;;) {
        try {
            Connection probe;
            probe.open(params());
            return;
        } catch (const DbError&) {
            if (m_process.state() == QProcess::NotRunning || deadline.hasExpired()) {
                QFile log(dir + u"/error.log"_s);
                (void)log.open(QIODevice::ReadOnly);
                m_process.kill();
                m_process.waitForFinished(10000);
                throw std::runtime_error("PrivateServer did not start:\n" + log.readAll().toStdString());
            }
        }
        QThread::msleep(100);
    }
}

PrivateServer::~PrivateServer()
{
    m_process.terminate();
    if (!m_process.waitForFinished(30000)) {
        m_process.kill();
        m_process.waitForFinished(10000);
    }
}

ConnectionParams PrivateServer::params() const
{
    ConnectionParams p;
    p.host = u"127.0.0.1"_s;
    p.port = static_cast<unsigned>(m_port);
    p.user = u"zova"_s;
    return p;
}

} // namespace zova::test
