#include "receipts/pending_receipt.h"

#include "db/transaction.h"
#include "receipts/cash_book.h"

using namespace Qt::StringLiterals;

namespace zova {

namespace {

using Step = PendingReceiptError::Step;

SqlValue idBoletoValue(const PendingInstallment& row)
{
    return row.idBoleto ? SqlValue(*row.idBoleto) : SqlValue(nullptr);
}

// Runs one write of the receipt, telling which one failed.
template <typename F> void step(Step which, F&& write)
{
    try {
        write();
    } catch (const DbError& e) {
        throw PendingReceiptError(which, e.message());
    }
}

// Locks the pending row for this receipt; another workstation receiving it waits here and then
// finds it gone.
bool lockPendingRow(Connection& conn, const PendingInstallment& row)
{
    return !conn.query(u"select parcela_boleto from boleto_atrasado where id_cliente = ? and id_boleto <=> ? "
                       u"and parcela_boleto = ? and vencimento_parcela_boleto = ? for update"_s,
                    { row.holderId, idBoletoValue(row), row.parcela, row.vencimento })
                .isEmpty();
}

bool hasCashEntry(Connection& conn, const PendingInstallment& row)
{
    return !conn.query(
                    u"select id from caixa where cod_titular = ? and parcela = ? and vencimento = ? limit 1"_s,
                    { row.holderId, row.parcela, row.vencimento })
                .isEmpty();
}

bool hasHistoryRow(Connection& conn, const PendingInstallment& row)
{
    return !conn.query(u"select parcela_boleto from boleto_fechado where id_cliente = ? and id_boleto <=> ? "
                       u"and parcela_boleto = ? and vencimento_parcela_boleto = ? limit 1"_s,
                    { row.holderId, idBoletoValue(row), row.parcela, row.vencimento })
                .isEmpty();
}

} // namespace

const QStringList& pendingPaymentForms()
{
    static const QStringList forms { u"À VISTA"_s, u"CHEQUE"_s, u"PIX"_s, u"BOLETO"_s, u"CARTÃO CRÉDITO"_s,
        u"CARTÃO DÉBITO"_s, u"GRATIFICAÇÃO"_s };
    return forms;
}

void receivePendingInstallment(
    Connection& conn, const PendingInstallment& row, const QDate& pagamento, const QString& formaPagamento)
{
    QString collector;
    try {
        step(Step::Update, [&] { collector = cobradorDoTitular(conn, row.holderId); });
    } catch (const CashBookError& e) {
        throw PendingReceiptError(Step::NoCollector, e.text());
    }

    Transaction tx(conn);
    bool pending = false;
    step(Step::Update, [&] { pending = lockPendingRow(conn, row); });
    if (!pending)
        throw PendingReceiptError(Step::Gone, {});
    step(Step::Update, [&] {
        conn.exec(u"update boleto_atrasado set status_parcela_boleto = 'PAGO', pgto_parcela_boleto = ?, "
                  u"valor_parcela_boleto = ?, f_pagamento = ? where id_cliente = ? and id_boleto <=> ? "
                  u"and parcela_boleto = ? and vencimento_parcela_boleto = ?"_s,
            { pagamento, row.valor, formaPagamento, row.holderId, idBoletoValue(row), row.parcela,
                row.vencimento });
    });
    step(Step::CashBook, [&] {
        if (hasCashEntry(conn, row))
            return;
        GravaCaixa(conn,
            { row.holderId, row.holderName, row.parcela, collector, row.valor, row.vencimento, pagamento,
                kMoedaParcela.toString() });
    });
    step(Step::History, [&] {
        if (hasHistoryRow(conn, row))
            return;
        conn.exec(u"insert into boleto_fechado values(?, ?, ?, ?, ?, 'PAGO', ?, ?)"_s,
            { idBoletoValue(row), row.holderId, row.parcela, row.valor, row.vencimento, pagamento,
                formaPagamento });
    });
    step(Step::Removal, [&] {
        conn.exec(
            u"delete from boleto_atrasado where id_cliente = ? and id_boleto <=> ? and parcela_boleto = ? "
            u"and vencimento_parcela_boleto = ?"_s,
            { row.holderId, idBoletoValue(row), row.parcela, row.vencimento });
    });
    step(Step::Removal, [&] { tx.commit(); });
}

} // namespace zova
