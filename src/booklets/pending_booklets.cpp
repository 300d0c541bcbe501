#include "booklets/pending_booklets.h"

using namespace Qt::StringLiterals;

namespace zova {

ResultSet loadPendingInstallments(Connection& conn, qint64 holderId)
{
    return conn.query(u"select titular, cidade, bairro, uf, endereco, numero, id_boleto, id_cliente, "
                      "parcela_boleto, valor_parcela_boleto, vencimento_parcela_boleto, pgto_parcela_boleto, "
                      "status_parcela_boleto from clientes, boleto_atrasado where id = id_cliente and "
                      "id_cliente = ? order by vencimento_parcela_boleto, parcela_boleto asc"_s,
        { holderId });
}

quint64 deletePendingInstallment(Connection& conn, qint64 holderId, qint64 parcela, const QDate& due)
{
    // One row: the grid shows a repeated installment as two rows, and deleting one of them
    // must leave the other.
    return conn.exec(u"delete from boleto_atrasado where id_cliente = ? and parcela_boleto = ? and "
                     "vencimento_parcela_boleto <=> ? limit 1"_s,
        { holderId, parcela, due });
}

} // namespace zova
