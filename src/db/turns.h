#pragma once

#include "db/connection.h"

namespace zova {

// Marks `subject` (e.g. one holder's booklet and fees, or one CPF) as written by the current
// transaction. Actions on the same subject take turns: on one server the row stays locked until
// the transaction ends; on a cluster, where row and named locks stay on their own node, the node
// that commits second is refused (a conflict) and the action runs again on what the first wrote.
void takeTurn(Connection& conn, const QString& subject);

// The turn of one holder's booklets and enrolment fee.
QString holderTurn(qint64 holderId);

// Saves giving a CPF to a row of `table` take that CPF's turn, so a duplicate check and the write
// after it see every other save of the same CPF (none for an empty CPF).
void takeCpfTurn(Connection& conn, const QString& table, const QString& cpf);

} // namespace zova
