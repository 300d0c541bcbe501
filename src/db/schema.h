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
// Brings a database written by an older installation up to this schema (and gives every table a
// primary key); does nothing (two look-ups) when it already is. Raises DbError.
void upgradeSchema(Connection& conn);

} // namespace zova
