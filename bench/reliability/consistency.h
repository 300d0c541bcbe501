#pragma once

#include "db/connection.h"

#include <QString>
#include <vector>

namespace zova::reliability {

struct CheckOutcome {
    QString name;
    qint64 problems = 0;
};

// Runs the invariants every business action keeps (the section of bench/datagen_checks.sql that
// starts at "-- Invariants"), one result per check.
std::vector<CheckOutcome> runInvariantChecks(Connection& conn);

// The checks' statements, read from the file.
QStringList invariantStatements(const QString& checksFile);

// The witness table and the triggers that fill it: every row inserted into `caixa`, `clientes`,
// `dependentes` or `historico` whose text carries a workstation's witness ("... #E1A5") leaves
// that witness there, kept when the row is later changed or deleted, gone only with the
// transaction that wrote it.
void installWitnesses(Connection& conn);

// What the workstations were told against what the database holds.
struct JournalCheck {
    qint64 done = 0, refused = 0, failed = 0, unknown = 0, unwitnessed = 0;
    qint64 lies = 0; // "done" not held exactly once, or "refused"/"failed" that left something
    QStringList examples; // the first few lies
};
// Reads the journals that `work --journal` wrote.
JournalCheck checkJournals(Connection& conn, const QStringList& files);

} // namespace zova::reliability
