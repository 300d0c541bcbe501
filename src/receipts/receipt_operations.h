#pragma once

#include "core/money.h"
#include "db/connection.h"

#include <QDate>
#include <QString>
#include <optional>

namespace zova {

// One installment of a holder's current booklet, as stored.
struct Installment {
    qint64 holderId = 0;
    QString titular;
    int parcela = 0;
    Money valor;
    QDate vencimento;
    QString status;
    QDate pagamento;
    bool isPaid() const { return status.compare(u"PAGO", Qt::CaseInsensitive) == 0; }
};

// Nothing when the holder's current booklet has no installment with that number.
std::optional<Installment> loadInstallment(Connection& conn, qint64 holderId, int parcela);

// Whether installment n − 1 of the current booklet is still open (never asked for the first one,
// nor for the first of a later booklet: its predecessor went to the history).
bool previousInstallmentOpen(Connection& conn, qint64 holderId, int parcela);

// The highest installment number of the holder's current booklet; 0 without installments.
int lastInstallmentNumber(Connection& conn, qint64 holderId);

// What receiving `amount` for an installment of `valor` does to the next one (Recalcula).
struct CarryOver {
    enum class Outcome {
        None, // amount equals value
        NoLater, // a difference but no later installment: the receipt is refused
        NextPaid, // a difference, but the next installment is paid: the difference is dropped
        Carry, // the next installment takes the difference
        // The amount exceeds the installment by as much as the next one is worth or more: the
        // next would be left at zero or below, so the receipt is refused.
        NextNotPositive,
    };
    Outcome outcome = Outcome::None;
    int nextParcela = 0;
    Money nextValue; // the next installment's new value (Carry), or what it would be (NextNotPositive)

    // A receipt with this outcome is refused: nothing is written.
    bool refused() const { return outcome == Outcome::NoLater || outcome == Outcome::NextNotPositive; }

    // The most that can be received for this installment before the next one reaches zero
    // (NextNotPositive), given the amount that was offered.
    Money largestAmount(Money offered) const { return nextValue + offered - Money::fromCents(1); }
};

// Reads the next installment (number p + 1, whatever the grid shows) from the database.
CarryOver Recalcula(Connection& conn, qint64 holderId, int parcela, Money valor, Money amount);

struct Receipt {
    qint64 holderId = 0;
    QString titular;
    int parcela = 0;
    Money amount;
    QDate pagamento;
    QString formaPagamento = QStringLiteral("DINHEIRO");
};

// Why a receipt was not written, with the text the operator is shown ("Erro" box).
class ReceiptRefused : public std::runtime_error {
public:
    explicit ReceiptRefused(QString text)
        : std::runtime_error(text.toStdString())
        , m_text(std::move(text))
    {
    }
    const QString& text() const { return m_text; }

private:
    QString m_text;
};

// "Ocorreu um erro ao fazer o recebimento da parcela selecionada. Procedimento cancelado. ..."
QString receiptErrorText(const QString& dbMessage);
QString reversalErrorText(const QString& message);

// Receives one installment: the collector is checked first, then the carry-over, the
// installment and its cash-book entry are written in one transaction — all or nothing. A
// refused carry (NoLater, NextNotPositive) writes nothing and returns that outcome. Throws ReceiptRefused
// with the text to show (no collector, installment gone or already paid, database error).
CarryOver receiveInstallment(Connection& conn, const Receipt& receipt);

// Reverses a paid installment: its cash-book entry (same due date) goes and it is "PENDENTE"
// again, in one transaction. The amount received and any carried difference stay.
// Throws ReceiptRefused with the reversal's error text.
void reverseInstallment(Connection& conn, qint64 holderId, int parcela);

} // namespace zova
