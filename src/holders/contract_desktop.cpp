#include "holders/contract_desktop.h"

#include "ui/dialogs.h"

#include <QDesktopServices>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace zova {

namespace {

constexpr int kOfficeTimeoutMs = 120000;

// Runs the office suite without freezing the window; false on failure or time-out.
bool runOffice(const QString& program, const QStringList& args)
{
    QProcess process;
    QEventLoop loop;
    QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
    QObject::connect(&process, &QProcess::errorOccurred, &loop, &QEventLoop::quit);
    QTimer::singleShot(kOfficeTimeoutMs, &loop, &QEventLoop::quit);
    process.start(program, args);
    if (process.state() != QProcess::NotRunning)
        loop.exec();
    if (process.state() != QProcess::NotRunning) {
        process.kill();
        process.waitForFinished(5000);
        return false;
    }
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

// The printer dialog of the program's reports; a printer goes to the office suite by name, a PDF
// file is converted by it.
bool printWithOffice(const QString& program, const QString& document, QWidget* parent, Dialogs& dialogs)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(QFileInfo(document).completeBaseName());
    QPrintDialog dialog(&printer, parent);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    bool ok = false;
    if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty()) {
        QTemporaryDir out;
        ok = out.isValid()
            && runOffice(program,
                { u"--headless"_s, u"--convert-to"_s, u"pdf"_s, u"--outdir"_s, out.path(), document });
        const QString pdf = out.filePath(QFileInfo(document).completeBaseName() + u".pdf"_s);
        QFile::remove(printer.outputFileName());
        ok = ok && QFile::copy(pdf, printer.outputFileName());
    } else {
        ok = runOffice(program, { u"--headless"_s, u"--pt"_s, printer.printerName(), document });
    }
    if (!ok)
        dialogs.error(u"Erro"_s, u"Não foi possível imprimir o contrato pelo LibreOffice.\r\r"_s);
    return ok;
}

} // namespace

bool desktopHasProgramFor(const QString& path)
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    // The desktop opener starts whether or not anything can open the file, and then fails out of
    // sight: ask the desktop's own table for the file's kind first. Without the tool, tell nothing.
    if (QFileInfo(path).isDir())
        return true;
    const QString query = QStandardPaths::findExecutable(u"xdg-mime"_s);
    if (query.isEmpty())
        return true;
    const QString type = QMimeDatabase().mimeTypeForFile(path).name();
    QProcess process;
    process.start(query, { u"query"_s, u"default"_s, type });
    if (!process.waitForFinished(5000)) {
        process.kill();
        process.waitForFinished(1000);
        return true;
    }
    return !process.readAllStandardOutput().trimmed().isEmpty();
#else
    Q_UNUSED(path);
    return true;
#endif
}

QString findOfficeProgram()
{
    for (const QString& name : { u"soffice"_s, u"libreoffice"_s }) {
        const QString path = QStandardPaths::findExecutable(name);
        if (!path.isEmpty())
            return path;
    }
    // LibreOffice's Windows installer does not put itself on the PATH.
    QStringList installed;
    for (const char* programFiles : { "ProgramFiles", "ProgramFiles(x86)" }) {
        const QString base = qEnvironmentVariable(programFiles);
        if (!base.isEmpty())
            installed << QDir(base).filePath(u"LibreOffice/program"_s);
    }
    return installed.isEmpty() ? QString() : QStandardPaths::findExecutable(u"soffice"_s, installed);
}

DocumentDesktop DocumentDesktop::system(Dialogs& dialogs)
{
    DocumentDesktop d;
    d.open = [](const QString& path) {
        return desktopHasProgramFor(path) && QDesktopServices::openUrl(QUrl::fromLocalFile(path));
    };
    d.officeProgram = findOfficeProgram;
    d.print = [&dialogs](const QString& document, QWidget* parent) {
        const QString program = findOfficeProgram();
        return !program.isEmpty() && printWithOffice(program, document, parent, dialogs);
    };
    return d;
}

} // namespace zova
