#pragma once

#include "db/connection.h"

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryFile>
#include <functional>
#include <stdexcept>

namespace zova {

// A dump or restore that did not complete; message() never holds the database password.
class DumpError : public std::runtime_error {
public:
    explicit DumpError(const QString& message)
        : std::runtime_error(message.toStdString())
        , m_message(message)
    {
    }
    const QString& message() const { return m_message; }

private:
    QString m_message;
};

// The connection settings for the MariaDB client programs, in a file only the current user can
// read, so the password never appears on a command line or in a process list. The file is
// removed when this object goes.
class ClientOptionFile {
public:
    // folder: where the file is made (the system's temporary folder when empty).
    explicit ClientOptionFile(const ConnectionParams& params, const QString& folder = {});
    QString path() const { return m_file.fileName(); }
    // The first argument of the client program.
    QString argument() const;

private:
    QTemporaryFile m_file;
};

// The connection's settings with the database it is using now (a connection opened without one
// and switched later keeps an empty name in its settings).
ConnectionParams currentParams(Connection& db);

// The dump and client programs: mariadb-dump / mariadb, or mysqldump / mysql where those are
// what is installed; beside the program first (Windows installs carry them there). Empty when
// none is found.
QString dumpProgram(const QString& programFolder = {});
QString clientProgram(const QString& programFolder = {});

// mariadb-dump's arguments after the option file: one consistent snapshot, routines and
// triggers, written to resultFile (to its standard output when empty).
QStringList dumpArguments(const QString& database, const QString& resultFile);

// Whether the last bytes of a dump end with the dump tool's completion line.
bool endsWithCompletionLine(const QByteArray& tail);
// The last bytes of a stream after `n` more bytes went by (enough for the completion line).
QByteArray keepTail(const QByteArray& tail, const char* data, qint64 n);
// Whether the file ends with the dump tool's completion line (a cut or failed dump does not).
bool isCompleteDump(const QString& path);

// Whether a client or dump program ended with success, and what it said when it did not (its
// own error text without the password, or why it did not run).
bool endedWell(const QProcess& process);
QString toolMessage(QProcess& process, const ConnectionParams& params, const QString& program);

// Raises DumpError unless the file is a complete dump of one database: one that creates or
// switches to a database of its own (a dump made with --databases) would write past the
// database it is loaded into.
// An encrypted backup is opened with `password`.
void checkRestorableDump(const QString& path, const QString& password = {});

// Dumps the database to `file`. The dump is written beside it first and takes the name only
// when the tool ended well and the completion line is there; otherwise `file` is untouched and
// DumpError tells why. optionFolder: where the private option file lives meanwhile.
void dumpDatabase(const ConnectionParams& params, const QString& file, const QString& programFolder = {},
    const QString& optionFolder = {});

// Feeds a complete dump to the client program into params.database (the client beside the
// program first: backups written by a newer mariadb-dump begin with a line only as new a client
// reads, which an older one refuses; DumpError then says so in words). progress (bytes sent,
// total) is called from the calling thread as the file goes. The file is a backup archive
// (opened with `password`) or a plain dump. Raises DumpError.
using RestoreProgress = std::function<void(qint64 done, qint64 total)>;
void restoreDatabase(const ConnectionParams& params, const QString& file,
    const RestoreProgress& progress = {}, const QString& programFolder = {}, const QString& optionFolder = {},
    const QString& password = {});

} // namespace zova
