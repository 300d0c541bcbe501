/*
 * Reads a holder's enrolment fee and seller, and writes or deletes the fee together with its
 * cash-book entry. GravaAdesao runs writeFeeOnce under retryOnConflict. writeFeeOnce takes the
 * holder's turn, checks for an existing fee, inserts the fee and then books it through GravaCaixa,
 * all in one transaction. ExcluiAdesao deletes the fee rows and the holder's installment-0 cash
 * entries under the same turn and in one transaction.
 */
#include "receipts/enrolment_fee.h"

#include "db/numbers.h"
#include "db/retry.h"
#include "db/transaction.h"
#include "db/turns.h"
#include "receipts/cash_book.h"

using namespace Qt::StringLiterals;

namespace zova {

ResultSet loadEnrolmentFees(Connection& conn, qint64 holderId)
{
    return conn.query(
        u"select vendedor, valor, data from adesao where id_cliente = ? order by id"_s, { holderId });
}

QString holderSeller(Connection& conn, qint64 holderId)
{
    const ResultSet rs = conn.query(u"select vendedor from clientes where id = ?"_s, { holderId });
    // A holder row that does not exist gives an empty seller, which the window refuses like a
    // blank one.
    return rs.isEmpty() ? QString() : rs.text(0, 0).trimmed();
}

namespace {

qint64 writeFeeOnce(Connection& conn, const EnrolmentFee& fee)
{
    Transaction tx(conn);
    qint64 id = 0;
    try {
        // Two saves for the same holder take turns (on a cluster too), so they cannot both pass
        // the check below.
        takeTurn(conn, holderTurn(fee.holderId));
        id = insertWithNextNumber(conn, { u"adesao"_s, u"id"_s }, [&](qint64 number) {
            if (!conn.query(u"select id from adesao where id_cliente = ? limit 1"_s, { fee.holderId })
                     .isEmpty())
                throw EnrolmentFeeError(EnrolmentFeeError::Step::Exists, {});
            conn.exec(u"insert into adesao values(?, ?, ?, ?, ?)"_s,
                { number, fee.holderId, fee.seller, fee.valor, fee.data });
        });
    } catch (const DbError& e) {
        if (isConflict(e))
            throw; // the whole fee is written again
        throw EnrolmentFeeError(EnrolmentFeeError::Step::Fee, e.message());
    }
    try {
        // Runs only after the fee row is written, so a failure here leaves the transaction
        // uncommitted and neither row is kept.
        GravaCaixa(conn,
            { fee.holderId, fee.holderName, 0, fee.seller, fee.valor, fee.data, fee.data,
                kMoedaAdesao.toString() });
        tx.commit();
    } catch (const DbError& e) {
        if (isConflict(e))
            throw;
        throw EnrolmentFeeError(EnrolmentFeeError::Step::CashBook, e.message());
    }
    return id;
}

} // namespace

qint64 GravaAdesao(Connection& conn, const EnrolmentFee& fee)
{
    try {
        return retryOnConflict(conn, [&] { return writeFeeOnce(conn, fee); });
    } catch (const DbError& e) {
        // Reached by a DbError that retryOnConflict passes on; it is reported as a failure of the
        // fee row.
        throw EnrolmentFeeError(EnrolmentFeeError::Step::Fee, e.message());
    }
}

void ExcluiAdesao(Connection& conn, qint64 holderId)
{
    // Both deletes share one transaction and the holder's turn, so a conflict reruns them
    // together.
    retryOnConflict(conn, [&] {
        Transaction tx(conn);
        takeTurn(conn, holderTurn(holderId));
        conn.exec(u"delete from adesao where id_cliente = ?"_s, { holderId });
        excluiCaixaAdesao(conn, holderId);
        tx.commit();
    });
}

} // namespace zova
