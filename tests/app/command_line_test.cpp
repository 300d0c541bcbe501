/*
 * Checks that parseCommandLine turns each argument list into the expected action, ini path and
 * error text. helpText must carry the ini candidates, the program and office folders, the options,
 * and a numbered list of outcomes. versionText must start with the program name. The program name
 * is put in front of each list as its first argument.
 */
#include "app/command_line.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using Action = zova::CommandLine::Action;

TEST(CommandLine, ReadsWhatTheLineAsks)
{
    struct Case {
        QStringList args;
        Action action;
        QString ini;
        QString errorMentions;
    };
    // Both the separate and the equals form of --ini set the path. Three inputs are errors that
    // mention what went wrong: an option that expects a value but has none, an unknown option, and
    // a stray positional word.
    const Case cases[] = {
        { {}, Action::Run, {}, {} },
        { { u"--ini"_s, u"/srv/escritorio/Path.ini"_s }, Action::Run, u"/srv/escritorio/Path.ini"_s, {} },
        { { u"--ini=/tmp/P.ini"_s }, Action::Run, u"/tmp/P.ini"_s, {} },
        { { u"--version"_s }, Action::Version, {}, {} },
        { { u"-v"_s }, Action::Version, {}, {} },
        { { u"-h"_s }, Action::Help, {}, {} },
        // Help wins over a mistake on the same line, so the user gets the answer to it.
        { { u"--nao-existe"_s, u"--help"_s }, Action::Help, {}, {} },
        { { u"--nao-existe"_s }, Action::Error, {}, u"--nao-existe"_s },
        { { u"--ini"_s }, Action::Error, {}, u"valor"_s },
        { { u"sobrando"_s }, Action::Error, {}, u"sobrando"_s },
    };
    for (const Case& c : cases) {
        // The program name is prepended here so that the table holds only the arguments.
        const auto line = zova::parseCommandLine(QStringList { u"zova"_s } + c.args);
        // The joined arguments label whichever case fails.
        const std::string where = c.args.join(u' ').toStdString();
        EXPECT_EQ(line.action, c.action) << where;
        EXPECT_EQ(line.iniFile, c.ini) << where;
        EXPECT_TRUE(line.error.contains(c.errorMentions)) << where << ": " << line.error.toStdString();
    }
}

TEST(CommandLine, HelpSaysWhereThingsAreAndHowItEnds)
{
    const QStringList inis { u"/usr/bin/Path.ini"_s, u"/home/op/.config/zova/Path.ini"_s };
    // The arguments, in order: the ini files looked for, the program folder, the folders searched,
    // and the office folder.
    const QString found = zova::helpText(
        inis, u"/usr/share/zova"_s, { u"/usr/bin"_s, u"/usr/share/zova"_s }, u"/home/op/.local/share/zova"_s);
    for (const QString& text : { u"--ini <arquivo>"_s, u"--version"_s, inis[0], inis[1],
             u"Arquivos do programa (Botoes, artes, Contrato): /usr/share/zova"_s,
             u"Arquivos do escritório (modelos de contrato em Contrato, contratos gerados em "
             u"Contrato/Gerados): "
             u"/home/op/.local/share/zova"_s,
             u"2  opção inválida"_s })
        EXPECT_TRUE(found.contains(text)) << text.toStdString();

    // Without a program folder, the help lists the folders it searched, one per indented line.
    const QString missing = zova::helpText(inis, {}, { u"/usr/bin"_s, u"/usr/share/zova"_s });
    EXPECT_TRUE(missing.contains(u"não encontrados; procurados em:\n  /usr/bin\n  /usr/share/zova\n"_s));
    EXPECT_TRUE(zova::versionText().startsWith(u"ZOVA "_s));
}

TEST(CommandLine, CreatingADatabaseIsItsOwnAction)
{
    const auto line = zova::parseCommandLine({ u"zova"_s, u"--criar-base"_s, u"--ini"_s, u"/srv/P.ini"_s });
    EXPECT_EQ(line.action, Action::CreateDatabase);
    EXPECT_EQ(line.iniFile, u"/srv/P.ini"_s);
    // Help wins over --criar-base just as it wins over an unknown option.
    EXPECT_EQ(zova::parseCommandLine({ u"zova"_s, u"--criar-base"_s, u"--help"_s }).action, Action::Help);
    const QString help = zova::helpText({}, {}, {});
    for (const QString& text :
        { u"--criar-base"_s, u"  1  --criar-base falhou"_s, u"  5  --criar-base"_s, u"  6  --criar-base"_s })
        EXPECT_TRUE(help.contains(text)) << text.toStdString();
}
