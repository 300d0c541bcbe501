#pragma once

#include <QDateTime>
#include <QEventLoop>
#include <QString>
#include <exception>
#include <functional>

namespace zova {

struct ConnectionParams;
class PathIni;
class Session;

// Where a backup goes, built from the database name, the trade name and the clock at its start.
struct BackupNames {
    QString database; // lower case
    QString folder; // the trade name with only its first letter upper case
    QString fileName; // DATABASE-ddmmyy-hhmm.zip
    QString entryName; // the dump inside it: DATABASE-ddmmyy-hhmm.sql
    QString localFile;
    QString remoteFile; // /Folder/BKP/fileName
};

// The operator's text of what stopped a dump, transfer or restore (the library's own message).
QString backupFailureText(const std::exception& e);

// [Caminhos] CaminhoBkp when set; otherwise C:\Exequor\BKP on Windows and a BKP folder in the
// user's data location elsewhere.
QString localBackupFolder(const PathIni& ini);
QString backupFolderName(const QString& tradeName);
// The office's backup folder on the FTP server: "/Folder/BKP/".
QString remoteBackupFolder(const QString& tradeName);
BackupNames backupNames(const PathIni& ini, const QString& database, const QDateTime& start);

// The main window's message panel as the backup drives it.
struct BackupPanel {
    std::function<void(const QString& text)> show;
    std::function<void(int afterMs)> hide;
};

// The online backup: dumps the database into a compressed archive in the local folder (encrypted
// with [Backup] Senha when set), waits for the dump to end well and reads the archive back, then
// replaces the remote file of the same name on the FTP server. Dump and upload run off the
// GUI thread; `input` says whether the operator may go on working meanwhile. A failure is
// reported ("Erro de Transferência") and gives false.
bool BKPOnline(Session& session, const BackupPanel& panel,
    QEventLoop::ProcessEventsFlags input = QEventLoop::ExcludeUserInputEvents);
// The same with the dump tool logging in with `params` instead of the session's connection.
bool runOnlineBackup(Session& session, const ConnectionParams& params, const BackupPanel& panel,
    QEventLoop::ProcessEventsFlags input = QEventLoop::ExcludeUserInputEvents);

} // namespace zova
