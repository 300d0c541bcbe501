/*
 * Runs two outage scenarios. databaseOutage stops the database server with a shell command, runs a
 * fixed set of main-window actions, starts the server again and repeats them. It prints the boxes
 * each action showed and any exception that escaped. ftpOutage uploads a 64 MiB file while another
 * thread kills the FTP server with a shell command once 4 MiB have arrived. Each scenario prints a
 * figures line and returns 0 when the outcome is the expected one, 1 when it is not, and 2 when
 * the scenario could not be carried out.
 */
#include "window_harness.h"

#include "app/main_window.h"
#include "app/windows.h"
#include "net/ftp_client.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTest>
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <thread>

using namespace Qt::StringLiterals;

namespace zova::reliability {

namespace {

bool shell(const QString& command)
{
    // The command runs through /bin/sh -c, so stop, start and kill can be any shell command line.
    // Only an exit status of 0 counts as success. A crash or a shell that could not start gives a
    // non-zero result.
    return QProcess::execute(u"/bin/sh"_s, { u"-c"_s, command }) == 0;
}

// One action of the open main window; an error escaping it would have ended the program.
bool survives(const char* what, const std::function<void()>& action, QStringList& escaped)
{
    // Returns false and records "what: message" when a std::exception leaves the action or the
    // event processing after it. Exceptions of other types are not caught here.
    try {
        action();
        QCoreApplication::processEvents();
        return true;
    } catch (const std::exception& e) {
        escaped << QString::fromLatin1(what) + u": "_s + QString::fromUtf8(e.what());
        return false;
    }
}

} // namespace

int databaseOutage(HarnessSession& h, const QString& stop, const QString& start)
{
    MainWindow main(h.session);
    h.session.setMainWindow(&main);
    registerWindows(main);
    main.openDataSets();
    main.show();
    // The window's first activation (and its first-run check) before the server goes, so each
    // box below belongs to the action that shows it.
    main.activateWindow();
    if (!QTest::qWaitForWindowActive(&main))
        std::fprintf(stderr, "the main window did not become active\n");
    QCoreApplication::processEvents();
    // Holder 1 is selected while the server is still up, so the actions below start from a chosen
    // holder.
    main.selectHolder(1);
    QStringList escaped;
    qint64 mostBoxes = 0; // the most boxes one action showed
    const auto act = [&](const char* what, const std::function<void()>& action) {
        // Boxes per action are measured as the growth of the dialog text list. For example, growth
        // from 3 to 5 counts as 2 boxes. mostBoxes keeps the largest growth across both rounds.
        // Carriage returns are replaced so that each box prints on one line.
        const qsizetype before = h.dialogs.texts.size();
        survives(what, action, escaped);
        mostBoxes = std::max<qint64>(mostBoxes, h.dialogs.texts.size() - before);
        for (const QString& text : h.dialogs.texts.mid(before))
            std::printf("%s: %s\n", what, qPrintable(QString(text).replace(u'\r', u' ')));
    };
    // Both rounds run the same four actions in the same order. Their labels are the names printed
    // beside each box.
    const auto actions = [&] {
        act("lista de titulares", [&] { main.reloadHolders(); });
        act("escolher titular", [&] { main.selectHolder(2); });
        act("atualizar titular", [&] { main.refreshSelectedHolder(); });
        act("voltar à janela principal", [&] { main.firstRunCheck(); }); // what an activation runs
    };
    // The mark is taken before the stop, so whileDown holds every box shown in the round without a
    // server.
    const qsizetype before = h.dialogs.texts.size();
    // If the stop fails, the function returns 2 before any action runs, so nothing is measured.
    if (!shell(stop)) {
        std::fprintf(stderr, "could not stop the server\n");
        return 2;
    }
    std::printf("-- while down\n");
    actions();
    const QStringList whileDown = h.dialogs.texts.mid(before);
    // If the restart fails, the function returns 2 and leaves the server down.
    if (!shell(start)) {
        std::fprintf(stderr, "could not start the server\n");
        return 2;
    }
    const qsizetype afterStart = h.dialogs.texts.size();
    std::printf("-- after restart\n");
    actions();
    // After the restart, the round must show no box at all, and a direct count of clientes must be
    // above zero. A failed or throwing query sets works to false.
    bool works = h.dialogs.texts.size() == afterStart;
    try {
        works = works && h.conn.query(u"select count(*) from clientes"_s).integer(0, 0) > 0;
    } catch (const std::exception&) {
        works = false;
    }
    for (const QString& e : escaped)
        std::printf("escaped: %s\n", qPrintable(e));
    std::printf("figures: messages_while_down=%lld most_boxes_for_one_action=%lld escaped_errors=%lld "
                "next_action_works=%s\n",
        static_cast<long long>(whileDown.size()), static_cast<long long>(mostBoxes),
        static_cast<long long>(escaped.size()), works ? "yes" : "no");
    // A pass needs all three: the next action works, nothing escaped, and at least one message
    // appeared while down. Silence during the outage also fails.
    return works && escaped.isEmpty() && !whileDown.isEmpty() ? 0 : 1;
}

int ftpOutage(
    const FtpSettings& settings, const QString& serverRoot, const QString& kill, const QString& work)
{
    // A dump-sized file; the server is killed once part of it has arrived.
    const QString local = work + u"/zova-backup.sql"_s;
    {
        QFile f(local);
        if (!f.open(QIODevice::WriteOnly))
            return 2;
        // 65,536 lines of 1,023 'x' plus a newline make 67,108,864 bytes. The inner scope closes
        // the file before the upload reads it.
        const QByteArray line(1023, 'x');
        for (int i = 0; i < 64 * 1024; ++i)
            f.write(line + '\n');
    }
    const QString remoteName = u"zova-backup.sql"_s;
    std::atomic<bool> done = false;
    const QString finalPath = serverRoot + u'/' + remoteName;
    // The watcher polls every 2 ms for the larger of the two sizes. QFileInfo gives 0 for a
    // missing file. Once 4,194,304 bytes have arrived, it runs the kill command. If the upload
    // finishes first, done stops the loop without a kill.
    std::thread killer([&] {
        // The upload travels under a temporary name; either name is watched.
        const auto arrived = [&] {
            return std::max(QFileInfo(finalPath).size(), QFileInfo(finalPath + kPartialUploadSuffix).size());
        };
        while (!done && arrived() < 4 * 1024 * 1024)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        if (!done)
            shell(kill);
    });
    QString failure;
    try {
        FtpClient ftp(settings);
        ftp.upload(local, remoteName, false);
    } catch (const std::exception& e) {
        failure = QString::fromUtf8(e.what());
    }
    // done is set only after the upload returns or throws, and the thread is joined before
    // returning. The watcher therefore never outlives the locals it captures by reference.
    done = true;
    killer.join();
    // -1 tells "no file under the final name" apart from an empty file.
    const qint64 remote = QFileInfo::exists(finalPath) ? QFileInfo(finalPath).size() : -1;
    const qint64 partial = QFileInfo(finalPath + kPartialUploadSuffix).size();
    const qint64 whole = QFileInfo(local).size();
    std::printf("upload failure: %s\n", failure.isEmpty() ? "(none)" : qPrintable(failure));
    // remote_partial_under_final_name is "yes" when a file exists under the final name and is
    // shorter than the local one.
    std::printf("figures: upload_failed=%s remote_partial_under_final_name=%s (%lld of %lld bytes; "
                "%lld under the temporary name)\n",
        failure.isEmpty() ? "no" : "yes", remote >= 0 && remote < whole ? "yes" : "no",
        static_cast<long long>(qMax<qint64>(remote, 0)), static_cast<long long>(whole),
        static_cast<long long>(partial));
    // The expected outcome is a thrown upload failure. An upload that completes despite the kill
    // returns 1.
    return failure.isEmpty() ? 1 : 0;
}

} // namespace zova::reliability
