/*
 * Tests the helpers that find the program's data. They check the candidate data folders and
 * Path.ini paths built from a program folder, the writable office folder and its ZOVA_DATA_DIR
 * override, and the rule that findDataPath returns the first folder holding a path.
 */
#include "core/data_folders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {
// Creates an empty file and any missing parent folders; a failing ASSERT only returns from this
// helper.
void touch(const QString& path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
}
} // namespace

TEST(DataFolders, TheProgramFolderComesFirstThenTheInstalledDataFolder)
{
    QStringList folders = zova::dataFolderCandidates(u"/opt/x/bin"_s);
    ASSERT_GE(folders.size(), 2);
    EXPECT_EQ(folders[0], u"/opt/x/bin"_s);
    // The installed folder is share/zova next to the parent of the bin folder, and the list holds
    // no duplicates.
    EXPECT_EQ(folders[1], u"/opt/x/share/zova"_s);
    EXPECT_EQ(folders.removeDuplicates(), 0);

    const QStringList inis = zova::iniCandidates(u"/opt/x/bin"_s);
    EXPECT_EQ(inis.first(), u"/opt/x/bin/Path.ini"_s);
    EXPECT_TRUE(inis.last().endsWith(u"/zova/Path.ini"_s)) << inis.join(u' ').toStdString();
}

// What the program writes and what the office adds go to a folder of the user's, never to the
// program's or Path.ini's (an upgrade or /etc/xdg would take them); ZOVA_DATA_DIR chooses another.
TEST(DataFolders, TheOfficeFolderIsTheUsersOwnUnlessChosen)
{
    // The variable is cleared before and after, so other tests see the default folder.
    qunsetenv("ZOVA_DATA_DIR");
    EXPECT_EQ(zova::officeDataFolder(),
        QDir::cleanPath(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + u"/zova"_s));
    EXPECT_NE(zova::officeDataFolder(), zova::executableFolder());
    QTemporaryDir chosen;
    qputenv("ZOVA_DATA_DIR", chosen.path().toUtf8());
    EXPECT_EQ(zova::officeDataFolder(), QDir::cleanPath(chosen.path()));
    qunsetenv("ZOVA_DATA_DIR");
    EXPECT_EQ(zova::executableFolder(), QCoreApplication::applicationDirPath());
}

TEST(DataFolders, TheFirstFolderHoldingTheFileWins)
{
    QTemporaryDir program, installed;
    const QStringList folders { program.path(), installed.path() };
    // Botoes exists only in the installed folder, so a folder can match too; carne.bmp exists in
    // both and the program folder wins; a path found nowhere gives an empty string.
    touch(installed.filePath(u"Botoes/First.bmp"_s));
    touch(installed.filePath(u"artes/carne.bmp"_s));
    touch(program.filePath(u"artes/carne.bmp"_s));

    EXPECT_EQ(zova::findDataPath(u"Botoes"_s, folders), installed.filePath(u"Botoes"_s));
    EXPECT_EQ(zova::findDataPath(u"artes/carne.bmp"_s, folders), program.filePath(u"artes/carne.bmp"_s));
    EXPECT_TRUE(zova::findDataPath(u"Contrato/PLANO OURO.docx"_s, folders).isEmpty());
}
