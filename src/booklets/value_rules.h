#pragma once

#include "core/money.h"
#include "db/connection.h"

namespace zova {

// The installment value of a new booklet: the holder's base value as the caller loaded it, plus
// the plan's insurance, plus the plan's supplement once per dependent of kinship "EXTRA"
// (whatever that dependent's status). A plan id that matches no plan adds nothing.
Money installmentValue(Connection& conn, qint64 holderId, qint64 planId, Money base);

// `ReajustaParcela`: the base value read fresh, raised by the plan's `valor_reajuste_anual` when
// that is above zero, and stored again (also when unchanged). Returns the new base.
Money ReajustaParcela(Connection& conn, qint64 holderId);

} // namespace zova
