#pragma once

#include <QStringList>
#include <cstdio>

namespace zova {

// The program's arguments as the system gave them. On Windows argv is in the ANSI code page,
// which loses a path outside it; the wide command line keeps it.
QStringList nativeArguments(int argc, char** argv);

// zova.exe is a window program: on Windows its --help and --version reach the console it was
// started from only once it attaches to it. Elsewhere nothing to do.
void attachToParentConsole();

// Text for the console or the file the output goes to: wide characters into a Windows console
// (whose code page is not the program's), UTF-8 into a file there, the locale's bytes elsewhere.
void printText(std::FILE* to, const QString& text);

} // namespace zova
