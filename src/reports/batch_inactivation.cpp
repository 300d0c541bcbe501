#include "reports/batch_inactivation.h"

#include "db/numbers.h"
#include "db/transaction.h"
#include "reports/sql_text.h"
#include "ui/session.h"

using namespace Qt::StringLiterals;

namespace zova {

int inactivationDays(Connection& conn)
{
    const ResultSet rows = conn.query(u"select InativarDias from parametros where InativarDias >= 1"_s);
    return rows.isEmpty() ? 0 : static_cast<int>(rows.integer(0, 0));
}

void composeDefaultersQuery(SqlText& sql, const QDate& today, int days)
{
    // More than `days` days late means due before this day.
    const QDate cutOff = today.addDays(-days);
    sql.add(
        u"select clientes.id, clientes.titular, count(*) as Parcelas, "
        u"(select oldest.valor_parcela_boleto from boleto oldest where oldest.id_cliente = clientes.id "
        u"and oldest.status_parcela_boleto = ? and oldest.vencimento_parcela_boleto < ? "
        u"order by oldest.vencimento_parcela_boleto, oldest.parcela_boleto limit 1) as valor_parcela_boleto, "
        u"sum(boleto.valor_parcela_boleto) as TotalVencido, max(boleto.vencimento_parcela_boleto) as "
        u"Vencimento, "
        u"datediff(?, min(boleto.vencimento_parcela_boleto)) as Dias "
        // The holders in code order, each one's late installments from the key by holder and status:
        // rows leave the server as they are grouped, with no sort of the whole listing.
        u"from clientes force index (primary) straight_join boleto force index (boleto_cliente_status)",
        { u"PENDENTE"_s, cutOff, today });
    // Only holders recorded as not having used the plan: one without a record (NULL) is left
    // out, as the comparison leaves it, since a batch inactivation is hard to undo.
    sql.condition(u"clientes.utilizou <> ?", { u"SIM"_s });
    sql.condition(u"boleto.status_parcela_boleto = ?", { u"PENDENTE"_s });
    sql.condition(u"clientes.status = ?", { u"ATIVO"_s });
    sql.condition(u"boleto.vencimento_parcela_boleto < ?", { cutOff });
    sql.condition(u"boleto.id_cliente = clientes.id");
    sql.add(u" group by clientes.id order by clientes.id");
}

bool inactivateHolder(Session& session, qint64 id, const QString& titular)
{
    Connection& conn = session.db();
    Transaction transaction(conn);
    const quint64 changed = conn.exec(
        u"update clientes set status = ? where id = ? and status = ?", { u"INATIVO"_s, id, u"ATIVO"_s });
    if (changed == 0)
        return false;
    const QDateTime now = session.clock().now();
    insertWithNextNumber(conn, { u"log"_s, u"codigo"_s }, [&](qint64 codigo) {
        conn.exec(u"insert into log values(?, ?, ?, ?, ?)",
            { codigo, session.operatorLabel(),
                QString(u"ALTEROU STATUS PARA INATIVO (INATIVAÇÃO EM LOTE) - TITULAR "_s + titular),
                now.date(), now.time() });
    });
    transaction.commit();
    return true;
}

} // namespace zova
