#include "booklets/barcode_repair.h"

#include "core/barcode.h"
#include "db/transaction.h"

#include <algorithm>
#include <vector>

using namespace Qt::StringLiterals;

namespace zova {

namespace {

// Installments first: each batch then reads on in the index's order from where the last one
// ended, instead of sorting every active holder's rows again.
const QString kMissing = u"from boleto b straight_join clientes c on c.id = b.id_cliente where c.status = "
                         "'ATIVO' and (b.barcode is null or b.barcode = '')"_s;

struct Key {
    qint64 holder = 0;
    qint64 parcela = 0;
};

// The next rows after `after`, in the index's order.
std::vector<Key> nextRows(Connection& conn, const Key& after, int batch)
{
    const QString sql = u"select b.id_cliente, b.parcela_boleto "_s + kMissing
        + u" and b.id_cliente >= ? and (b.id_cliente > ? or b.parcela_boleto > ?) "
          "order by b.id_cliente, b.parcela_boleto limit ?"_s;
    const ResultSet rs = conn.query(sql, { after.holder, after.holder, after.parcela, batch });
    std::vector<Key> keys;
    keys.reserve(static_cast<size_t>(rs.rowCount()));
    for (int r = 0; r < rs.rowCount(); ++r)
        keys.push_back({ rs.integer(r, 0), rs.integer(r, 1) });
    return keys;
}

// The batch's barcodes go to a scratch table of this connection in one insert, then into the
// installments in one joined update.
quint64 writeBarcodes(Connection& conn, const std::vector<Key>& keys)
{
    QString rows;
    std::vector<SqlValue> values;
    values.reserve(keys.size() * 3);
    for (const Key& k : keys) {
        rows += rows.isEmpty() ? u"(?, ?, ?)"_s : u", (?, ?, ?)"_s;
        values.insert(values.end(), { k.holder, k.parcela, installmentBarcode(k.holder, k.parcela) });
    }
    conn.exec(u"delete from reparo_barcode"_s);
    conn.exec(QString(u"insert into reparo_barcode values "_s + rows), values);
    return conn.exec(
        u"update boleto b join reparo_barcode v on b.id_cliente = v.i and b.parcela_boleto = v.p "
        "set b.barcode = v.c where b.barcode is null or b.barcode = ''"_s);
}

} // namespace

int countMissingBarcodes(Connection& conn)
{
    return static_cast<int>(conn.query(u"select count(*) "_s + kMissing).integer(0, 0));
}

int fillMissingBarcodes(Connection& conn, const RepairProgress& progress, int batch)
{
    const int total = countMissingBarcodes(conn);
    conn.exec(u"create temporary table if not exists reparo_barcode (i int not null, p int not null, "
              "c varchar(12) not null, primary key (i, p)) engine = memory"_s);
    int done = 0;
    quint64 filled = 0;
    Key after { -1, 0 };
    while (done < total) {
        Transaction tx(conn);
        const std::vector<Key> keys = nextRows(conn, after, batch);
        if (keys.empty())
            break;
        filled += writeBarcodes(conn, keys);
        tx.commit();
        after = keys.back();
        done += static_cast<int>(keys.size());
        if (progress)
            progress(std::min(done, total), total);
    }
    return static_cast<int>(filled);
}

} // namespace zova
