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
// Tables this program adds to any office database it connects to, created where missing: `vez`
// (actions that take turns), `gravacao` (marks of COMMITs whose link dropped), and the received
// PIX with their reconciliations.
bool isAddedByProgram(const QString& table);

// Brings a database written by an older installation up to this schema (a primary key on every
// table, the log's action column, the keys schema.sql declares); does nothing but a few look-ups
// and the removal of old COMMIT marks when it already is. Raises DbError.
void upgradeSchema(Connection& conn);

} // namespace zova
