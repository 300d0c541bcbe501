#pragma once

#include "core/money.h"
#include "db/connection.h"

#include <QDate>
#include <QString>
#include <stdexcept>

namespace zova {

// The holder's enrolment fees for the main window's grid: vendedor, valor, data.
ResultSet loadEnrolmentFees(Connection& conn, qint64 holderId);

// The seller that signed the holder up (`clientes.vendedor`), blanks trimmed.
QString holderSeller(Connection& conn, qint64 holderId);

// Why a fee wrote nothing; everything of it was undone.
class EnrolmentFeeError : public std::runtime_error {
public:
    enum class Step {
        Exists, // the holder got a fee meanwhile (another window or workstation)
        Fee, // the `adesao` row
        CashBook, // its cash-book entry
    };
    EnrolmentFeeError(Step step, QString message)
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

struct EnrolmentFee {
    qint64 holderId = 0;
    QString holderName;
    QString seller;
    Money valor;
    QDate data;
};

// Stores the fee and its cash-book entry (installment 0, the seller as collector, the fee date
// as due and payment date, "DINHEIRO") in one transaction; returns the fee's id. A holder keeps
// one fee: when one is already stored nothing is written. Throws EnrolmentFeeError.
qint64 GravaAdesao(Connection& conn, const EnrolmentFee& fee);

// Deletes every fee of the holder and every fee entry (installment 0) of the holder in the cash
// book, whatever its date, together. Throws DbError, with nothing deleted.
void ExcluiAdesao(Connection& conn, qint64 holderId);

} // namespace zova
