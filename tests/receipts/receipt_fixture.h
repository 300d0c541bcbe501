/*
 * Base fixture for the receipt tests, with SQL helpers on conn(). They seed clientes rows and
 * booklets of boleto installments, change installments with raw SQL assignments, and read back one
 * installment column or a count of caixa entries. Seeded holders are active with collector PEDRO
 * COBRA unless the test says otherwise.
 */
#pragma once

#include "core/barcode.h"
#include "core/money.h"
#include "support/session_test.h"

namespace zova::test {

// Holders with a current booklet of stored installments ("today" is 17/05/2024).
class ReceiptTest : public SessionTest {
protected:
    void insertHolder(qint64 id, const QString& titular = QStringLiteral("JOSE DA SILVA"),
        const QString& cobrador = QStringLiteral("PEDRO COBRA"),
        const QString& status = QStringLiteral("ATIVO"))
    {
        // A null cobrador, written as QString(), is stored as SQL NULL, which is how a holder
        // without a collector is made. An empty but non-null string would be stored as text.
        conn().exec(
            QStringLiteral("insert into clientes (id, titular, vendedor, cobrador, status, valorparcela) "
                           "values (?, ?, 'ANA VENDAS', ?, ?, 40)"),
            { id, titular, cobrador.isNull() ? SqlValue(nullptr) : SqlValue(cobrador), status });
    }

    // Installments first … first + count − 1 of 40,00, due monthly from 10/01/2024, pending, each
    // with its stored code.
    void insertBooklet(qint64 holder, int first = 1, int count = 12, Money valor = Money::fromReais(40))
    {
        // For example first = 13, count = 12 gives installments 13 to 24, with 13 due 10/01/2024
        // and 24 due 10/12/2024. The first column is holder * 100 on every row of the holder.
        for (int p = first; p < first + count; ++p) {
            conn().exec(
                QStringLiteral("insert into boleto values (?, ?, ?, ?, ?, 'PENDENTE', NULL, ?, NULL)"),
                { holder * 100, holder, p, valor, QDate(2024, 1, 10).addMonths(p - first),
                    installmentBarcode(holder, p) });
        }
    }

    void setInstallment(qint64 holder, int parcela, const QString& assignments)
    {
        // The assignments are pasted into the SQL as given; holder and number pick one
        // installment.
        conn().exec(QStringLiteral("update boleto set ") + assignments
            + QStringLiteral(" where id_cliente = %1 and parcela_boleto = %2").arg(holder).arg(parcela));
    }

    QString installment(qint64 holder, int parcela, const QString& column)
    {
        // Returns the first row's value as text, so column may be any expression, such as a concat
        // of several fields.
        return conn()
            .query(QStringLiteral("select ") + column
                + QStringLiteral(" from boleto where id_cliente = %1 and parcela_boleto = %2")
                      .arg(holder)
                      .arg(parcela))
            .text(0, 0);
    }

    qint64 cashCount(const QString& where = QStringLiteral("1"))
    {
        // The default condition "1" counts every entry in caixa.
        return conn().query(QStringLiteral("select count(*) from caixa where ") + where).integer(0, 0);
    }
};

} // namespace zova::test
