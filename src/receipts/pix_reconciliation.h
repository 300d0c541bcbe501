#pragma once

#include "core/money.h"
#include "db/connection.h"
#include "net/pix_api.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

namespace zova {

// What a PIX received from the bank stands for in the office, found by its txid, which is the
// barcode printed on the stub it paid ("ADESAO" + holder and fee for an enrolment fee).
struct PixMatch {
    enum class Source { None, Booklet, Pending, EnrolmentFee };
    // What receiving it does. Only Receive is received; every other row stays for the operator.
    enum class Action {
        Receive, // open, same value: received as at the counter
        AlreadyPaid, // the installment (or fee) is already paid
        Reconciled, // this very PIX was received before
        ValueDiffers, // the PIX is not worth what the installment is
        InactiveHolder, // the counter does not receive for an inactive holder
        NoMatch, // no stub of this office carries the txid
        Received, // received by this reconciliation
        Failed, // receiving it was refused or failed; `note` says why
    };

    PixPayment payment;
    Source source = Source::None;
    Action action = Action::NoMatch;
    qint64 holderId = 0;
    QString titular;
    int parcela = 0; // 0 for an enrolment fee
    QDate vencimento;
    Money valor; // the installment's (fee's) value
    std::optional<qint64> idBoleto; // pending rows
    QString note; // why it is not received, in the operator's words

    bool receivable() const { return action == Action::Receive; }
};

// "RECEBER", "JÁ PAGA", ... as the grid and the report show an action.
QString pixActionText(PixMatch::Action action);

// The date a PIX counts as received in the office: its time on this workstation's clock zone.
QDate pixPaymentDate(const PixPayment& payment);

// Finds what each payment stands for, reading in bulk (a few statements per thousand payments).
// The same installment paid by two PIX of the list: the first is received, the other stays.
std::vector<PixMatch> matchPixPayments(Connection& conn, const std::vector<PixPayment>& payments);

// Where the next reconciliation starts by default: the end of the last one; nothing before the
// first.
std::optional<QDateTime> lastPixReconciliationEnd(Connection& conn);

struct PixReconciliation {
    QString operador;
    QDateTime inicio;
    QDateTime fim;
    QDateTime at; // when it ran (the session clock)
};

// Stores the reconciliation (its period and operator) and gives its number.
qint64 startPixReconciliation(Connection& conn, const PixReconciliation& r);
// Stores what came of it.
void finishPixReconciliation(Connection& conn, qint64 id, int payments, int received, Money total);

// Receives one matched PIX through the counter's operations ("PIX", the payment's date), storing
// its end-to-end id in the same transaction: a PIX received before, by any workstation, leaves
// match.action Reconciled and writes nothing. Sets match.action to Received, or to Reconciled,
// ValueDiffers, AlreadyPaid or Failed with match.note, and returns whether it was received.
// `claimed` runs inside the transaction once the id is held (tests stop a workstation there).
bool receivePix(
    Connection& conn, PixMatch& match, qint64 reconciliation, const std::function<void()>& claimed = {});

// The rows the grid and the conference report show, one per PIX: data, hora (the workstation's
// time), pagador, valor_pix, end_to_end_id, titular, parcela, vencimento, valor_parcela, situacao,
// motivo, and acao (the action's number).
ResultSet pixMatchRows(const std::vector<PixMatch>& matches);

// Counts and amounts of a reconciliation's rows, for its log entry and its report.
struct PixTotals {
    int payments = 0;
    int received = 0;
    Money receivedAmount;
    int notReceived = 0;
    Money notReceivedAmount;
    std::vector<std::pair<PixMatch::Action, int>> byAction; // in the order of the actions
};
PixTotals pixTotals(const std::vector<PixMatch>& matches);

// "CONCILIOU PIX DE dd/mm/yyyy hh:mm A dd/mm/yyyy hh:mm - n PAGAMENTOS, n RECEBIDOS (R$ ...), ..."
QString pixReconciliationLogText(const PixReconciliation& r, const PixTotals& t);

} // namespace zova
