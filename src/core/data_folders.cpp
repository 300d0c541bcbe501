/*
 * Builds ordered, duplicate-free lists of folders and Path.ini files to search, and picks the
 * first entry that exists. Each lookup rebuilds its list from the program folder and Qt's standard
 * locations, so nothing is cached between calls.
 */
#include "core/data_folders.h"

#include "core/build_info.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

using namespace Qt::StringLiterals;

namespace zova {

namespace {
QString programFolder()
{
    return QCoreApplication::applicationDirPath();
}

constexpr char kOfficeDataVariable[] = "ZOVA_DATA_DIR";

void appendOnce(QStringList& list, const QString& path)
{
    // Paths are compared after cleanPath, so two spellings of one folder appear once; an empty
    // result is dropped.
    const QString clean = QDir::cleanPath(path);
    if (!clean.isEmpty() && !list.contains(clean))
        list << clean;
}
} // namespace

QStringList dataFolderCandidates(const QString& programFolder)
{
    QStringList folders;
    appendOnce(folders, programFolder);
    // Where `cmake --install` put the data, relative to the installed program.
    appendOnce(folders, QDir(programFolder).filePath(QString::fromUtf8(relativeDataFolder())));
    for (const QString& base : QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation))
        appendOnce(folders, QDir(base).filePath(u"zova"_s));
    return folders;
}

QStringList dataFolderCandidates()
{
    return dataFolderCandidates(programFolder());
}

QString findDataPath(const QString& relative, const QStringList& folders)
{
    for (const QString& folder : folders) {
        const QString path = QDir(folder).filePath(relative);
        if (QFileInfo::exists(path))
            return path;
    }
    return {};
}

QString findDataPath(const QString& relative)
{
    return findDataPath(relative, dataFolderCandidates());
}

QString dataFolderOf(const QString& relative)
{
    // The same search as findDataPath, but it returns the folder instead of the full path.
    for (const QString& folder : dataFolderCandidates())
        if (QFileInfo::exists(QDir(folder).filePath(relative)))
            return folder;
    return {};
}

QString dataFolderHolding(const QString& relative)
{
    const QString folder = dataFolderOf(relative);
    return folder.isEmpty() ? programFolder() : folder;
}

QString executableFolder()
{
    return programFolder();
}

QString officeDataFolder()
{
    const QString chosen = qEnvironmentVariable(kOfficeDataVariable);
    // A relative value is resolved against the current working directory.
    if (!chosen.isEmpty())
        return QDir::cleanPath(QDir(chosen).absolutePath());
    // The folder is only named here, not created.
    return QDir::cleanPath(
        QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)).filePath(u"zova"_s));
}

QStringList iniCandidates(const QString& programFolder)
{
    QStringList files;
    appendOnce(files, QDir(programFolder).filePath(u"Path.ini"_s));
    for (const QString& base : QStandardPaths::standardLocations(QStandardPaths::GenericConfigLocation))
        appendOnce(files, QDir(base).filePath(u"zova/Path.ini"_s));
    return files;
}

QStringList iniCandidates()
{
    return iniCandidates(programFolder());
}

QString defaultIniPath()
{
    const QStringList files = iniCandidates();
    for (const QString& file : files)
        if (QFileInfo::exists(file))
            return file;
    // The entry beside the program is always appended first, so the list has an element when
    // first() is taken.
    return files.first();
}

} // namespace zova
