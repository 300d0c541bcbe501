#pragma once

#include "db/connection.h"
#include "db/result_set.h"

namespace zova {

// The rows the holder's printed documents read.

// The holder left-joined to its dependents: one row per dependent, or one with empty dependent
// columns.
ResultSet loadRegistrationSheet(Connection& db, qint64 holderId);
// The holder's history notes, oldest first: id, historico, data.
ResultSet loadHolderHistory(Connection& db, qint64 holderId);
// What an envelope prints of the holder.
ResultSet loadEnvelopeHolder(Connection& db, qint64 holderId);

} // namespace zova
