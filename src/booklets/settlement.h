#pragma once

#include "core/money.h"
#include "db/connection.h"

#include <QString>
#include <stdexcept>

namespace zova {

// The steps of a settlement, in the order they run; each has its own failure message.
enum class SettlementStep {
    Pending, // unpaid installments to the pending booklets
    Counters, // ultimaparcela, ultimovencimento, carne
    Readjust, // ReajustaParcela
    Closed, // paid installments to the closed booklets
    Delete, // the current booklet emptied
};

// A settlement stopped by the database; nothing of it was kept.
class SettlementError : public std::runtime_error {
public:
    SettlementError(SettlementStep step, QString dbMessage)
        : std::runtime_error(dbMessage.toStdString())
        , m_step(step)
        , m_message(std::move(dbMessage))
    {
    }
    SettlementStep step() const { return m_step; }
    const QString& dbMessage() const { return m_message; }
    // The "Erro" box text of the step that failed.
    QString text() const;

private:
    SettlementStep m_step;
    QString m_message;
};

struct SettlementResult {
    bool settled = false; // false: the booklet was already empty, nothing written
    int pending = 0; // installments copied to the pending booklets
    int closed = 0; // installments copied to the closed booklets
    qint64 lastNumber = 0; // ultimaparcela written
    QString lastMonth; // ultimovencimento written ("12")
    qint64 carne = 0; // booklet number written
    Money base; // base value after the readjustment
};

// Settles the holder's current booklet in one transaction: unpaid installments to
// `boleto_atrasado`, the counters advanced, the base value readjusted, paid installments to
// `boleto_fechado`, the booklet emptied. A failure at any step leaves everything as it was
// (SettlementError); an empty booklet settles nothing, so a repeated settlement never copies or
// counts twice.
SettlementResult settleBooklet(Connection& conn, qint64 holderId);

// "EXCL&UIR": removes the unpaid installments of the current booklet; paid ones stay.
quint64 deleteUnpaidInstallments(Connection& conn, qint64 holderId);

} // namespace zova
