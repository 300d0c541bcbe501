/*
 * Runs one insert-select into the connection's scratch table, after creating the table if needed
 * and emptying it. The select joins installments to holders and groups them per holder.
 */
#include "reports/overdue_counts.h"

#include "db/connection.h"

using namespace Qt::StringLiterals;

namespace zova {

void fillOverdueCounts(
    Connection& conn, const QDate& today, const QDate& from, const QDate& to, const QString& city)
{
    // The create must come before the delete, which would fail on a missing table. "If not exists"
    // lets later calls on the same connection reuse the table.
    conn.exec(
        u"create temporary table if not exists temporaria (id int null, titular varchar(150) null, "
        u"situacao varchar(10) null, cidade varchar(100) null, valor decimal(10,2) null, total int null)"_s);
    // Emptying first leaves only this call's rows in the table.
    conn.exec(u"delete from temporaria"_s);
    // Coalesce keeps the city/state text from going null when one part is missing: city Recife
    // with no state gives "Recife/".
    QString sql = conn.compose(
        u"insert into temporaria (id, titular, situacao, cidade, valor, total) "
        u"select clientes.id, clientes.titular, clientes.status, concat(coalesce(clientes.cidade, ''), '/', "
        u"coalesce(clientes.uf, '')), sum(boleto.valor_parcela_boleto), count(*) from boleto, clientes "
        u"where boleto.id_cliente = clientes.id and boleto.status_parcela_boleto = ? and clientes.status = ? "
        u"and boleto.vencimento_parcela_boleto <= ? and boleto.vencimento_parcela_boleto between ? and ?",
        { u"PENDENTE"_s, u"ATIVO"_s, today, from, to });
    // An empty city adds no condition, so every city counts.
    if (!city.isEmpty())
        sql += conn.compose(u" and clientes.cidade = ?", { city });
    // By holder, not by name: two holders of the same name keep their own figures.
    sql += u" group by clientes.id"_s;
    conn.exec(sql);
}

} // namespace zova
