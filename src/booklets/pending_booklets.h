#pragma once

#include "db/connection.h"

#include <QDate>

namespace zova {

// The holder's pending installments with the holder's name and address, oldest due date first.
ResultSet loadPendingInstallments(Connection& conn, qint64 holderId);

// Removes one pending installment (the cash book is not touched). Returns the rows removed.
quint64 deletePendingInstallment(Connection& conn, qint64 holderId, qint64 parcela, const QDate& due);

} // namespace zova
