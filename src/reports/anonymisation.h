#pragma once

#include <QDate>
#include <QString>

namespace zova {

class Session;
class SqlText;

// How long a former holder is kept before the anonymisation offers them, unless told otherwise.
inline constexpr int kDefaultInactiveYears = 5;

// The former holders whose personal data may go: status "INATIVO", not anonymised yet, nothing
// open (no installment other than "PAGO" in the current booklet nor in a pending booklet), and
// whose last activity (the latest of the contract date, any due or payment date of their
// installments, any cash-book or enrolment-fee date and any history note) is known and more
// than `years` years before `today`. Columns: id, titular, cidade, uf, datacontrato,
// UltimaAtividade. By code; with `onlyId`, that holder alone.
void composeFormerHoldersQuery(SqlText& sql, const QDate& today, int years, qint64 onlyId = 0);

// "TITULAR ANONIMIZADO " + code, "DEPENDENTE ANONIMIZADO " + code.
QString anonymisedHolderName(qint64 id);
QString anonymisedDependentName(qint64 id);

// An activity-log text of the holder with the personal data taken out: the holder's name at its
// end becomes `anonymous`, a dependent's name becomes "DEPENDENTE ANONIMIZADO" and the text of a
// history note "ANONIMIZADO". Anything else stays as it was.
QString anonymiseLogText(const QString& acao, const QString& titular, const QString& anonymous);

// Replaces the holder's personal data in one transaction: the registry (name, CPF, RG, birth
// date, address, phones, religion), the dependents' names, CPFs, RGs and birth dates, the history
// notes' texts, the name copied into the cash book and the scratch table, and the log entries
// naming the holder (by name only when no other holder bears the same one). Amounts, dates,
// statuses, the plan, city and collector stay. Writes its own log entry with the code. False,
// with nothing written, when the holder no longer qualifies (checked again inside).
bool anonymiseHolder(Session& session, qint64 id, const QDate& today, int years);

// The activity-log text of one anonymised holder, and of a finished run.
QString anonymisedLogText(qint64 id);
QString anonymisationRunLogText(int done, int listed, int years);

} // namespace zova
