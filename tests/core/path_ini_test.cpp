/*
 * Checks how PathIni reads Path.ini, with each test first writing the file into a temporary
 * directory through IniFile. Sections count in any order and letter case in names is ignored.
 * Missing entries read as empty, and the file is read again at each call as Windows-1252 text.
 * Malformed whole numbers throw ConfigError naming the key, the section and the bad text.
 */
#include "core/path_ini.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {
// Members initialise in declaration order, so dir exists before path asks it for a file name.
struct IniFile {
    QTemporaryDir dir;
    QString path = dir.filePath(u"Path.ini"_s);
    explicit IniFile(const QByteArray& text)
    {
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(text);
    }
};
} // namespace

TEST(PathIni, SectionsAreReadAsSectionsWhateverTheirOrder)
{
    // The FTP section first: its Password must not become the database one.
    IniFile ini(
        "[FTP]\nHost=ftp.example\nPassword=ftp-secret\n\n[Conexao]\nHostName=db\nPassword=db-secret\n");
    zova::PathIni p(ini.path);
    // Both sections have a Password, and each lookup must keep to its own section.
    EXPECT_EQ(p.value(u"Conexao"_s, u"Password"_s), u"db-secret"_s);
    EXPECT_EQ(p.value(u"FTP"_s, u"Password"_s), u"ftp-secret"_s);
}

TEST(PathIni, NamesIgnoreLetterCaseAndMissingKeysReadEmpty)
{
    IniFile ini(
        "[caminhos]\nCaminhoOp=C:\\Zova\\\n[EMPRESA]\nFantasia=FUNERÁRIA SÃO JOSÉ\nSubtitulo=Plano\n");
    zova::PathIni p(ini.path);
    EXPECT_EQ(p.value(u"Caminhos"_s, u"CaminhoOP"_s), u"C:\\Zova\\"_s);
    EXPECT_EQ(p.value(u"CAMINHOS"_s, u"caminhoop"_s), u"C:\\Zova\\"_s);
    EXPECT_EQ(p.value(u"Caminhos"_s, u"CaminhoDb"_s), QString());
    EXPECT_EQ(p.value(u"Nada"_s, u"Nada"_s), QString());
    // LeIni takes only a key and finds it in the [EMPRESA] section, whatever the letter case.
    EXPECT_EQ(p.LeIni(u"FANTASIA"_s), u"FUNERÁRIA SÃO JOSÉ"_s);
    EXPECT_EQ(p.LeIni(u"SUBTITULO"_s), u"Plano"_s);
    EXPECT_EQ(p.LeIni(u"OUTRO"_s), QString());
}

TEST(PathIni, ReadAgainAtEveryUseAndAcceptsAnsiText)
{
    IniFile ini("[Empresa]\nFantasia=A\n");
    zova::PathIni p(ini.path);
    EXPECT_EQ(p.LeIni(u"FANTASIA"_s), u"A"_s);
    // The file is rewritten under the same PathIni; seeing the new value shows the first read was
    // not kept.
    QFile f(ini.path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[Empresa]\nFantasia=S\xC3O\n"); // Latin-1 "SÃO", as Windows editors save it
    f.close();
    EXPECT_EQ(p.LeIni(u"FANTASIA"_s), u"SÃO"_s);
}

// Windows' ANSI code page (1252) is Latin-1 but for 0x80-0x9F: quotes, dashes, the euro sign.
TEST(PathIni, AnsiTextIsWindows1252)
{
    // 0x93, 0x94, 0x96, 0x80 and 0x85 come out as curly quotes, an en dash, the euro sign and an
    // ellipsis, as the expected text below spells out.
    IniFile ini("[Empresa]\nFantasia=\x93S\xC3O JOS\xC9\x94 \x96 \x80 1\x85\nSubtitulo=\x8A\x9F\x81\n");
    zova::PathIni p(ini.path);
    EXPECT_EQ(p.LeIni(u"FANTASIA"_s), u"\u201cSÃO JOSÉ\u201d \u2013 \u20ac 1\u2026"_s);
    EXPECT_EQ(p.LeIni(u"SUBTITULO"_s), u"\u0160\u0178\u0081"_s); // 0x81 has no character: kept as is
}

TEST(PathIni, WholeNumbersAreReportedClearlyWhenMalformed)
{
    IniFile ini("[FTP]\nPorta=21\nPassive=x1\n");
    zova::PathIni p(ini.path);
    EXPECT_EQ(p.intValue(u"FTP"_s, u"Porta"_s), 21);
    try {
        p.intValue(u"FTP"_s, u"Passive"_s);
        FAIL() << "a malformed Passive was accepted";
    } catch (const zova::ConfigError& e) {
        EXPECT_TRUE(e.message().contains(u"\"Passive\""_s));
        EXPECT_TRUE(e.message().contains(u"[FTP]"_s));
        EXPECT_TRUE(e.message().contains(u"x1"_s));
    }
    // A missing key throws when no default is given; with a third argument, that default comes
    // back instead.
    EXPECT_THROW(p.intValue(u"FTP"_s, u"Nada"_s), zova::ConfigError);
    EXPECT_EQ(p.intValue(u"FTP"_s, u"Nada"_s, 7), 7);
}
