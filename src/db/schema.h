#pragma once

#include <QStringList>

namespace zova {

class Connection;

// The text of schema.sql.
const char* schemaSql();
// Its statements, one per entry, comments removed.
QStringList schemaStatements();
// Creates every table in the connection's current database.
void applySchema(Connection& conn);
// Brings a database written by an older installation up to this schema (a primary key on every
// table, the log's action column, the keys schema.sql declares); does nothing but four look-ups
// and the removal of old COMMIT marks when it already is. Raises DbError.
void upgradeSchema(Connection& conn);

} // namespace zova
