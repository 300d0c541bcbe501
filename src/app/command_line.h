#pragma once

#include <QString>
#include <QStringList>

namespace zova {

// What the command line asks for. Help and version win over anything else on the line, so that
// `zova --version` answers even beside options meant for Qt.
struct CommandLine {
    enum class Action { Run, Help, Version, Error, CreateDatabase };
    Action action = Action::Run;
    QString iniFile; // empty: the usual places (see helpText); also for CreateDatabase
    QString error; // for Action::Error, in Portuguese
};

// Exit codes, as the help text and the man page document them.
inline constexpr int kExitOk = 0;
inline constexpr int kExitCreationFailed = 1; // --criar-base failed part-way; nothing was left
inline constexpr int kExitUsage = 2;
inline constexpr int kExitNoIni = 3; // Path.ini missing or unreadable
inline constexpr int kExitNoServer = 4; // the server refused or could not be reached
inline constexpr int kExitAlreadyOffice = 5; // the database already holds the office; untouched
inline constexpr int kExitNotOffice = 6; // tables, but not the office's whole set; untouched

// `arguments` as QCoreApplication::arguments() gives them (program name first).
CommandLine parseCommandLine(const QStringList& arguments);

// `dataFolder`: where the program's files were found (empty: nowhere among `searched`).
QString helpText(const QStringList& iniFiles, const QString& dataFolder, const QStringList& searched,
    const QString& officeFolder = {});
QString versionText();

// Prints the answer for Help, Version and Error (errors to stderr) and returns the exit code.
int answerCommandLine(const CommandLine& line);

} // namespace zova
