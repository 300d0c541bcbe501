/*
 * Stores, deletes, lists and totals collectors' external receipts in the `externo` table, and
 * supplies the collector and city lists the receipts window picks from. insertExternalReceipt
 * derives the commission amount and the net from the receipt before writing. loadExternalReceipts
 * builds its query from the filter, and totalExternalReceipts sums the rows that query returned.
 */
#include "receipts/external_receipts.h"

#include "db/numbers.h"

using namespace Qt::StringLiterals;

namespace zova {

Money ExternalReceipt::liquido() const
{
    // Subtracts the comissao field as it stands, and counts absent expenses as zero: bruto 850,
    // comissao 50 and despesas 25 give 775.
    return bruto - comissao - despesas.value_or(Money());
}

Money ExternalReceipt::valorComissao() const
{
    // Takes comissao as a percentage of the gross: bruto 850 and comissao 10 give 85.
    return bruto.times(comissao).dividedBy(100);
}

qint64 insertExternalReceipt(Connection& conn, const ExternalReceipt& r)
{
    return insertWithNextNumber(conn, { u"externo"_s, u"Codigo"_s }, [&](qint64 codigo) {
        // Values go in the table's column order, and absent expenses are stored as NULL rather
        // than zero.
        conn.exec(u"insert into externo values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
            { codigo, r.data, r.cobrador, r.bruto, r.comissao, r.valorComissao(),
                r.despesas ? SqlValue(*r.despesas) : SqlValue(nullptr), r.descDespesa.trimmed(), r.tickets,
                r.liquido(), r.cidade });
    });
}

bool deleteExternalReceipt(Connection& conn, qint64 codigo)
{
    // True only when a row was removed, so a code that is already gone returns false rather than
    // raising an error.
    return conn.exec(u"delete from externo where Codigo = ?"_s, { codigo }) > 0;
}

ResultSet loadExternalReceipts(Connection& conn, const ExternalReceiptFilter& filter)
{
    QString sql = conn.compose(u"select Codigo, Data, Cobrador, Cidade, ValorBruto, Comissao, Despesas, "
                               u"DescDespesa, Ticket, ValorLiquido from externo where Data between ? and ?"_s,
        { filter.from, filter.to });
    // Each condition is appended only when its filter is non-empty, so an empty collector or city
    // lists every collector or city.
    if (!filter.cobrador.isEmpty())
        sql += conn.compose(u" and Cobrador = ?"_s, { filter.cobrador });
    if (!filter.cidade.isEmpty())
        sql += conn.compose(u" and Cidade = ?"_s, { filter.cidade });
    // Receipts of one day: the latest entered first.
    sql += u" order by Data desc, Codigo desc"_s;
    return conn.query(sql);
}

ExternalReceiptTotals totalExternalReceipts(const ResultSet& rows)
{
    ExternalReceiptTotals t;
    for (int r = 0; r < rows.rowCount(); ++r) {
        t.bruto += rows.money(r, u"ValorBruto");
        t.comissao += rows.money(r, u"Comissao");
        t.despesas += rows.money(r, u"Despesas");
        t.liquido += rows.money(r, u"ValorLiquido");
        t.tickets += rows.integer(r, u"Ticket");
    }
    return t;
}

QStringList holderCollectors(Connection& conn)
{
    return conn
        .query(u"select distinct cobrador from clientes where cobrador <> ? order by cobrador asc"_s, { u"" })
        .distinctTexts();
}

QStringList collectorCities(Connection& conn, const QString& cobrador)
{
    return conn
        .query(u"select distinct clientes.cidade from clientes where clientes.cidade <> ? "
               u"and clientes.status = ? and ucase(clientes.cobrador) = ? "
               u"order by clientes.cidade asc"_s,
            { u"", u"ATIVO", cobrador.toUpper() })
        .distinctTexts();
}

QStringList receiptCollectors(Connection& conn)
{
    return conn.query(u"select distinct cobrador from externo order by cobrador asc"_s).distinctTexts();
}

QStringList receiptCities(Connection& conn)
{
    return conn.query(u"select distinct cidade from externo order by cidade asc"_s).distinctTexts();
}

} // namespace zova
