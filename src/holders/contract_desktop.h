#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace zova {

class Dialogs;

// What the holder documents ask of the desktop: open a folder or a document in the desktop's own
// program, and print a word-processor document. Tests replace them.
struct DocumentDesktop {
    std::function<bool(const QString& path)> open;
    // Empty when no office suite can print (LibreOffice not installed).
    std::function<QString()> officeProgram;
    // Prints `document` with the office suite; the operator chooses the printer first. False when
    // it was cancelled or failed (the failure already shown).
    std::function<bool(const QString& document, QWidget* parent)> print;

    static DocumentDesktop system(Dialogs& dialogs);
};

// Whether the desktop names a program for the kind of `path` (on Linux, xdg-mime's default);
// true where that cannot be asked.
bool desktopHasProgramFor(const QString& path);

// "soffice" (or "libreoffice") on the search path, or empty.
QString findOfficeProgram();

} // namespace zova
