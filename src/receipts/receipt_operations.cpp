/*
 * Reads and writes a holder's booklet installments in the boleto table and carries out receipts
 * and reversals. The read helpers serve two purposes: the windows' checks before a receipt, and
 * the receipt itself. A receipt or a reversal runs its whole body in one transaction inside
 * retryOnConflict, so a write conflict restarts everything. Any other failure becomes
 * ReceiptRefused, carrying the text the operator sees. Inside a receipt the installment row is
 * locked first, then the next one, before the difference is decided.
 */
#include "receipts/receipt_operations.h"

#include "db/retry.h"
#include "db/transaction.h"
#include "receipts/cash_book.h"

using namespace Qt::StringLiterals;

namespace zova {

namespace {
const QString kPago = u"PAGO"_s;

// Values are picked by column name, not position, so this works on any query that selects these
// seven columns under these names.
Installment installmentAt(const ResultSet& rs, int row)
{
    Installment i;
    i.holderId = rs.integer(row, u"id");
    i.titular = rs.text(row, u"titular");
    i.parcela = static_cast<int>(rs.integer(row, u"parcela_boleto"));
    i.valor = rs.money(row, u"valor_parcela_boleto");
    i.vencimento = rs.date(row, u"vencimento_parcela_boleto");
    i.status = rs.text(row, u"status_parcela_boleto");
    i.pagamento = rs.date(row, u"pgto_parcela_boleto");
    return i;
}
} // namespace

std::optional<Installment> loadInstallment(Connection& conn, qint64 holderId, int parcela)
{
    const ResultSet rs = conn.query(
        u"select clientes.id, clientes.titular, boleto.parcela_boleto, boleto.valor_parcela_boleto, "
        u"boleto.vencimento_parcela_boleto, boleto.status_parcela_boleto, boleto.pgto_parcela_boleto "
        u"from clientes, boleto where boleto.id_cliente = clientes.id and clientes.id = ? "
        u"and boleto.parcela_boleto = ?"_s,
        { holderId, parcela });
    // No matching row, whether the holder or the installment number is absent, yields nullopt.
    if (rs.isEmpty())
        return std::nullopt;
    return installmentAt(rs, 0);
}

bool previousInstallmentOpen(Connection& conn, qint64 holderId, int parcela)
{
    // The first installment has no predecessor; numbers below 1 are treated the same way and run
    // no query.
    if (parcela <= 1)
        return false;
    // A null status counts as open too: for such a row '<> ?' alone would evaluate to null and
    // drop it.
    return !conn.query(u"select parcela_boleto from boleto where id_cliente = ? and parcela_boleto = ? "
                       u"and (status_parcela_boleto <> ? or status_parcela_boleto is null) limit 1"_s,
                    { holderId, parcela - 1, kPago })
                .isEmpty();
}

int lastInstallmentNumber(Connection& conn, qint64 holderId)
{
    const ResultSet rs
        = conn.query(u"select max(parcela_boleto) from boleto where id_cliente = ?"_s, { holderId });
    // max() over no rows returns one row holding NULL rather than an empty set, so both cases read
    // as 0.
    return rs.isEmpty() || rs.isNull(0, 0) ? 0 : static_cast<int>(rs.integer(0, 0));
}

CarryOver Recalcula(Connection& conn, qint64 holderId, int parcela, Money valor, Money amount)
{
    CarryOver c;
    // Both sides are rounded to cents first. Example: valor 100.00 and amount 80.00 give 20.00,
    // which is added to the next installment; an amount of 120.00 gives −20.00, which lowers it.
    const Money difference = valor.roundedToCents() - amount.roundedToCents();
    // Equal amounts leave the outcome at None and nextParcela at 0, and the next installment is
    // never read.
    if (difference.isZero())
        return c;
    c.nextParcela = parcela + 1;
    const std::optional<Installment> next = loadInstallment(conn, holderId, c.nextParcela);
    if (!next) {
        c.outcome = CarryOver::Outcome::NoLater;
        return c;
    }
    if (next->isPaid()) {
        c.outcome = CarryOver::Outcome::NextPaid;
        return c;
    }
    // Example: next worth 100.00 and difference −150.00 (250.00 received on 100.00) give −50.00,
    // hence NextNotPositive; largestAmount(250.00) then reports 199.99, which would leave the next
    // at 0.01.
    c.nextValue = next->valor + difference;
    c.outcome = c.nextValue > Money() ? CarryOver::Outcome::Carry : CarryOver::Outcome::NextNotPositive;
    return c;
}

QString receiptErrorText(const QString& dbMessage)
{
    return u"Ocorreu um erro ao fazer o recebimento da parcela selecionada. Procedimento cancelado. Erro: "_s
        + dbMessage + u".\r\r"_s;
}

QString reversalErrorText(const QString& message)
{
    return u"Ocorreu um erro ao fazer o estorno da parcela selecionada. Procedimento cancelado. Erro: "_s
        + message + u".\r\r"_s;
}

namespace {

CarryOver receiveOnce(Connection& conn, const Receipt& r, const QString& cobrador)
{
    // The writes are kept only by the commit at the end; every throw and the refused-carry return
    // leave before it.
    Transaction tx(conn);
    // Read again under the transaction: another workstation may have received it meanwhile.
    const ResultSet row = conn.query(u"select valor_parcela_boleto, vencimento_parcela_boleto, "
                                     u"status_parcela_boleto from boleto where id_cliente = ? and "
                                     u"parcela_boleto = ? for update"_s,
        { r.holderId, r.parcela });
    if (row.isEmpty())
        throw ReceiptRefused(receiptErrorText(u"parcela não encontrada"_s));
    // Column 2 is status_parcela_boleto from the select above; the case-insensitive test matches
    // Installment::isPaid.
    if (row.text(0, 2).compare(kPago, Qt::CaseInsensitive) == 0)
        throw ReceiptRefused(u"Não é possível receber parcela já paga."_s);
    const Money valor = row.money(0, 0);
    const QDate vencimento = row.date(0, 1);
    // The next installment may be being received elsewhere: wait for it, so the carry is
    // decided on what it ends up as and never changes a paid installment's value.
    conn.query(u"select parcela_boleto from boleto where id_cliente = ? and parcela_boleto = ? for update"_s,
        { r.holderId, r.parcela + 1 });
    // The difference uses the value just read under the lock, not the one the window showed, so a
    // change made elsewhere meanwhile is what counts.
    const CarryOver carry = Recalcula(conn, r.holderId, r.parcela, valor, r.amount);
    // A refused outcome returns before any update, so the caller gets the outcome and the booklet
    // is untouched.
    if (carry.refused())
        return carry;
    if (carry.outcome == CarryOver::Outcome::Carry)
        conn.exec(u"update boleto set valor_parcela_boleto = ? where id_cliente = ? and parcela_boleto = ?"_s,
            { carry.nextValue, r.holderId, carry.nextParcela });
    // The installment's value becomes the amount actually received, rounded to cents, so after a
    // carry its stored value matches what was paid.
    conn.exec(u"update boleto set status_parcela_boleto = ?, pgto_parcela_boleto = ?, "
              u"valor_parcela_boleto = ?, f_pagamento = ? where id_cliente = ? and parcela_boleto = ?"_s,
        { kPago, r.pagamento, r.amount.roundedToCents(), r.formaPagamento, r.holderId, r.parcela });
    CashEntry entry;
    entry.holderId = r.holderId;
    entry.titular = r.titular;
    entry.parcela = r.parcela;
    entry.cobrador = cobrador;
    entry.valor = r.amount;
    entry.vencimento = vencimento;
    entry.pagamento = r.pagamento;
    try {
        GravaCaixa(conn, entry);
    } catch (const DbError& e) {
        // Conflicts pass through unchanged so retryOnConflict can run the whole body again; any
        // other database error becomes a refusal with the cash-book text.
        if (isConflict(e))
            throw;
        throw ReceiptRefused(cashWriteErrorText(e.message()));
    }
    tx.commit();
    return carry;
}

void reverseOnce(Connection& conn, qint64 holderId, int parcela)
{
    Transaction tx(conn);
    const ResultSet row = conn.query(u"select vencimento_parcela_boleto, status_parcela_boleto from boleto "
                                     u"where id_cliente = ? and parcela_boleto = ? for update"_s,
        { holderId, parcela });
    // A missing row and an open one get the same refusal.
    if (row.isEmpty() || row.text(0, 1).compare(kPago, Qt::CaseInsensitive) != 0)
        throw ReceiptRefused(u"Não é possível estornar parcela em aberto."_s);
    try {
        // The due date read under the lock identifies the cash entry, together with the holder and
        // the installment number.
        ExcluiCaixa(conn, holderId, parcela, row.date(0, 0));
    } catch (const DbError& e) {
        if (isConflict(e))
            throw;
        throw ReceiptRefused(reversalErrorText(cashDeleteErrorText(e.message())));
    }
    // valor_parcela_boleto keeps what the receipt wrote, and any value carried into the next
    // installment stays as well.
    conn.exec(u"update boleto set status_parcela_boleto = 'PENDENTE', pgto_parcela_boleto = NULL, "
              u"f_pagamento = NULL where id_cliente = ? and parcela_boleto = ?"_s,
        { holderId, parcela });
    tx.commit();
}

} // namespace

CarryOver receiveInstallment(Connection& conn, const Receipt& r)
{
    try {
        // The collector is looked up once, outside the retry, so every attempt writes the same
        // name into the cash entry.
        const QString cobrador = cobradorDoTitular(conn, r.holderId);
        return retryOnConflict(conn, [&] { return receiveOnce(conn, r, cobrador); });
    } catch (const CashBookError& e) {
        // Cash-book errors already carry operator text and are shown as they are.
        throw ReceiptRefused(e.text());
    } catch (const DbError& e) {
        // Inside a caller's transaction only the caller can start over.
        if (conn.inTransaction() && isConflict(e))
            throw;
        throw ReceiptRefused(receiptErrorText(e.message()));
    }
}

void reverseInstallment(Connection& conn, qint64 holderId, int parcela)
{
    try {
        // Any database error that escapes the retry, conflicts included, reaches the operator as
        // reversal text.
        retryOnConflict(conn, [&] { reverseOnce(conn, holderId, parcela); });
    } catch (const DbError& e) {
        throw ReceiptRefused(reversalErrorText(e.message()));
    }
}

} // namespace zova
