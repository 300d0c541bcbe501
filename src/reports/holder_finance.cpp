/*
 * Builds one SQL statement of thirteen subqueries for a holder's payment figures, then reads its
 * single row into HolderFinance by column position.
 */
#include "reports/holder_finance.h"

using namespace Qt::StringLiterals;

namespace zova {

QString holderFinanceStatement(const Connection& conn, qint64 id)
{
    // Each figure is a subquery on the holder's own installments (the id_cliente index), so
    // the holder's row is read once and the figures of an unknown holder are zeros.
    const QString sums = u"(select sum(valor_parcela_boleto) from %1 where id_cliente = ? and "
                         u"status_parcela_boleto = ?)"_s;
    // Counts take every installment, paid or not; paidCounts take only those of the given status.
    const QString counts = u"(select count(*) from %1 where id_cliente = ?)"_s;
    const QString paidCounts
        = u"(select count(*) from %1 where id_cliente = ? and status_parcela_boleto = ?)"_s;
    // The column order is the order in which loadHolderFinance reads them: paid and due of boleto,
    // paid of boleto_fechado, paid and due of boleto_atrasado, then the counts, then city, state
    // and due day.
    const QString sql = u"select "_s + sums.arg(u"boleto"_s) + u", "_s + sums.arg(u"boleto"_s) + u", "_s
        + sums.arg(u"boleto_fechado"_s) + u", "_s + sums.arg(u"boleto_atrasado"_s) + u", "_s
        + sums.arg(u"boleto_atrasado"_s) + u", "_s + counts.arg(u"boleto"_s) + u", "_s
        + paidCounts.arg(u"boleto"_s) + u", "_s + counts.arg(u"boleto_fechado"_s) + u", "_s
        + counts.arg(u"boleto_atrasado"_s) + u", "_s + paidCounts.arg(u"boleto_atrasado"_s)
        + u", (select cidade from clientes where id = ?), (select uf from clientes where id = ?), "
          u"(select vencimento from clientes where id = ?)"_s;
    const QString pago = u"PAGO"_s, pendente = u"PENDENTE"_s;
    // Values follow the placeholders left to right, twenty in all: each sum and paid count takes
    // the id and then its status, the other subqueries the id alone.
    return conn.compose(sql,
        { id, pago, id, pendente, id, pago, id, pago, id, pendente, id, id, pago, id, id, id, pago, id, id,
            id });
}

HolderFinance loadHolderFinance(Connection& conn, qint64 id)
{
    const ResultSet rs = conn.query(holderFinanceStatement(conn, id));
    HolderFinance f;
    f.paidCurrent = rs.money(0, 0);
    f.dueCurrent = rs.money(0, 1);
    f.paidClosed = rs.money(0, 2);
    f.paidPending = rs.money(0, 3);
    f.duePending = rs.money(0, 4);
    f.countCurrent = rs.integer(0, 5);
    f.paidCountCurrent = rs.integer(0, 6);
    f.countClosed = rs.integer(0, 7);
    f.countPending = rs.integer(0, 8);
    f.paidCountPending = rs.integer(0, 9);
    // Text figures are trimmed before they are shown or printed.
    f.cidade = rs.text(0, 10).trimmed();
    f.uf = rs.text(0, 11).trimmed();
    f.vencimento = rs.text(0, 12).trimmed();
    return f;
}

} // namespace zova
