#pragma once

#include "db/result_set.h"

#include <QString>
#include <optional>

namespace zova {

class Connection;
class Session;

// The operators who may log in (table `operador`), by name.
ResultSet loadOperators(Connection& db);
bool loginExists(Connection& db, const QString& login);

bool hasOperators(Connection& db);
// The first operator of a new office, only while there is none (another workstation may have
// registered one meanwhile): false, and nothing written, once one exists. Raises DbError.
bool insertFirstOperator(Session& session, const QString& nome, const QString& senha, const QString& login);

// Each change is stored together with its activity-log entry, or not at all; raises DbError.
void insertOperator(Session& session, const QString& nome, const QString& senha, const QString& login);
// Every operator of that name goes (names are how the office tells them apart).
void deleteOperator(Session& session, const QString& nome);
void changeOperatorPassword(Session& session, const QString& nome, const QString& senha);

// The single row of `parametros`: inactivation days and grace days; a missing value is null.
struct ParameterRow {
    std::optional<qint64> inativarDias;
    std::optional<qint64> carenciaDias;
};
ResultSet loadParameters(Connection& db);
void insertParameters(Connection& db, const ParameterRow& row);
// Changes the row that held `before`; false when no row held it (removed or changed at another
// workstation meanwhile), and then nothing was written.
bool updateParameters(Connection& db, const ParameterRow& before, const ParameterRow& after);
void deleteParameters(Connection& db, const ParameterRow& row);

} // namespace zova
