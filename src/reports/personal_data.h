#pragma once

#include "layouts/personal_data_layout.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

namespace zova {

class Connection;
class Session;

// Holders found by what the operator typed: a code (digits only), a CPF (11 digits, with or
// without its punctuation) or part of a name; any status, by name. At most 200.
ResultSet findHolders(Connection& conn, const QString& typed);

// The activity-log entries that name the holder: texts ending in "TITULAR " / "TITULAR: " /
// "CLIENTE " + the name (when `byName`), the dependents' entries ("DEPENDENTE: ... DO TITULAR "
// + code) and the entries of these tools (ending in "TITULAR CÓDIGO " + code). By code.
ResultSet holderLogEntries(Connection& conn, qint64 id, const QString& titular, bool byName = true);

// Every row the office holds about the holder and their dependents.
PersonalData loadPersonalData(Connection& conn, qint64 id);

// The same data for the holder's own programs: one JSON document (tables by their names, rows
// as objects by column, money as decimal text with a point, dates yyyy-MM-dd, NULL as null).
QByteArray personalDataJson(const PersonalData& data, const QDateTime& generatedAt);

// Writes the JSON into a ZIP archive (deflate) at `path`, replacing the file only once the
// archive is whole. Empty on success, otherwise what went wrong.
QString writePersonalDataZip(const PersonalData& data, const QDateTime& generatedAt, const QString& path);

// The name the archive is offered under: "DadosTitular_000123.zip".
QString personalDataFileName(qint64 id);

// Activity-log texts of these tools: they name the holder by code only, never by personal data.
QString reportLogText(qint64 id);
QString exportLogText(qint64 id);

} // namespace zova
