/*
 * Corrections to a holder's rows in `boleto` and, when renumbering, the matching `caixa` rows.
 * Each writing function opens a Transaction, locks the rows it will touch with "for update",
 * decides from what it read, writes, and commits only at the end, so an early return leaves
 * nothing committed. Value changes check the status under that lock before updating. Renumbering
 * reads every installment in order, turns them into from/to pairs and rewrites both tables through
 * renumberRows. A database error from either table is rethrown as a RenumberError that names that
 * table.
 */
#include "booklets/installment_maintenance.h"

#include "db/transaction.h"

#include <vector>

using namespace Qt::StringLiterals;

namespace zova {

ChangeValueOutcome changeInstallmentValue(Connection& conn, qint64 holderId, qint64 parcela, Money value)
{
    // The lock makes a receipt at another workstation wait between this status read and the
    // update, so a row cannot turn "PAGO" unnoticed.
    Transaction tx(conn);
    const ResultSet rows = conn.query(u"select status_parcela_boleto from boleto where id_cliente = ? and "
                                      "parcela_boleto = ? for update"_s,
        { holderId, parcela });
    // No row with this number: returns Gone without writing or committing.
    if (rows.isEmpty())
        return ChangeValueOutcome::Gone;
    bool unpaid = false;
    // Several rows can share a number; one row that is not "PAGO" after trimming and upper-casing
    // is enough. With "pago " and "PENDENTE", unpaid is true.
    for (int r = 0; r < rows.rowCount(); ++r)
        unpaid = unpaid || rows.text(r, 0).trimmed().toUpper() != u"PAGO"_s;
    if (!unpaid)
        return ChangeValueOutcome::AlreadyPaid;
    // A paid row sharing the number (data of older versions) keeps its value.
    conn.exec(u"update boleto set valor_parcela_boleto = ? where id_cliente = ? and parcela_boleto = ? "
              "and coalesce(status_parcela_boleto, '') <> 'PAGO'"_s,
        { value, holderId, parcela });
    tx.commit();
    return ChangeValueOutcome::Changed;
}

quint64 changeUnpaidInstallmentValues(Connection& conn, qint64 holderId, Money value)
{
    // Counted rather than taken from the update: the server does not count a row that already
    // had the value.
    const QString unpaid = u"id_cliente = ? and status_parcela_boleto <> 'PAGO'"_s;
    Transaction tx(conn);
    // The count and the update use the same condition, so the count names exactly the rows
    // updated. In SQL a NULL status fails `<> 'PAGO'`, so such rows are neither counted nor
    // changed.
    const int n
        = conn.query(QString(u"select parcela_boleto from boleto where "_s + unpaid + u" for update"_s),
                  { holderId })
              .rowCount();
    // Nothing unpaid: returns 0 without running the update.
    if (n == 0)
        return 0;
    conn.exec(QString(u"update boleto set valor_parcela_boleto = ? where "_s + unpaid), { value, holderId });
    tx.commit();
    return static_cast<quint64>(n);
}

// Trims trailing zeros, then a bare point, then switches to a comma. Given "37.50", this yields
// "37.5" and then "37,5". Given "40.00", it yields "40." and then "40".
QString logAmountText(Money value)
{
    QString text = value.toSql();
    while (text.endsWith(u'0'))
        text.chop(1);
    if (text.endsWith(u'.'))
        text.chop(1);
    return text.replace(u'.', u',');
}

namespace {

// One installment's move: old number `from`, new number `to`, and the due date that tells apart
// rows sharing the old number.
struct Renumbering {
    qint64 from = 0;
    qint64 to = 0;
    QDate due;
};

// One statement per table: every row is matched against its old number, so no renumbered row
// is picked up again by a later pair whatever the order of the ranges.
void renumberRows(Connection& conn, const std::vector<Renumbering>& moves, qint64 holderId,
    const QString& table, const QString& number, const QString& due, const QString& holder)
{
    QString cases;
    QString olds;
    std::vector<SqlValue> values;
    for (const Renumbering& m : moves) {
        // `<=>` is null-safe equality, so a row whose due date is NULL still matches its pair.
        cases += u" when "_s + number + u" = ? and "_s + due + u" <=> ? then ?"_s;
        values.insert(values.end(), { m.from, m.due, m.to });
    }
    // Values are bound in text order: the case triples, then the old numbers for the IN list, then
    // the holder. With moves 5→1 and 6→2 they are 5, d5, 1, 6, d6, 2, 5, 6, holder.
    for (const Renumbering& m : moves) {
        olds += olds.isEmpty() ? u"?"_s : u", ?"_s;
        values.emplace_back(m.from);
    }
    values.emplace_back(holderId);
    // Through the else branch, a row whose number is in the list but whose due date matches no
    // pair keeps its number.
    const QString sql = u"update "_s + table + u" set "_s + number + u" = case"_s + cases + u" else "_s
        + number + u" end where "_s + number + u" in ("_s + olds + u") and "_s + holder + u" = ?"_s;
    conn.exec(sql, values);
}

} // namespace

int renumberInstallments(Connection& conn, qint64 holderId, qint64 first)
{
    Transaction tx(conn);
    std::vector<Renumbering> moves;
    try {
        // Sorted by number, then due date, so the r-th row gets first + r and the old order is
        // kept. With first = 1, old numbers 13, 14, 15 become 1, 2, 3.
        const ResultSet rows = conn.query(u"select parcela_boleto, vencimento_parcela_boleto from boleto "
                                          "where id_cliente = ? order by parcela_boleto, "
                                          "vencimento_parcela_boleto for update"_s,
            { holderId });
        for (int r = 0; r < rows.rowCount(); ++r)
            moves.push_back({ rows.integer(r, 0), first + r, rows.date(r, 1) });
        // An empty booklet returns 0 and leaves the cash book alone.
        if (moves.empty())
            return 0;
        renumberRows(conn, moves, holderId, u"boleto"_s, u"parcela_boleto"_s, u"vencimento_parcela_boleto"_s,
            u"id_cliente"_s);
    } catch (const DbError& e) {
        throw RenumberError(RenumberError::Step::Booklet, e);
    }
    // `caixa` is matched with the pairs taken from `boleto`, in a separate try so that a failure
    // here reports the CashBook step. The commit comes only after both tables are done.
    try {
        renumberRows(conn, moves, holderId, u"caixa"_s, u"parcela"_s, u"vencimento"_s, u"cod_titular"_s);
        tx.commit();
    } catch (const DbError& e) {
        throw RenumberError(RenumberError::Step::CashBook, e);
    }
    return static_cast<int>(moves.size());
}

bool isBookletDelivered(Connection& conn, qint64 holderId)
{
    // Delivered when `carne_entregue` has any row for the holder.
    return !conn.query(u"select id_cliente from carne_entregue where id_cliente = ?"_s, { holderId })
                .isEmpty();
}

} // namespace zova
