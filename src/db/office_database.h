#pragma once

#include "db/connection.h"

#include <QStringList>
#include <stdexcept>

namespace zova {

// What a database holds as far as the office is concerned.
struct OfficeDatabaseState {
    enum class Kind {
        Ready, // every table of the office is there
        Empty, // no table at all (a table this program adds by itself does not count)
        Missing, // no such database, while the server accepts the user
        Incomplete, // tables, but not the office's whole set: someone's data, never touched
    };
    Kind kind = Kind::Ready;
    // For Incomplete: the office's tables it lacks, in schema order.
    QStringList missingTables;
    // For Incomplete: whether any of the office's tables is there at all.
    bool holdsOfficeTables = false;
};

// The business parameters a new office starts with.
inline constexpr int kNewOfficeInativarDias = 90;
inline constexpr int kNewOfficeCarenciaDias = 90;

// The tables an office database holds (schema order, lower case), without the ones the program
// adds by itself to an older database when it connects.
QStringList officeTableNames();
// Those the program adds by itself (schema order, lower case).
QStringList addedTableNames();

// Looks at the connection's current database.
OfficeDatabaseState inspectOfficeDatabase(Connection& conn);

// Opens the connection and looks at the database. When the database does not exist but the
// server accepts the user, the connection stays open without a database and the kind is Missing.
// Other failures raise DbError.
OfficeDatabaseState openOfficeDatabase(Connection& conn, const ConnectionParams& params);

// Creation failed; nothing it made is left behind (or the text says what is).
class OfficeSetupError : public std::runtime_error {
public:
    explicit OfficeSetupError(const QString& message)
        : std::runtime_error(message.toStdString())
        , m_message(message)
    {
    }
    const QString& message() const { return m_message; }

private:
    QString m_message;
};

struct OfficeCreation {
    bool databaseCreated = false;
    QStringList tables; // the tables created
};

// Creates the office on a connection `openOfficeDatabase` found Empty or Missing: the database
// when missing, every table, and the single `parametros` row. Afterwards the connection is open
// on the new database. Refuses (OfficeSetupError, nothing changed) when the database is no longer
// empty. A failure part-way removes what was made: the database when it made it, else its tables.
OfficeCreation createOfficeDatabase(Connection& conn, const ConnectionParams& params);

} // namespace zova
