// Times the online backup of a large office (dump into its archive + upload to a loopback FTP
// server) and checks that the counter keeps answering meanwhile: a holder is selected every 200 ms
// during the run. --senha encrypts the archive; --ftps sends it over TLS (the certificates of
// scripts/with-test-services). Run by hand (see README.md).
#include "app/main_window.h"
#include "app/online_backup.h"
#include "bench_support.h"
#include "datagen.h"
#include "ui/session.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>

using namespace Qt::StringLiterals;
using namespace zova;
using namespace zova::bench;

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QCommandLineParser args;
    addBenchOptions(args);
    args.addOption({ u"senha"_s, u"Backup password ([Backup] Senha)."_s, u"senha"_s });
    args.addOption({ u"ftps"_s, u"FTP over TLS (TLS=required), certificates from $ZOVA_TEST_TLS_DIR."_s });
    args.process(app);
    // The certificate paths for both the FTP server and the client configuration are built from
    // this directory, so --ftps without it stops here with exit code 1, before the database is
    // opened.
    const QString tlsDir = qEnvironmentVariable("ZOVA_TEST_TLS_DIR");
    const bool ftps = args.isSet(u"ftps"_s);
    if (ftps && tlsDir.isEmpty()) {
        std::fprintf(stderr, "--ftps needs ZOVA_TEST_TLS_DIR (scripts/with-test-services)\n");
        return 1;
    }

    Connection conn;
    openBenchDatabase(conn, args);
    std::printf("holders: %lld\n",
        static_cast<long long>(conn.query(u"select count(*) from clientes"_s).integer(0, 0)));

    // The FTP server's root lives in the temporary directory, and the upload is later looked for
    // under ftp/Bench/BKP inside it.
    QTemporaryDir work;
    QDir().mkpath(work.filePath(u"ftp"_s));
    QProcess ftpd;
    QStringList ftpdArgs { QStringLiteral(ZOVA_SOURCE_DIR) + u"/scripts/ftpd.py"_s, u"--root"_s,
        work.filePath(u"ftp"_s) };
    if (ftps)
        ftpdArgs << u"--tls"_s << u"require"_s << u"--certfile"_s << tlsDir + u"/server-cert.pem"_s
                 << u"--keyfile"_s << tlsDir + u"/server-key.pem"_s;
    ftpd.start(u"/usr/bin/python3"_s, ftpdArgs);
    // Waits up to 10 s for the first output of the script, which is read as the port it listens
    // on. Output that is not a number gives port 0.
    if (!ftpd.waitForReadyRead(10000)) {
        std::fprintf(stderr, "the FTP server did not start\n");
        return 1;
    }
    const int ftpPort = QString::fromLatin1(ftpd.readLine()).trimmed().toInt();
    QFile iniFile(work.filePath(u"Path.ini"_s));
    iniFile.open(QIODevice::WriteOnly);
    // Path.ini is written by hand so that the session built from it points its FTP section at the
    // loopback server and its backup folder into the temporary directory.
    QString iniText
        = u"[FTP]\nHost=127.0.0.1\nPorta=%1\nUsername=zova\nPassword=zova\nPassive=0\n"_s.arg(ftpPort);
    if (ftps)
        iniText += u"TLS=required\nCertificadoCA="_s + tlsDir + u"/ca.pem\n"_s;
    iniText += u"[Empresa]\nFantasia=Bench\n[Caminhos]\nCaminhoBkp="_s + work.filePath(u"BKP"_s) + u'\n';
    if (args.isSet(u"senha"_s))
        iniText += u"[Backup]\nSenha="_s + args.value(u"senha"_s) + u'\n';
    iniFile.write(iniText.toUtf8());
    iniFile.close();

    PathIni ini(work.filePath(u"Path.ini"_s));
    SystemClock clock;
    QuietDialogs dialogs;
    ModalWindowOpener opener;
    Session session(conn, ini, clock, dialogs, opener);
    session.setOperatorLabel(u"BENCH"_s);
    MainWindow main(session);
    session.setMainWindow(&main);
    main.openDataSets();
    main.show();
    // Lets the window show and settle before the timed part begins, so its first paint is not
    // counted.
    QApplication::processEvents();

    // The counter's side: a holder selection every 200 ms, timed, while the backup runs.
    HolderListModel& list = *main.holderModel();
    std::vector<double> selections;
    QTimer ticker;
    ticker.setInterval(200);
    // Fires only when the event loop gets to run, so each selection also measures how long the
    // counter waits while the backup holds the thread.
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        const qint64 id = list.idAt(static_cast<int>(QRandomGenerator::global()->bounded(list.rowCount())));
        QElapsedTimer t;
        t.start();
        main.selectHolder(id);
        selections.push_back(msSince(t));
    });

    const BackupPanel panel { [&](const QString& text) { main.showMessagePanel(text); },
        [&](int ms) { main.hideMessagePanel(ms); } };
    QElapsedTimer total;
    total.start();
    ticker.start();
    // The whole backup is timed together with the selections the ticker manages to run while
    // BKPOnline processes events.
    const bool ok = BKPOnline(session, panel, QEventLoop::AllEvents);
    ticker.stop();
    const double elapsed = msSince(total);

    // Only the first file in the upload folder is measured. With no file, the size printed is 0.
    const QFileInfoList dumps = QDir(work.filePath(u"ftp/Bench/BKP"_s)).entryInfoList(QDir::Files);
    std::printf("backup %s in %.1f s, uploaded file %.1f MB\n", ok ? "ok" : "FAILED", elapsed / 1000.0,
        dumps.isEmpty() ? 0.0 : double(dumps.first().size()) / (1024.0 * 1024.0));
    report("holder selection during backup", selections);
    std::printf(
        "selections answered: %zu (one every 200 ms asked: %.0f)\n", selections.size(), elapsed / 200.0);
    ftpd.kill();
    ftpd.waitForFinished();
    return ok ? 0 : 1;
}
