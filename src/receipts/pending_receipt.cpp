#include "receipts/pending_receipt.h"

#include "db/retry.h"
#include "db/transaction.h"
#include "receipts/cash_book.h"

using namespace Qt::StringLiterals;

namespace zova {

namespace {

using Step = PendingReceiptError::Step;

// The row's identity: holder, number and due date, and the booklet id when the caller knows it.
QString rowCondition(Connection& conn, const PendingReceiptRow& row)
{
    QString where = conn.compose(u"id_cliente = ? and parcela_boleto = ? and vencimento_parcela_boleto = ?"_s,
        { row.holderId, row.parcela, row.vencimento });
    if (row.idBoleto)
        where += conn.compose(u" and id_boleto = ?"_s, { *row.idBoleto });
    return where;
}

// Runs one write of the receipt, telling which one failed.
template <typename F> void step(Step which, F&& write)
{
    try {
        write();
    } catch (const DbError& e) {
        if (isConflict(e))
            throw; // the whole receipt runs again
        throw PendingReceiptError(which, e.message());
    }
}

// Locks the pending row for this receipt and reads its booklet id; another workstation receiving
// it waits here and then finds it gone. `alreadyPaid`: the row was marked paid already, left so by
// an interrupted receipt of a version that wrote step by step, which may also have written its
// cash-book entry and history row.
std::optional<SqlValue> lockPendingRow(Connection& conn, const PendingReceiptRow& row, bool& alreadyPaid)
{
    const ResultSet rs = conn.query(u"select id_boleto, status_parcela_boleto from boleto_atrasado where "_s
        + rowCondition(conn, row) + u" limit 1 for update"_s);
    if (rs.isEmpty())
        return std::nullopt;
    alreadyPaid = rs.text(0, 1).trimmed().compare(u"PAGO"_s, Qt::CaseInsensitive) == 0;
    return rs.isNull(0, 0) ? SqlValue(nullptr) : SqlValue(rs.integer(0, 0));
}

bool hasCashEntry(Connection& conn, const PendingReceiptRow& row)
{
    return !conn.query(
                    u"select id from caixa where cod_titular = ? and parcela = ? and vencimento = ? limit 1"_s,
                    { row.holderId, row.parcela, row.vencimento })
                .isEmpty();
}

bool hasHistoryRow(Connection& conn, const PendingReceiptRow& row, const SqlValue& idBoleto)
{
    return !conn.query(u"select parcela_boleto from boleto_fechado where id_cliente = ? and id_boleto <=> ? "
                       u"and parcela_boleto = ? and vencimento_parcela_boleto = ? limit 1"_s,
                    { row.holderId, idBoleto, row.parcela, row.vencimento })
                .isEmpty();
}

} // namespace

const QStringList& pendingPaymentForms()
{
    static const QStringList forms { u"À VISTA"_s, u"CHEQUE"_s, u"PIX"_s, u"BOLETO"_s, u"CARTÃO CRÉDITO"_s,
        u"CARTÃO DÉBITO"_s, u"GRATIFICAÇÃO"_s };
    return forms;
}

namespace {

void receivePendingOnce(Connection& conn, const PendingReceiptRow& row, const QDate& pagamento,
    const QString& formaPagamento, const QString& collector)
{
    Transaction tx(conn);
    std::optional<SqlValue> idBoleto;
    bool alreadyPaid = false;
    step(Step::Update, [&] { idBoleto = lockPendingRow(conn, row, alreadyPaid); });
    if (!idBoleto)
        throw PendingReceiptError(Step::Gone, {});
    // The locked row exactly, also when the caller did not know its booklet id.
    const QString where = rowCondition(conn, row) + conn.compose(u" and id_boleto <=> ?"_s, { *idBoleto });
    step(Step::Update, [&] {
        conn.exec(conn.compose(
                      u"update boleto_atrasado set status_parcela_boleto = 'PAGO', pgto_parcela_boleto = ?, "
                      u"valor_parcela_boleto = ?, f_pagamento = ? where "_s,
                      { pagamento, row.valor, formaPagamento })
            + where);
    });
    // Only a row already marked paid can have its entry and history row: an installment of
    // another booklet (numbering restarted at "01") may share holder, number and due date.
    step(Step::CashBook, [&] {
        if (alreadyPaid && hasCashEntry(conn, row))
            return;
        GravaCaixa(conn,
            { row.holderId, row.holderName, row.parcela, collector, row.valor, row.vencimento, pagamento,
                kMoedaParcela.toString() });
    });
    step(Step::History, [&] {
        if (alreadyPaid && hasHistoryRow(conn, row, *idBoleto))
            return;
        conn.exec(u"insert into boleto_fechado values(?, ?, ?, ?, ?, 'PAGO', ?, ?)"_s,
            { *idBoleto, row.holderId, row.parcela, row.valor, row.vencimento, pagamento, formaPagamento });
    });
    step(Step::Removal, [&] { conn.exec(u"delete from boleto_atrasado where "_s + where); });
    step(Step::Removal, [&] { tx.commit(); });
}

} // namespace

void receivePendingInstallment(
    Connection& conn, const PendingReceiptRow& row, const QDate& pagamento, const QString& formaPagamento)
{
    QString collector;
    try {
        step(Step::Update, [&] { collector = cobradorDoTitular(conn, row.holderId); });
    } catch (const CashBookError& e) {
        throw PendingReceiptError(Step::NoCollector, e.text());
    }
    try {
        retryOnConflict(conn, [&] { receivePendingOnce(conn, row, pagamento, formaPagamento, collector); });
    } catch (const DbError& e) {
        // Inside a caller's transaction only the caller can start over.
        if (conn.inTransaction() && isConflict(e))
            throw;
        throw PendingReceiptError(Step::Update, e.message());
    }
}

} // namespace zova
