#pragma once

#include "core/money.h"
#include "db/connection.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

namespace zova {

// A collector's settling-up with the office: what he collected in the field, his commission,
// what he paid out, and the stubs he handed in. Not a cash-book entry.
struct ExternalReceipt {
    QDate data;
    QString cobrador;
    QString cidade;
    Money bruto;
    Money comissao;
    std::optional<Money> despesas; // none typed
    QString descDespesa;
    qint64 tickets = 0;

    // Gross less commission and expenses.
    Money liquido() const;
    // Gross × commission ÷ 100, kept in the row and never shown.
    Money valorComissao() const;
};

// Stores the receipt under the next free code and returns that code. Throws DbError.
qint64 insertExternalReceipt(Connection& conn, const ExternalReceipt& receipt);

// Deletes the receipt; false when it no longer exists (deleted on another workstation).
bool deleteExternalReceipt(Connection& conn, qint64 codigo);

// Which receipts to list: a period (both days included) and, when not empty, one collector and
// one city.
struct ExternalReceiptFilter {
    QDate from;
    QDate to;
    QString cobrador;
    QString cidade;
};

// Codigo, Data, Cobrador, Cidade, ValorBruto, Comissao, Despesas, DescDespesa, Ticket and
// ValorLiquido of the receipts the filter takes, newest date first.
ResultSet loadExternalReceipts(Connection& conn, const ExternalReceiptFilter& filter);

struct ExternalReceiptTotals {
    Money bruto;
    Money comissao;
    Money despesas;
    Money liquido;
    qint64 tickets = 0;
};
ExternalReceiptTotals totalExternalReceipts(const ResultSet& rows);

// Collectors of holders of any status (for the entry), trimmed, in name order.
QStringList holderCollectors(Connection& conn);
// Cities of the collector's active holders.
QStringList collectorCities(Connection& conn, const QString& cobrador);
// Collectors and cities that have receipts (for the query lists).
QStringList receiptCollectors(Connection& conn);
QStringList receiptCities(Connection& conn);

} // namespace zova
