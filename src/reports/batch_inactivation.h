#pragma once

#include <QDate>
#include <QString>

namespace zova {

class Connection;
class Session;
class SqlText;

// `InativarDias` of `Parametros`; 0 when there is no parameter row or it is below 1.
int inactivationDays(Connection& conn);

// The active holders who never used the plan with open installments of the current booklet due
// more than `days` days before `today`, by code: id, titular, Parcelas (how many qualify),
// valor_parcela_boleto and Dias (the amount and the days late of the oldest of them),
// TotalVencido (their sum), Vencimento (the latest of their due dates).
void composeDefaultersQuery(SqlText& sql, const QDate& today, int days);

// Sets one holder to INATIVO with its activity-log entry, in one transaction. False when the
// holder was no longer active (another workstation changed it): nothing is written then.
bool inactivateHolder(Session& session, qint64 id, const QString& titular);

} // namespace zova
