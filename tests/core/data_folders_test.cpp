#include "core/data_folders.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {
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
    EXPECT_EQ(folders[1], u"/opt/x/share/zova"_s);
    EXPECT_EQ(folders.removeDuplicates(), 0);

    const QStringList inis = zova::iniCandidates(u"/opt/x/bin"_s);
    EXPECT_EQ(inis.first(), u"/opt/x/bin/Path.ini"_s);
    EXPECT_TRUE(inis.last().endsWith(u"/zova/Path.ini"_s)) << inis.join(u' ').toStdString();
}

TEST(DataFolders, TheFirstFolderHoldingTheFileWins)
{
    QTemporaryDir program, installed;
    const QStringList folders { program.path(), installed.path() };
    touch(installed.filePath(u"Botoes/First.bmp"_s));
    touch(installed.filePath(u"artes/carne.bmp"_s));
    touch(program.filePath(u"artes/carne.bmp"_s));

    EXPECT_EQ(zova::findDataPath(u"Botoes"_s, folders), installed.filePath(u"Botoes"_s));
    EXPECT_EQ(zova::findDataPath(u"artes/carne.bmp"_s, folders), program.filePath(u"artes/carne.bmp"_s));
    EXPECT_TRUE(zova::findDataPath(u"Contrato/PLANO OURO.docx"_s, folders).isEmpty());
}
