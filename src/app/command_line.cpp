/*
 * Turns the program's arguments into a CommandLine, builds the help and version texts, and prints
 * the answer for the actions that end the program at once. parseCommandLine checks in a fixed
 * order: help, then version, then parse errors, then stray arguments. Only a line still asking to
 * run can become CreateDatabase or keep an ini file. answerCommandLine leaves Run and
 * CreateDatabase to its caller, returning 0 for them without printing.
 */
#include "app/command_line.h"

#include "app/native_command_line.h"

#include "core/build_info.h"
#include "core/data_folders.h"

#include <QCommandLineParser>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace zova {

namespace {
const QCommandLineOption kHelp(QStringList { u"h"_s, u"help"_s });
const QCommandLineOption kVersion(QStringList { u"v"_s, u"version"_s });
// --ini takes a value, shown in the help as "arquivo".
const QCommandLineOption kIni(u"ini"_s, QString(), u"arquivo"_s);
const QCommandLineOption kCreateDatabase(u"criar-base"_s);

// One-letter names get a single dash, so "h" becomes "-h" and "ini" becomes "--ini".
QString dashed(const QString& name)
{
    return (name.size() == 1 ? u"-"_s : u"--"_s) + name;
}

void print(std::FILE* to, const QString& text)
{
    printText(to, text);
}
} // namespace

CommandLine parseCommandLine(const QStringList& arguments)
{
    QCommandLineParser parser;
    // ParseAsLongOptions makes "-ini x" and "-help" read the same as "--ini x" and "--help".
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.addOptions({ kHelp, kVersion, kIni, kCreateDatabase });
    // isSet is still consulted after a failed parse, so help and version win even over a broken
    // line.
    const bool parsed = parser.parse(arguments);

    CommandLine line;
    if (parser.isSet(kHelp))
        line.action = CommandLine::Action::Help;
    else if (parser.isSet(kVersion))
        line.action = CommandLine::Action::Version;
    else if (!parsed || !parser.unknownOptionNames().isEmpty()) {
        line.action = CommandLine::Action::Error;
        const QStringList unknown = parser.unknownOptionNames();
        // A failed parse with no unknown option is reported as a missing value, as for a line that
        // ends in "--ini".
        line.error = unknown.isEmpty() ? u"Opção sem o valor que ela exige."_s
                                       : u"Opção desconhecida: %1."_s.arg(dashed(unknown.first()));
    } else if (!parser.positionalArguments().isEmpty()) {
        line.action = CommandLine::Action::Error;
        // Only the first stray argument is named: "zova a b" gives "Argumento inesperado: a.".
        line.error = u"Argumento inesperado: %1."_s.arg(parser.positionalArguments().first());
    }
    // --criar-base only matters when nothing else was chosen, so "--criar-base --help" shows the
    // help.
    if (line.action == CommandLine::Action::Run && parser.isSet(kCreateDatabase))
        line.action = CommandLine::Action::CreateDatabase;
    // The ini path is dropped for Help, Version and Error, which do not read it.
    if ((line.action == CommandLine::Action::Run || line.action == CommandLine::Action::CreateDatabase)
        && parser.isSet(kIni))
        line.iniFile = parser.value(kIni);
    return line;
}

QString helpText(const QStringList& iniFiles, const QString& dataFolder, const QStringList& searched,
    const QString& officeFolder)
{
    QString text = u"Uso: zova [opções]\n\n"
                   "ZOVA %1 — gestão de planos de assistência funeral.\n\n"
                   "Opções:\n"
                   "  --ini <arquivo>  lê a configuração (Path.ini) deste arquivo\n"
                   "  --criar-base     cria a base de dados de um escritório novo (a do Path.ini),\n"
                   "                   sem janela, e diz o que fez; não toca numa base que já tenha\n"
                   "                   tabelas\n"
                   "  -h, --help       mostra esta ajuda e termina\n"
                   "  -v, --version    mostra a versão e termina\n\n"
                   "Sem --ini, o Path.ini é lido do primeiro destes que existir:\n"_s.arg(
                       QString::fromLatin1(zovaVersion()));
    for (const QString& file : iniFiles)
        text += u"  "_s + file + u'\n';
    // Either names the folder where the program's files were found, or lists every folder that was
    // searched for them.
    if (!dataFolder.isEmpty()) {
        text += u"\nArquivos do programa (Botoes, artes, Contrato): "_s + dataFolder + u'\n';
    } else {
        text += u"\nArquivos do programa (Botoes, artes, Contrato) não encontrados; procurados em:\n"_s;
        for (const QString& folder : searched)
            text += u"  "_s + folder + u'\n';
    }
    if (!officeFolder.isEmpty()) {
        text += u"\nArquivos do escritório (modelos de contrato em Contrato, contratos gerados em "
                "Contrato/Gerados): "_s
            + officeFolder + u'\n';
    }
    text += u"\nCódigos de saída:\n"
            "  0  o programa terminou normalmente (também após --help e --version);\n"
            "     com --criar-base: a base de dados foi criada\n"
            "  1  --criar-base falhou no meio; o que tinha sido criado foi desfeito\n"
            "  2  opção inválida na linha de comando\n"
            "  3  --criar-base: Path.ini não encontrado ou inválido\n"
            "  4  --criar-base: o servidor de banco de dados recusou o usuário ou não respondeu\n"
            "  5  --criar-base: a base de dados já é de um escritório; nada foi alterado\n"
            "  6  --criar-base: a base de dados tem outras tabelas ou só parte das do ZOVA;\n"
            "     nada foi alterado\n"_s;
    return text;
}

QString versionText()
{
    return u"ZOVA %1\n"_s.arg(QString::fromLatin1(zovaVersion()));
}

int answerCommandLine(const CommandLine& line)
{
    // Every enumerator has a case, so the final return is reached only through the Run and
    // CreateDatabase break.
    switch (line.action) {
    case CommandLine::Action::Help:
        print(stdout,
            helpText(iniCandidates(), dataFolderOf(u"Botoes"_s), dataFolderCandidates(), officeDataFolder()));
        return kExitOk;
    case CommandLine::Action::Version:
        print(stdout, versionText());
        return kExitOk;
    case CommandLine::Action::Error:
        print(stderr, u"zova: "_s + line.error + u"\nUse zova --help para ver as opções.\n"_s);
        return kExitUsage;
    case CommandLine::Action::Run:
    case CommandLine::Action::CreateDatabase:
        break;
    }
    return kExitOk;
}

} // namespace zova
