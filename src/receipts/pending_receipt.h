#pragma once

#include "core/money.h"
#include "db/connection.h"

#include <QDate>
#include <QString>
#include <optional>
#include <stdexcept>

namespace zova {

// One installment of a settled booklet still waiting in `boleto_atrasado`. The same number and
// booklet id can come back in a later booklet (numbering restarted at 1), so the due date is
// part of what identifies it.
struct PendingReceiptRow {
    qint64 holderId = 0;
    QString holderName;
    // When known, the row must also carry this booklet id; the history row takes the stored one.
    std::optional<qint64> idBoleto;
    int parcela = 0;
    Money valor;
    QDate vencimento;
};

// Forms of payment of the pending receipt; the first is the default.
const QStringList& pendingPaymentForms();

// Why a pending receipt wrote nothing. `step` tells which write failed, so the window can say
// which; everything of the receipt was undone either way.
class PendingReceiptError : public std::runtime_error {
public:
    enum class Step {
        NoCollector, // the holder has no collector: checked before anything is written
        Gone, // the row is no longer pending (received or deleted meanwhile)
        Update,
        CashBook,
        History,
        Removal,
    };
    PendingReceiptError(Step step, QString message)
        : std::runtime_error(message.toStdString())
        , m_step(step)
        , m_message(std::move(message))
    {
    }
    Step step() const { return m_step; }
    const QString& message() const { return m_message; }

private:
    Step m_step;
    QString m_message;
};

// Receives a pending installment in one transaction: marks the row paid, writes its cash-book
// entry ("À VISTA"), copies it into `boleto_fechado` and removes only that row from the pending
// booklets. When the row was already marked paid (an earlier, interrupted receipt), a cash-book
// entry or history row it already has is kept rather than written twice. Throws PendingReceiptError.
void receivePendingInstallment(
    Connection& conn, const PendingReceiptRow& row, const QDate& pagamento, const QString& formaPagamento);

} // namespace zova
