#pragma once

#include "db/result_set.h"
#include "layouts/report_document.h"

#include <QDateTime>

namespace zova {

// Everything the office holds about one holder, as read from the database: the holder's row,
// then the rows of each table that names the holder.
struct PersonalData {
    ResultSet holder; // clientes, one row (none for an unknown code)
    ResultSet dependents; // dependentes
    ResultSet notes; // historico
    ResultSet current; // boleto: the current booklet
    ResultSet closed; // boleto_fechado: installments of settled booklets
    ResultSet pending; // boleto_atrasado: pending booklets
    ResultSet cash; // caixa: the amounts received
    ResultSet fees; // adesao: enrolment fees
    bool delivered = false; // carne_entregue: the booklet was delivered
    ResultSet log; // the activity-log entries naming the holder or a dependent
};

// The holder's data as a printed report: the registry block, then one section per table (with
// "Nenhum registro." for an empty one); the page number at the top and the date at the foot.
ReportDocument personalDataReport(const PersonalData& data, const QString& title, const QDateTime& printedAt);

} // namespace zova
