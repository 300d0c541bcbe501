#pragma once

#include <QStringList>

namespace zova {

// The program's arguments as the system gave them. On Windows argv is in the ANSI code page,
// which loses a path outside it; the wide command line keeps it.
QStringList nativeArguments(int argc, char** argv);

// zova.exe is a window program: on Windows its --help and --version reach the console it was
// started from only once it attaches to it. Elsewhere nothing to do.
void attachToParentConsole();

} // namespace zova
