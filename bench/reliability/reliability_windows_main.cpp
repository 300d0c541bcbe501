// The reliability harness's window program (run by bench/reliability/run, offscreen):
//   hostile     every text field of every window fed hostile text; record windows save and reload it
//   outage-db   the database server stopped and started again under the open main window
//   outage-ftp  the FTP server killed during an upload
#include "app/guarded_application.h"
#include "net/ftp_settings.h"
#include "window_harness.h"

#include <QCommandLineParser>
#include <cstdio>

using namespace Qt::StringLiterals;
using namespace zova;
using namespace zova::reliability;

namespace zova::reliability {
int databaseOutage(HarnessSession& h, const QString& stop, const QString& start);
int ftpOutage(
    const FtpSettings& settings, const QString& serverRoot, const QString& kill, const QString& work);
} // namespace zova::reliability

namespace {

// Each finding is printed on its own line. Carriage returns become spaces so a finding cannot
// break the line-oriented output.
int hostile(HarnessSession& h)
{
    const HostileFigures f = feedHostileInput(h);
    for (const QString& finding : f.findings)
        std::printf("finding: %s\n", qPrintable(QString(finding).replace(u'\r', u' ')));
    // The crash count is printed as a constant 0, since reaching this line means the process
    // survived the run.
    std::printf("figures: windows=%d fields=%d entries=%d crashes=0 raw_sql_errors=%d saves=%d "
                "stored_differently=%d\n",
        f.windows, f.fields, f.entries, f.sqlErrors, f.saves, f.storedDifferently);
    // The exit status is 0 only when no box showed a raw SQL complaint and every saved value read
    // back as written.
    return f.sqlErrors == 0 && f.storedDifferently == 0 ? 0 : 1;
}

} // namespace

// The exit status is 0 or 1 from the chosen run, and 2 when setup or the run throws or the command
// is unknown.
int main(int argc, char** argv)
{
    GuardedApplication app(argc, argv);
    QCommandLineParser args;
    args.addPositionalArgument(u"command"_s, u"hostile, outage-db or outage-ftp"_s);
    args.addOptions({ { u"port"_s, u"database port"_s, u"port"_s, u"3306"_s },
        { u"database"_s, u"database"_s, u"name"_s, u"zova_reliability"_s },
        { u"today"_s, u"the office's today"_s, u"date"_s },
        { u"stop"_s, u"shell command stopping the server"_s, u"cmd"_s },
        { u"start"_s, u"shell command starting it again"_s, u"cmd"_s },
        { u"ftp-port"_s, u"FTP port"_s, u"port"_s }, { u"ftp-root"_s, u"FTP server's folder"_s, u"dir"_s },
        { u"work"_s, u"scratch folder"_s, u"dir"_s } });
    args.process(app);
    const QString command = args.positionalArguments().value(0);
    // --today takes an ISO date (year-month-day). Without it the real current date is used.
    const QDate today = args.isSet(u"today"_s) ? QDate::fromString(args.value(u"today"_s), Qt::ISODate)
                                               : QDate::currentDate();
    ConnectionParams params;
    params.host = u"127.0.0.1"_s;
    // The port defaults to 3306. A non-numeric value converts to 0.
    params.port = args.value(u"port"_s).toUInt();
    params.user = params.password = u"zova"_s;
    params.database = args.value(u"database"_s);
    params.connectTimeoutSeconds = 3;
    try {
        // outage-ftp is handled before HarnessSession is built, so it needs no database
        // connection. It passes --stop on as its kill command.
        if (command == u"outage-ftp"_s) {
            FtpSettings ftp;
            ftp.host = u"127.0.0.1"_s;
            ftp.port = args.value(u"ftp-port"_s).toInt();
            ftp.user = ftp.password = u"zova"_s;
            return ftpOutage(ftp, args.value(u"ftp-root"_s), args.value(u"stop"_s), args.value(u"work"_s));
        }
        // Building the session opens the connection. A failure there throws and ends in the catch
        // with status 2.
        HarnessSession h(params, today);
        app.setDialogs(&h.dialogs);
        if (command == u"hostile"_s)
            return hostile(h);
        if (command == u"outage-db"_s)
            return databaseOutage(h, args.value(u"stop"_s), args.value(u"start"_s));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(command), e.what());
        return 2;
    }
    // With no command or an unknown one, showHelp prints the usage and exits the process with
    // status 2.
    args.showHelp(2);
}
