#pragma once

#include "db/result_set.h"
#include "net/ftp_listing.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <stdexcept>

namespace zova {

class Connection;

// A backup's size as the list shows it: a six-digit size reads as its first three digits, a
// comma and the next two ("123,45 KB"); any other size in kilobytes with two decimals
// ("2,00 KB", "1.205,63 KB").
QString backupSizeText(qint64 bytes);

// Refilling the `backups` table failed; whileDeleting tells which step.
class BackupsTableError : public std::runtime_error {
public:
    BackupsTableError(bool whileDeleting, const QString& message)
        : std::runtime_error(message.toStdString())
        , m_deleting(whileDeleting)
        , m_message(message)
    {
    }
    bool whileDeleting() const { return m_deleting; }
    const QString& message() const { return m_message; }

private:
    bool m_deleting;
    QString m_message;
};

// Whether a name from the FTP listing may become a local file's name: a plain name, without
// folders ("/", "\\"), "..", a drive or stream (":") or control characters.
bool isPlainFileName(const QString& name);

// Replaces the `backups` table with the files of a listing (folders and names that are not
// plain left out), in one transaction.
void refillBackups(Connection& db, const QList<FtpEntry>& entries);
// The table, newest first.
ResultSet loadBackups(Connection& db);

// "17/05/2024 09:30" from a backup's name (DATABASE-ddmmyy-hhmm.zip, or .sql for those made
// before backups were compressed); empty when the name does not follow that form.
QString backupDateText(const QString& fileName);

} // namespace zova
