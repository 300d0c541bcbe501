#pragma once

#include "core/money.h"
#include "db/connection.h"

namespace zova {

// What one holder paid and still owes in the current booklet, the closed booklets and the
// pending booklets, with the installment counts and the holder's city, state and due day.
struct HolderFinance {
    Money paidCurrent, dueCurrent; // `boleto` "PAGO" / "PENDENTE"
    Money paidClosed; // `boleto_fechado` "PAGO"
    Money paidPending, duePending; // `boleto_atrasado` "PAGO" / "PENDENTE"
    qint64 countCurrent = 0, paidCountCurrent = 0;
    qint64 countClosed = 0;
    qint64 countPending = 0, paidCountPending = 0;
    QString cidade, uf, vencimento;

    Money totalPaid() const { return paidCurrent + paidClosed + paidPending; }
    Money totalDue() const { return dueCurrent + duePending; }
};

// One statement for every figure; a holder without installments gives zeros.
HolderFinance loadHolderFinance(Connection& conn, qint64 holderId);
// That statement, with its values.
QString holderFinanceStatement(const Connection& conn, qint64 holderId);

} // namespace zova
