#pragma once

#include "db/result_set.h"

#include <QDate>

class QWidget;

namespace zova {

class Connection;
class ReportOutput;
class Session;

// Every installment of the pending booklets of active holders, whatever its status or date,
// by holder and installment.
ResultSet pendingBookletInstallments(Connection& conn);

// The active holders without an open installment of the current booklet due before `today` (one
// due today is not late yet), by name: "Codigo", "Nome", "Celular" (their telephone), "Cidade",
// "UF". One statement for all holders.
ResultSet upToDateHolders(Connection& conn, const QDate& today);

// Menu entries that print without a window of their own, their listing read off the window's
// thread (a small window counts the rows and can cancel: nothing printed). Database errors are
// shown ("Erro"), and nothing printed.
// "Relatório de Carnês com Pendências": with no row, only the information message.
void printPendingBooklets(Session& session, ReportOutput& output, QWidget* parent);
// "Adimplentes - Relação": the list up to the session's today, then the activity-log entry.
void printUpToDateList(Session& session, ReportOutput& output, QWidget* parent);

} // namespace zova
