/*
 * Settles a holder's current booklet in one transaction: settleOnce does the work and
 * retryOnConflict runs it. Each stage is wrapped by step, which tags a database failure with the
 * SettlementStep that was running, so SettlementError::text can pick that step's message.
 * Conflicts pass through untagged, so the retry reruns the whole settlement from the lock onward.
 * The stages depend on their order: the booklet's rows are copied out before the counters and base
 * value change, and deleted only after both copies, in the same step as the commit.
 */
#include "booklets/settlement.h"

#include "booklets/value_rules.h"
#include "db/retry.h"
#include "db/transaction.h"
#include "db/turns.h"

using namespace Qt::StringLiterals;

namespace zova {

QString SettlementError::text() const
{
    const QString tail = u" Procedimento cancelado. Erro: "_s + m_message + u"."_s;
    // Delete has no case of its own: it breaks out, and the return after the switch gives its
    // message, which also covers any value outside the enum.
    switch (m_step) {
    case SettlementStep::Pending:
        return u"Ocorreu um erro ao gravar."_s + tail;
    case SettlementStep::Counters:
        return u"Ocorreu um erro ao fazer quitação das parcelas do Titular selecionado."_s + tail + u"\r\r"_s;
    case SettlementStep::Readjust:
        return u"Ocorreu um erro ao reajustar valor da parcela."_s + tail;
    case SettlementStep::Closed:
        return u"Ocorreu um erro ao fazer o envio das parcelas do Titular selecionado para Carnês Fechados."_s
            + tail + u"\r\r"_s;
    case SettlementStep::Delete:
        break;
    }
    return u"Ocorreu um erro ao fazer exclusão das parcelas para fechamento do carnê."_s + tail + u"\r\r"_s;
}

namespace {

// Runs one step, turning a database failure into that step's error.
template <typename F> auto step(SettlementStep which, F&& body)
{
    try {
        return body();
    } catch (const DbError& e) {
        if (isConflict(e))
            throw; // the whole settlement runs again
        throw SettlementError(which, e.message());
    }
}

SettlementResult settleOnce(Connection& conn, qint64 holderId)
{
    SettlementResult result;
    // Held in an optional so the transaction is opened inside the Pending step, and a failure to
    // begin is reported as that step.
    std::optional<Transaction> tx;
    ResultSet booklet;
    step(SettlementStep::Pending, [&] {
        tx.emplace(conn);
        // Locks the holder against a settlement or generation from another workstation, then
        // reads the booklet as it stands now rather than as a grid last showed it.
        result.carne = conn.query(u"select carne from clientes where id = ? for update"_s, { holderId })
                           .optInteger(0, u"carne")
                           .value_or(0);
        takeTurn(conn, holderTurn(holderId));
        // The installments too: a receipt in progress elsewhere is waited for, so what is copied
        // below (a plain read of the latest stored rows) is what the booklet ends up as.
        conn.query(u"select parcela_boleto from boleto where id_cliente = ? for update"_s, { holderId });
        booklet
            = conn.query(u"select count(*) as n, max(parcela_boleto) as parcela, "
                         "max(vencimento_parcela_boleto) as vencimento from boleto where id_cliente = ?"_s,
                { holderId });
    });
    // An empty booklet returns before any write, with settled still false and carne holding the
    // stored number, not advanced.
    if (booklet.integer(0, u"n") == 0)
        return result;

    result.pending = static_cast<int>(step(SettlementStep::Pending, [&] {
        // A NULL status, or any status other than PAGO in any letter case, counts as unpaid here.
        return conn.exec(u"insert into boleto_atrasado select id_boleto, id_cliente, parcela_boleto, "
                         "valor_parcela_boleto, vencimento_parcela_boleto, status_parcela_boleto, NULL, "
                         "barcode, NULL from boleto where id_cliente = ? and "
                         "upper(coalesce(status_parcela_boleto, '')) <> 'PAGO' order by parcela_boleto"_s,
            { holderId });
    }));

    result.lastNumber = booklet.integer(0, u"parcela");
    const QDate lastDue = booklet.date(0, u"vencimento");
    result.lastMonth = lastDue.isValid() ? lastDue.toString(u"MM"_s) : QString();
    // For example, a stored carne of 3 is written back as 4.
    result.carne += 1;
    step(SettlementStep::Counters, [&] {
        conn.exec(u"update clientes set ultimaparcela = ?, ultimovencimento = ?, carne = ? where id = ?"_s,
            { result.lastNumber, result.lastMonth, result.carne, holderId });
    });

    result.base = step(SettlementStep::Readjust, [&] { return ReajustaParcela(conn, holderId); });

    result.closed = static_cast<int>(step(SettlementStep::Closed, [&] {
        return conn.exec(
            u"insert into boleto_fechado (id_boleto, id_cliente, parcela_boleto, valor_parcela_boleto, "
            "vencimento_parcela_boleto, status_parcela_boleto, pgto_parcela_boleto, f_pagamento) select "
            "id_boleto, id_cliente, parcela_boleto, valor_parcela_boleto, vencimento_parcela_boleto, "
            "status_parcela_boleto, pgto_parcela_boleto, f_pagamento from boleto where id_cliente = ? and "
            "status_parcela_boleto = 'PAGO' order by parcela_boleto"_s,
            { holderId });
    }));

    step(SettlementStep::Delete, [&] {
        conn.exec(u"delete from boleto where id_cliente = ?"_s, { holderId });
        // The commit sits in the Delete step, so a failed commit is reported with that step's
        // message.
        tx->commit();
    });
    result.settled = true;
    return result;
}

} // namespace

SettlementResult settleBooklet(Connection& conn, qint64 holderId)
{
    try {
        // A conflict thrown by any step reruns settleOnce from the start; a DbError that still
        // escapes is reported as a Pending failure.
        return retryOnConflict(conn, [&] { return settleOnce(conn, holderId); });
    } catch (const DbError& e) {
        throw SettlementError(SettlementStep::Pending, e.message());
    }
}

quint64 deleteUnpaidInstallments(Connection& conn, qint64 holderId)
{
    // Rows with a NULL status stay, since <> against NULL is not true in SQL.
    return conn.exec(
        u"delete from boleto where id_cliente = ? and status_parcela_boleto <> 'PAGO'"_s, { holderId });
}

} // namespace zova
