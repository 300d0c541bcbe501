/*
 * Copies data between tables of one database. Each tool runs one query and then one parameterized
 * statement per result row. eachRow holds a single Transaction around all the rows, reaches commit
 * only after the last row succeeded, and reports progress after every row. cell keeps SQL nulls as
 * nulls when a value is carried into an update.
 */
#include "app/import_tools.h"

#include "db/connection.h"
#include "db/transaction.h"

using namespace Qt::StringLiterals;

namespace zova {

namespace {
// A null cell becomes a null SqlValue, so the update writes NULL instead of an empty text.
SqlValue cell(const ResultSet& rs, int row, int col)
{
    return rs.isNull(row, col) ? SqlValue(nullptr) : SqlValue(rs.text(row, col));
}

template <typename PerRow>
void eachRow(Connection& db, const ResultSet& rows, const ImportProgress& progress, PerRow perRow)
{
    // An exception from any row leaves commit() unreached.
    Transaction tx(db);
    const int total = rows.rowCount();
    for (int r = 0; r < total; ++r) {
        perRow(r);
        // Progress is optional. With 3 rows it is called with (1,3), (2,3), (3,3); with no rows it
        // is never called, yet the empty transaction still commits.
        if (progress)
            progress(r + 1, total);
    }
    tx.commit();
}
} // namespace

void importarEndereco(Connection& db, const ImportProgress& progress)
{
    const ResultSet rows
        = db.query(u"select idPessoa, logradouro, numero, cidade, bairro, uf, cep from endereco"_s);
    // Column 0 (idPessoa) is bound last because it fills the final `?`, the one in the where
    // clause.
    eachRow(db, rows, progress, [&](int r) {
        db.exec(u"update clientes set endereco = ?, numero = ?, cidade = ?, bairro = ?, uf = ?, cep = ? "
                "where id = ?"_s,
            { cell(rows, r, 1), cell(rows, r, 2), cell(rows, r, 3), cell(rows, r, 4), cell(rows, r, 5),
                cell(rows, r, 6), cell(rows, r, 0) });
    });
}

void copiarId(Connection& db, const ImportProgress& progress)
{
    const ResultSet rows = db.query(u"select idPessoa, idContasReceber from ContasReceber"_s);
    eachRow(db, rows, progress, [&](int r) {
        db.exec(u"update ParcelaReceber set id_cliente = ? where idContasReceber = ?"_s,
            { cell(rows, r, 0), cell(rows, r, 1) });
    });
}

void gerarPendentes(Connection& db, const ImportProgress& progress)
{
    // Gives the primary key's column names in key order, one row per column.
    const ResultSet key = db.query(u"select column_name from information_schema.key_column_usage where "
                                   "table_schema = database() and table_name = 'parcelareceber' and "
                                   "constraint_name = 'PRIMARY' order by ordinal_position"_s);
    // Without a primary key no installment could be singled out for its update.
    if (key.isEmpty())
        throw DbError(0, u"A tabela ParcelaReceber não tem chave primária para identificar as parcelas"_s);
    // As the other system's data was selected: AND binds before OR.
    const ResultSet rows = db.query(u"select * from parcelareceber where (status = 'CANCELADA') or (status = "
                                    "'CANCELADO') and (f_pagamento is null) and (f_pagamento is null) "
                                    "order by vencimento asc, id_cliente asc"_s);
    eachRow(db, rows, progress, [&](int r) {
        // The number is the row's position in the ordered result: the third row gets 3 in both
        // id_boleto and parcela_boleto.
        std::vector<SqlValue> values { qint64(r + 1), qint64(r + 1) };
        QString sql = u"update ParcelaReceber set id_boleto = ?, parcela_boleto = ? where "_s;
        for (int k = 0; k < key.rowCount(); ++k) {
            const QString column = key.text(k, 0);
            // The first key column has no "and". A two-column key gives "? = ? and ? = ?".
            sql += (k ? u" and ? = ?"_s : u"? = ?"_s);
            // Each key column adds two values, its name as SqlName and then this row's value in
            // that column, matching the pair of placeholders just appended.
            values.push_back(SqlName { column });
            values.push_back(cell(rows, r, rows.columnIndex(column)));
        }
        db.exec(sql, values);
    });
}

} // namespace zova
