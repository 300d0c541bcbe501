#pragma once

#include <QDate>
#include <QString>

namespace zova {

class Connection;

// Fills the connection's scratch table `temporaria` with one row per active holder having open
// installments of the current booklet overdue on `today` and due within the period (city empty:
// any city): id, name, status, city/state, their sum and their number. The table is a temporary
// table of the connection, shadowing the shared one, so two workstations never mix their rows;
// it keeps the last result until the next fill.
void fillOverdueCounts(
    Connection& conn, const QDate& today, const QDate& from, const QDate& to, const QString& city);

} // namespace zova
