#pragma once

#include "receipts/receipt_operations.h"

namespace zova {

class Session;

// "&ESTORNAR" for one installment: the refusal of an open one, the confirmation, the reversal
// with its cash-book entry and the log entry. True when it was reversed.
bool Estornar(Session& session, const Installment& installment);

} // namespace zova
