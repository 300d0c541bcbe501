#pragma once

#include <QString>

namespace zova {

// `zova --criar-base`: creates a new office's database from Path.ini without a window. What it
// did goes to `out`, what went wrong to `err`; returns the exit code (see command_line.h).
int createDatabaseCommand(const QString& iniPath, QString& out, QString& err);

// The same, printed to stdout and stderr; `iniPath` empty: the usual places.
int runCreateDatabaseCommand(const QString& iniPath);

} // namespace zova
