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

} // namespace zova::reliability
