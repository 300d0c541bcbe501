#pragma once

#include "core/money.h"
#include "db/connection.h"

#include <QString>

namespace zova {

// Corrections to a holder's current booklet made outside generation, receipt and settlement.

enum class ChangeValueOutcome {
    Changed,
    AlreadyPaid,
    Gone, // no such installment in the current booklet any more (settled or deleted meanwhile)
};

// New value of installment `parcela`. The status is read again here: an installment received at
// another workstation after the grid was loaded is refused as well.
ChangeValueOutcome changeInstallmentValue(Connection& conn, qint64 holderId, qint64 parcela, Money value);

// "TODAS": the new value for every installment of the booklet that is not paid. Returns how many
// carry it now (those that had it already included); 0 when the booklet has no unpaid installment
// left (settled, deleted or received meanwhile).
quint64 changeUnpaidInstallmentValues(Connection& conn, qint64 holderId, Money value);

// Amount as the activity log writes it: decimal comma, no trailing zeros ("37,5", "40").
QString logAmountText(Money value);

// Which statement of a renumbering failed; nothing of it stays.
class RenumberError : public DbError {
public:
    enum class Step { Booklet, CashBook };
    RenumberError(Step step, const DbError& cause)
        : DbError(cause)
        , m_step(step)
    {
    }
    Step step() const { return m_step; }

private:
    Step m_step;
};

// New numbers `first`, `first` + 1 ... for the booklet's installments in ascending order, and the
// same numbers for their cash-book entries (holder, old number and due date), in one transaction.
// Every installment gets its own number whatever the overlap of the old and new ranges; the
// stored barcodes stay as printed. Entries of earlier booklets are left alone. Returns how many
// installments were renumbered.
int renumberInstallments(Connection& conn, qint64 holderId, qint64 first);

// Whether the holder's booklet was handed over.
bool isBookletDelivered(Connection& conn, qint64 holderId);

} // namespace zova
