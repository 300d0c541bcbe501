/*
 * Gives the program its arguments, its console and its text output in the form each platform
 * needs. On Windows it rebuilds the arguments from the wide command line, attaches to the
 * launching console and writes UTF-16 text into a console. Elsewhere it decodes argv from the
 * locale and writes locale-encoded bytes. Q_OS_WIN selects one of the two branches at compile
 * time, and both provide the same three functions.
 */
#include "app/native_command_line.h"

#include <string>

#ifdef Q_OS_WIN
#include <windows.h>

#include <shellapi.h>
#endif

namespace zova {

#ifdef Q_OS_WIN

// argc and argv are ignored here. The arguments, program path first, are rebuilt from
// GetCommandLineW, so characters outside the ANSI code page survive.
QStringList nativeArguments(int, char**)
{
    QStringList arguments;
    int count = 0;
    LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
    for (int i = 0; i < count; ++i)
        arguments << QString::fromWCharArray(wide[i]);
    // The array belongs to the system and is freed with LocalFree, only after every string has
    // been copied into a QString.
    LocalFree(wide);
    return arguments;
}

void attachToParentConsole()
{
    // When the process has no parent console, AttachConsole fails and the standard streams are
    // left untouched.
    if (!AttachConsole(ATTACH_PARENT_PROCESS))
        return;
    // A redirected output already has its handle; only a bare console needs reopening.
    if (GetFileType(GetStdHandle(STD_OUTPUT_HANDLE)) == FILE_TYPE_UNKNOWN)
        std::freopen("CONOUT$", "w", stdout);
    if (GetFileType(GetStdHandle(STD_ERROR_HANDLE)) == FILE_TYPE_UNKNOWN)
        std::freopen("CONOUT$", "w", stderr);
}

void printText(std::FILE* to, const QString& text)
{
    std::fflush(to);
    // Only stderr maps to the error handle; any other FILE* is written through standard output's
    // handle.
    HANDLE handle = GetStdHandle(to == stderr ? STD_ERROR_HANDLE : STD_OUTPUT_HANDLE);
    DWORD mode = 0;
    // GetConsoleMode succeeds only for a console handle. In that case the text goes out through
    // WriteConsoleW as UTF-16, after the C stream was flushed above so earlier output stays in
    // order.
    if (GetConsoleMode(handle, &mode)) {
        const std::wstring wide = text.toStdWString();
        DWORD written = 0;
        WriteConsoleW(handle, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr);
        return;
    }
    // For a file or a pipe, the text is written as UTF-8 bytes.
    std::fputs(text.toUtf8().constData(), to);
    std::fflush(to);
}

#else

// Keeps all argc entries, including the program name, each decoded from the locale's 8-bit
// encoding.
QStringList nativeArguments(int argc, char** argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    return arguments;
}

void attachToParentConsole() { }

void printText(std::FILE* to, const QString& text)
{
    std::fputs(text.toLocal8Bit().constData(), to);
    std::fflush(to);
}

#endif

} // namespace zova
