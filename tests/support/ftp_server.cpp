/*
 * Starts the helper scripts under scripts/ as child python processes and learns each one's
 * loopback port from the first line it prints. ScriptService owns one process from start to kill;
 * FtpServer and IpEchoServer each pair one with a temporary folder that holds the script's log
 * and, for FTP, the served root. The test TLS certificates are found or made once per process and
 * handed to the FTP script when TLS is asked for.
 */
#include "support/ftp_server.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace zova::test {

namespace {
constexpr int kStartTimeoutMs = 15000;

QString tempTemplate(const QString& name)
{
    // QTemporaryDir replaces the trailing XXXXXX with a unique suffix, so each server gets a fresh
    // folder under the test temp parent.
    return testTempParent() + u'/' + name + u"-XXXXXX"_s;
}

QString readLog(const QString& logFile)
{
    QFile f(logFile);
    // A log that cannot be opened reads as empty, so a failure message still carries the script's
    // reason.
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}
} // namespace

QString testTempParent()
{
    const QString fromEnv = qEnvironmentVariable("ZOVA_TEST_TMP");
    return fromEnv.isEmpty() ? QDir::tempPath() : fromEnv;
}

QString pythonProgram()
{
#ifdef Q_OS_WIN
    // Under Wine the Linux python is reached through the tools on the PATH, which wait for it and
    // turn Windows paths into Linux ones.
    return u"python3"_s;
#else
    // Debian's interpreter carries the packages even where another python3 comes first.
    return QFile::exists(u"/usr/bin/python3"_s) ? u"/usr/bin/python3"_s : u"python3"_s;
#endif
}

ScriptService::ScriptService(const QString& script, const QStringList& args, const QString& logFile)
{
    m_process.setProgram(pythonProgram());
    // The script path is rooted at the source tree, not at the working directory, and the caller's
    // arguments follow it.
    m_process.setArguments(QStringList { QStringLiteral(ZOVA_SOURCE_DIR) + u"/scripts/"_s + script } + args);
    // Only stderr goes to the log; stdout stays on the pipe for the port line read below.
    m_process.setStandardErrorFile(logFile);
    m_process.start();

    // Every failure kills the child and waits for it before throwing, so no script outlives a
    // failed start, and it appends the log to the message.
    const auto fail = [&](const QString& why) {
        m_process.kill();
        m_process.waitForFinished(5000);
        throw std::runtime_error(QString(script + u": "_s + why + u"\n"_s + readLog(logFile)).toStdString());
    };
    if (!m_process.waitForStarted(kStartTimeoutMs))
        fail(m_process.errorString());
    // A second 15-second budget, counted from the start, covers the wait for the port line.
    const QDeadlineTimer deadline(kStartTimeoutMs);
    while (!m_process.canReadLine()) {
        if (m_process.state() != QProcess::Running || deadline.hasExpired())
            fail(u"did not print its port"_s);
        // Waits no longer than the deadline leaves, and the loop re-checks for a whole line, since
        // data can arrive in pieces.
        m_process.waitForReadyRead(int(deadline.remainingTime()));
    }
    bool ok = false;
    // The first line, for example "40021\n", is trimmed and parsed; a non-number, zero or a
    // negative port fails the start.
    m_port = QString::fromUtf8(m_process.readLine()).trimmed().toInt(&ok);
    if (!ok || m_port <= 0)
        fail(u"printed no port"_s);
}

ScriptService::~ScriptService()
{
    m_process.kill();
    m_process.waitForFinished(5000);
}

QString testTlsFile(const QString& name)
{
    // The folder is worked out once per process. A directory named by the environment is used as
    // it stands; otherwise a temporary folder is made and filled by the shell helper. If this
    // throws, the static is left uninitialised and the next call tries again.
    static const QString folder = [] {
        const QString fromEnv = qEnvironmentVariable("ZOVA_TEST_TLS_DIR");
        if (!fromEnv.isEmpty())
            return fromEnv;
        // Static, so the made certificates last until the process exits.
        static QTemporaryDir made(tempTemplate(u"tls"_s));
        QProcess openssl;
        // With bash -c, the word after the script becomes $0, so the source directory and target
        // folder reach the script as $1 and $2.
        openssl.start(u"bash"_s,
            { u"-c"_s, u"source \"$1/scripts/services.sh\" && zova_make_certs \"$2\""_s, u"bash"_s,
                QStringLiteral(ZOVA_SOURCE_DIR), made.path() });
        if (!openssl.waitForFinished(60000) || openssl.exitCode() != 0)
            throw std::runtime_error("testTlsFile: the certificates could not be made");
        return made.path();
    }();
    return folder + u'/' + name;
}

FtpServer::FtpServer(const QString& user, const QString& password, qint64 cutUploadsAfter, ServerTls tls)
    : m_dir(tempTemplate(u"ftp"_s))
    , m_user(user)
    , m_password(password)
{
    // The served root is a subfolder, so the log written beside it stays out of what FTP clients
    // see.
    if (!m_dir.isValid() || !QDir(m_dir.path()).mkdir(u"root"_s))
        throw std::runtime_error("FtpServer: cannot create the served folder");
    QStringList args { u"--root"_s, rootDir(), u"--user"_s, user, u"--password"_s, password,
        u"--cut-uploads-after"_s, QString::number(cutUploadsAfter) };
    if (tls != ServerTls::None)
        args << u"--tls"_s << (tls == ServerTls::Required ? u"require"_s : u"offer"_s) << u"--certfile"_s
             << testTlsFile(u"server-cert.pem"_s) << u"--keyfile"_s << testTlsFile(u"server-key.pem"_s);
    m_service = std::make_unique<ScriptService>(u"ftpd.py"_s, args, m_dir.filePath(u"ftpd.log"_s));
}

FtpSettings FtpServer::settings(bool passive) const
{
    FtpSettings s;
    s.host = u"127.0.0.1"_s;
    s.port = port();
    s.user = m_user;
    s.password = m_password;
    s.passive = passive;
    return s;
}

// m_dir is declared before m_service, so the folder exists before the script's log path is taken
// from it.
IpEchoServer::IpEchoServer()
    : m_dir(tempTemplate(u"ipecho"_s))
    , m_service(
          std::make_unique<ScriptService>(u"ipecho.py"_s, QStringList {}, m_dir.filePath(u"ipecho.log"_s)))
{
}

QString IpEchoServer::url() const
{
    return u"http://127.0.0.1:%1/"_s.arg(port());
}

} // namespace zova::test
