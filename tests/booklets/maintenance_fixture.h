#pragma once

#include "core/barcode.h"
#include "support/session_test.h"

namespace zova::test {

// A logged-in operator's session with builders for booklets, their cash-book entries and the
// holders they belong to. "Today" is 17/05/2024.
class MaintenanceTest : public SessionTest {
protected:
    void holder(qint64 id, const QString& name = QStringLiteral("MARIA DAS DORES"),
        const QString& status = QStringLiteral("ATIVO"))
    {
        conn().exec(
            QStringLiteral("insert into clientes (id, titular, status, cobrador, datacontrato, carne, "
                           "vencimento, ultimaparcela) values (?, ?, ?, 'PEDRO COBRA', '2023-01-10', 2, "
                           "'10', 12)"),
            { id, name, status });
    }

    // `count` installments numbered from `first`, due monthly from `due`; the first `paid` are paid.
    void booklet(qint64 holderId, int first, int count, QDate due = QDate(2024, 1, 10), int paid = 0,
        const QString& table = QStringLiteral("boleto"))
    {
        for (int k = 0; k < count; ++k) {
            const bool isPaid = k < paid;
            conn().exec(
                QString(QStringLiteral("insert into ") + table
                    + QStringLiteral(" (id_boleto, id_cliente, parcela_boleto, valor_parcela_boleto, "
                                     "vencimento_parcela_boleto, status_parcela_boleto, pgto_parcela_boleto, "
                                     "barcode) values (?, ?, ?, 35, ?, ?, ?, ?)")),
                { k + 1, holderId, first + k, due.addMonths(k),
                    isPaid ? QStringLiteral("PAGO") : QStringLiteral("PENDENTE"),
                    isPaid ? due.addMonths(k) : QDate(), installmentBarcode(holderId, first + k) });
        }
    }

    // A cash-book entry of installment `parcela` due on `due`.
    void cash(qint64 id, qint64 holderId, int parcela, QDate due)
    {
        conn().exec(
            QStringLiteral("insert into caixa values (?, ?, 'MARIA DAS DORES', ?, 'PEDRO COBRA', 35, ?, "
                           "?, 'À VISTA')"),
            { id, holderId, parcela, due, due });
    }

    // "number:yyyy-MM-dd" of the holder's installments, by due date.
    QStringList installments(qint64 holderId)
    {
        return pairs(QStringLiteral("select parcela_boleto, vencimento_parcela_boleto from boleto where "
                                    "id_cliente = ? order by vencimento_parcela_boleto"),
            holderId);
    }
    // "number:yyyy-MM-dd" of the holder's cash-book entries, by entry number.
    QStringList cashEntries(qint64 holderId)
    {
        return pairs(
            QStringLiteral("select parcela, vencimento from caixa where cod_titular = ? order by id"),
            holderId);
    }
    QStringList column(const QString& sql)
    {
        const ResultSet rs = conn().query(sql);
        QStringList out;
        for (int r = 0; r < rs.rowCount(); ++r)
            out << rs.text(r, 0);
        return out;
    }

private:
    QStringList pairs(const QString& sql, qint64 holderId)
    {
        const ResultSet rs = conn().query(sql, { holderId });
        QStringList out;
        for (int r = 0; r < rs.rowCount(); ++r)
            out << rs.text(r, 0) + QLatin1Char(':') + rs.date(r, 1).toString(Qt::ISODate);
        return out;
    }
};

// "n:date" for installments numbered from `first`, due monthly from `due`.
inline QStringList expectedPairs(int first, int count, QDate due)
{
    QStringList out;
    for (int k = 0; k < count; ++k)
        out << QString::number(first + k) + QLatin1Char(':') + due.addMonths(k).toString(Qt::ISODate);
    return out;
}

} // namespace zova::test
