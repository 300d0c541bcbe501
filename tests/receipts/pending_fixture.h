#pragma once

#include "receipts/pending_receipt.h"
#include "support/session_test.h"

namespace zova::test {

// Holders with pending installments (`boleto_atrasado`) and enrolment fees; "today" is
// 17/05/2024 and the operator "MARIA".
class CounterTest : public SessionTest {
protected:
    void insertHolder(qint64 id, const QString& titular,
        const QString& cobrador = QStringLiteral("PEDRO COBRA"),
        const QString& vendedor = QStringLiteral("ANA VENDAS"))
    {
        auto orNull = [](const QString& s) { return s.isNull() ? SqlValue(nullptr) : SqlValue(s); };
        conn().exec(QStringLiteral("insert into clientes (id, titular, vendedor, cobrador, status) "
                                   "values (?, ?, ?, ?, 'ATIVO')"),
            { id, titular, orNull(vendedor), orNull(cobrador) });
    }

    // A pending installment as settlement leaves it, and the row the pending list hands over.
    PendingReceiptRow insertPending(qint64 holder, const QString& titular, qint64 idBoleto, int parcela,
        const QDate& due, Money valor = Money::fromReais(35))
    {
        conn().exec(
            QStringLiteral("insert into boleto_atrasado values (?, ?, ?, ?, ?, 'PENDENTE', NULL, ?, NULL)"),
            { idBoleto, holder, parcela, valor, due,
                QString(QString::number(holder).rightJustified(6, u'0')
                    + QString::number(parcela).rightJustified(4, u'0')) });
        return { holder, titular, idBoleto, parcela, valor, due };
    }

    qint64 count(const QString& table, const QString& where = QStringLiteral("1"))
    {
        return conn()
            .query(QStringLiteral("select count(*) from ") + table + QStringLiteral(" where ") + where)
            .integer(0, 0);
    }

    // Statements of `event` ("insert", "update", "delete") on `table` fail while the guard lives.
    struct FailingStatements {
        Connection& conn;
        QString name;
        ~FailingStatements() { conn.exec(QStringLiteral("drop trigger if exists ") + name); }
    };
    FailingStatements failOn(const QString& table, const QString& event)
    {
        const QString name = QStringLiteral("falha_") + event + u'_' + table;
        conn().exec(QStringLiteral("create trigger ") + name + QStringLiteral(" before ") + event
            + QStringLiteral(" on ") + table
            + QStringLiteral(" for each row signal sqlstate '45000' set message_text = 'falha simulada'"));
        return { conn(), name };
    }
};

} // namespace zova::test
