#pragma once

#include <QString>
#include <QStringList>

namespace zova {

// What the command line asks for. Help and version win over anything else on the line, so that
// `zova --version` answers even beside options meant for Qt.
struct CommandLine {
    enum class Action { Run, Help, Version, Error };
    Action action = Action::Run;
    QString iniFile; // empty: the usual places (see helpText)
    QString error; // for Action::Error, in Portuguese
};

// Exit codes, as the help text documents them.
inline constexpr int kExitOk = 0;
inline constexpr int kExitUsage = 2;

// `arguments` as QCoreApplication::arguments() gives them (program name first).
CommandLine parseCommandLine(const QStringList& arguments);

// `dataFolder`: where the program's files were found (empty: nowhere among `searched`).
QString helpText(const QStringList& iniFiles, const QString& dataFolder, const QStringList& searched);
QString versionText();

// Prints the answer for Help, Version and Error (errors to stderr) and returns the exit code.
int answerCommandLine(const CommandLine& line);

} // namespace zova
