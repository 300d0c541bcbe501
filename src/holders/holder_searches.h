#pragma once

#include "db/connection.h"
#include "db/result_set.h"

#include <QString>
#include <QStringList>

namespace zova {

// The LIKE pattern of the advanced search: any part of the name. "%" stands for any text (the
// operator's wildcard, so "%" alone finds everybody); "_", "\" and quotes are plain text.
QString nameSearchPattern(const QString& typed);

// Holders of every status whose name contains `typed`, ordered by name: id, titular, cidade,
// vencimento, cobrador, status.
ResultSet searchHoldersByName(Connection& db, const QString& typed);

// Names of the dependents of active holders, trimmed, without empties or repeats, in order.
QStringList activeDependentNames(Connection& db);

// Active holders with a dependent of exactly that name (blanks around a stored name ignored),
// ordered by name: id, titular, cidade, vencimento, cobrador.
ResultSet searchHoldersByDependent(Connection& db, const QString& name);

} // namespace zova
