// Times the online backup of a large office (dump + upload to a loopback FTP server) and checks
// that the counter keeps answering meanwhile: a holder is selected every 200 ms during the run.
// Run by hand (see README.md).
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
    args.process(app);

    Connection conn;
    openBenchDatabase(conn, args);
    std::printf("holders: %lld\n",
        static_cast<long long>(conn.query(u"select count(*) from clientes"_s).integer(0, 0)));

    QTemporaryDir work;
    QDir().mkpath(work.filePath(u"ftp"_s));
    QProcess ftpd;
    ftpd.start(u"/usr/bin/python3"_s,
        { QStringLiteral(ZOVA_SOURCE_DIR) + u"/scripts/ftpd.py"_s, u"--root"_s, work.filePath(u"ftp"_s) });
    if (!ftpd.waitForReadyRead(10000)) {
        std::fprintf(stderr, "the FTP server did not start\n");
        return 1;
    }
    const int ftpPort = QString::fromLatin1(ftpd.readLine()).trimmed().toInt();
    QFile iniFile(work.filePath(u"Path.ini"_s));
    iniFile.open(QIODevice::WriteOnly);
    iniFile.write(u"[FTP]\nHost=127.0.0.1\nPorta=%1\nUsername=zova\nPassword=zova\nPassive=0\n[Empresa]\n"
                  "Fantasia=Bench\n[Caminhos]\nCaminhoBkp=%2\n"_s.arg(ftpPort)
                      .arg(work.filePath(u"BKP"_s))
                      .toUtf8());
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
    QApplication::processEvents();

    // The counter's side: a holder selection every 200 ms, timed, while the backup runs.
    HolderListModel& list = *main.holderModel();
    std::vector<double> selections;
    QTimer ticker;
    ticker.setInterval(200);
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
    const bool ok = BKPOnline(session, panel, QEventLoop::AllEvents);
    ticker.stop();
    const double elapsed = msSince(total);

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
