/*
 * Helpers for the caixa cash-book table: the holder's collector, inserting one entry with the id
 * that insertWithNextNumber supplies, deleting by installment or the parcela 0 entry, and the
 * texts shown when a write or delete fails.
 */
#include "receipts/cash_book.h"

#include "db/numbers.h"

using namespace Qt::StringLiterals;

namespace zova {

QString missingCollectorText()
{
    return u"Cobrador não localizado. Entre no cadastro do Titular e informe o cobrador antes de prosseguir.\r\r"_s;
}

QString cobradorDoTitular(Connection& conn, qint64 holderId)
{
    const ResultSet rs = conn.query(u"select cobrador from clientes where clientes.id = ?"_s, { holderId });
    // A missing holder, a null column and a blank value all give the missing-collector error; a
    // valid collector is returned untrimmed.
    const QString cobrador = rs.isEmpty() || rs.isNull(0, 0) ? QString() : rs.text(0, 0);
    if (cobrador.trimmed().isEmpty())
        throw CashBookError(missingCollectorText());
    return cobrador;
}

qint64 GravaCaixa(Connection& conn, const CashEntry& e)
{
    return insertWithNextNumber(conn, { u"caixa"_s, u"id"_s }, [&](qint64 id) {
        // Values are bound by position, so their order must match caixa's column order.
        conn.exec(u"insert into caixa values(?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
            { id, e.holderId, e.titular, e.parcela, e.cobrador, e.valor.roundedToCents(), e.vencimento,
                e.pagamento, e.moeda });
    });
}

quint64 ExcluiCaixa(Connection& conn, qint64 holderId, int parcela, const QDate& vencimento)
{
    return conn.exec(u"delete from caixa where cod_titular = ? and parcela = ? and vencimento = ?"_s,
        { holderId, parcela, vencimento });
}

quint64 excluiCaixaAdesao(Connection& conn, qint64 holderId)
{
    return conn.exec(u"delete from caixa where cod_titular = ? and parcela = 0"_s, { holderId });
}

QString cashWriteErrorText(const QString& dbMessage)
{
    return u"Não foi possível gravar as informações. Erro: "_s + dbMessage;
}

QString cashDeleteErrorText(const QString& dbMessage)
{
    return u"Não foi possível excluir as informações. Erro: "_s + dbMessage;
}

} // namespace zova
