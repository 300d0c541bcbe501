#pragma once

#include <QString>
#include <QStringList>

namespace zova {

// The files that travel with the program (navigator pictures, stub artwork, contract templates,
// translations) are looked for beside the program first — a build folder or an unpacked copy —
// then in the installed data folder (<prefix>/share/zova) and the system's data folders.
QStringList dataFolderCandidates(const QString& programFolder);
QStringList dataFolderCandidates();

// The first candidate holding `relative` (a file or a folder); empty when none does.
QString findDataPath(const QString& relative);
QString findDataPath(const QString& relative, const QStringList& folders);

// The candidate folder holding `relative`; empty when none does.
QString dataFolderOf(const QString& relative);

// The folder holding `relative`, or the program's folder when none does, so that a message about
// a missing file still names a real place.
QString dataFolderHolding(const QString& relative);

// The running program's own folder (its executable's). What ships with the program and is not
// data — the updater, "Servicos", the remote-support folder, the dump tool on Windows — is looked
// for here, never beside Path.ini (which may live in /etc/xdg/zova or ~/.config/zova).
QString executableFolder();

// Where the program keeps what it writes and what the office adds to it: the office's contract
// templates (Contrato/<plano>.docx), the generated contracts (Contrato/Gerados) and the message
// downloaded at start-up. Per user, writable, and outside the installed program, so an upgrade
// never replaces it: ~/.local/share/zova on Linux, %LOCALAPPDATA%\zova on Windows. The
// environment's ZOVA_DATA_DIR chooses another (the demo office, tests).
QString officeDataFolder();

// Where Path.ini is read from when no --ini is given, in order: beside the program, then the
// user's and the system's configuration folders (…/zova/Path.ini).
QStringList iniCandidates(const QString& programFolder);
QStringList iniCandidates();

// The first candidate that exists, or the one beside the program when none does.
QString defaultIniPath();

} // namespace zova
