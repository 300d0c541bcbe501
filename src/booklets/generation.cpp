/*
 * Generates a holder's booklet. It computes one due date per month starting from a first month,
 * takes the installment value from the value rules, and numbers installments from 1 or on from the
 * holder's last settled one, inserting every row in one statement. generateBooklet runs
 * generateOnce through retryOnConflict. Each attempt is one transaction that locks the holder's
 * row and takes the holder's turn before checking for open installments, so the check and the
 * insert happen under both locks.
 */
#include "booklets/generation.h"

#include "booklets/value_rules.h"
#include "core/barcode.h"
#include "db/retry.h"
#include "db/transaction.h"
#include "db/turns.h"

using namespace Qt::StringLiterals;

namespace zova {

QString DueDate::text() const
{
    // Day and month get no zero padding.
    return QString::number(day) + u'/' + QString::number(month) + u'/' + QString::number(year);
}

std::vector<DueDate> bookletDueDates(int dueDay, int firstMonth, int firstYear, int count)
{
    std::vector<DueDate> dates;
    int month = firstMonth;
    int year = firstYear;
    for (int k = 1; k <= count; ++k) {
        // The first installment uses firstMonth, and December rolls over into January of the next
        // year: firstMonth 11 with count 3 gives months 11, 12 and 1.
        if (k > 1 && ++month == 13) {
            month = 1;
            ++year;
        }
        // Days 29 and 30 become 28 in February. Any other day, 31 included, is kept as is, and
        // generateOnce checks each resulting date with isValid.
        const int day = month == 2 && (dueDay == 29 || dueDay == 30) ? 28 : dueDay;
        dates.push_back({ day, month, year });
    }
    return dates;
}

std::vector<DueDate> plannedDueDates(Connection& conn, const GenerationRequest& request)
{
    const ResultSet holder
        = conn.query(u"select vencimento from clientes where id = ?"_s, { request.holderId });
    // A missing holder gives due day 0.
    const int dueDay = holder.isEmpty() ? 0 : holder.text(0, 0).trimmed().toInt();
    return bookletDueDates(dueDay, request.firstMonth, request.firstYear, request.count);
}

qint64 currentInstallmentCount(Connection& conn, qint64 holderId)
{
    return conn.query(u"select count(id_boleto) as cont from boleto where id_cliente = ?"_s, { holderId })
        .integer(0, 0);
}

namespace {

GeneratedBooklet generateOnce(Connection& conn, const GenerationRequest& request)
{
    Transaction tx(conn);
    // The holder's row stays locked until the end, so two workstations never generate (or
    // settle) the same holder's booklet at once; the turn does the same across a cluster's nodes.
    const ResultSet holder
        = conn.query(u"select vencimento, ultimaparcela, seguro from clientes where id = ? for update"_s,
            { request.holderId });
    takeTurn(conn, holderTurn(request.holderId));
    // Any installment still on record stops generation before anything is inserted or committed.
    if (currentInstallmentCount(conn, request.holderId) > 0)
        throw OpenInstallments();
    const int dueDay = holder.isEmpty() ? 0 : holder.text(0, u"vencimento").trimmed().toInt();
    const std::vector<DueDate> dues
        = bookletDueDates(dueDay, request.firstMonth, request.firstYear, request.count);
    // Every date is checked before the insert, so one bad month stops the whole booklet.
    for (const DueDate& due : dues) {
        if (!due.isValid())
            throw InvalidDueDate(due);
    }

    GeneratedBooklet booklet;
    booklet.count = request.count;
    const qint64 planId = holder.isEmpty() ? 0 : holder.integer(0, u"seguro");
    booklet.value = installmentValue(conn, request.holderId, planId, request.base);
    const bool neverSettled = holder.isEmpty() || holder.isNull(0, u"ultimaparcela");
    // ultimaparcela 12 makes the new booklet start at 13. Restarting, or a holder never settled
    // (null or missing row), starts at 1.
    booklet.firstNumber
        = request.restartNumbering || neverSettled ? 1 : holder.integer(0, u"ultimaparcela") + 1;

    QString sql = u"insert into boleto values "_s;
    qint64 number = booklet.firstNumber;
    for (int k = 1; k <= request.count; ++k, ++number) {
        if (k > 1)
            sql += u',';
        // The first column is the position k from 1 to count, while the third is the continuing
        // number that the barcode is built from.
        sql += conn.compose(u"(?, ?, ?, ?, ?, 'PENDENTE', NULL, ?, NULL)"_s,
            { k, request.holderId, number, booklet.value, dues[static_cast<size_t>(k - 1)].date(),
                installmentBarcode(request.holderId, number) });
    }
    // With count 0 no rows are inserted, but the transaction still commits and the booklet is
    // returned empty.
    if (request.count > 0)
        conn.exec(sql);
    tx.commit();
    return booklet;
}

} // namespace

GeneratedBooklet generateBooklet(Connection& conn, const GenerationRequest& request)
{
    // On a conflict the whole attempt runs again, with a new transaction, lock, turn and checks
    // each time.
    return retryOnConflict(conn, [&] { return generateOnce(conn, request); });
}

} // namespace zova
