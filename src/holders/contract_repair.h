#pragma once

#include "db/connection.h"

#include <QString>
#include <functional>

namespace zova {

struct ContractRepairResult {
    int total = 0; // holders read
    int fixed = 0; // numbers written
    int skipped = 0; // holders without a number left without one: no contract date, or an error
};

// Why one holder could not get its number.
using ContractRepairFailure = std::function<void(qint64 id, const QString& reason)>;

// Gives every holder without a contract number (any status) the number of its contract date and
// id. A holder without contract date, or whose update fails, is reported and the run goes on.
// `progress` is called after each holder with the holders done so far and in all.
ContractRepairResult fillMissingContracts(
    Connection& conn, const std::function<void(int, int)>& progress, const ContractRepairFailure& failure);

} // namespace zova
