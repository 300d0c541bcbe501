#pragma once

#include "app/database_dump.h"

#include <QIODevice>
#include <QString>
#include <memory>

namespace zova {

class PathIni;

// The password of the office's backups: [Backup] Senha. Empty: the archives are compressed but
// not encrypted.
QString backupPassword(const PathIni& ini);

// The backup is encrypted and the password given does not open it (or none was given): nothing
// was read.
class BackupPasswordError : public DumpError {
public:
    using DumpError::DumpError;
};

// Whether the file is a ZIP archive, by its first bytes: backups are; those of older versions of
// the program are plain .sql dumps and are read as they are.
bool isBackupArchive(const QString& path);

// The dump a backup holds, read as it is uncompressed and decrypted (a plain .sql as it is);
// size() gives the dump's size. An archive's checksum and authentication code are checked as its
// end is read, a failure there is a read error. Raises DumpError, BackupPasswordError for the
// password.
std::unique_ptr<QIODevice> openBackup(const QString& path, const QString& password);
// Whether reading a device openBackup gave failed (a damaged archive, a wrong authentication code).
bool backupReadFailed(const QIODevice& device);

// Whether the backup holds a whole dump: read to its end, it ends with the dump tool's completion
// line. Raises BackupPasswordError when the password does not open it.
bool isCompleteBackup(const QString& path, const QString& password);

// Dumps the database straight into a ZIP archive at `file` with one entry, `entryName`, deflated
// and, with a password, encrypted with AES-256: the dump never lies on disk uncompressed. The
// archive is written beside `file` first and takes its name only once the tool ended well, the
// completion line went in and the archive, opened again and read back, holds it; otherwise
// `file` is untouched and DumpError tells why.
void dumpDatabaseToArchive(const ConnectionParams& params, const QString& file, const QString& entryName,
    const QString& password, const QString& programFolder = {}, const QString& optionFolder = {});

} // namespace zova
