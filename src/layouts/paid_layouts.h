#pragma once

#include "layouts/layout_definition.h"

#include <QStringList>

namespace zova {

// The payment forms, in the order of the MOEDA lists and of the printed breakdown.
const QStringList& paymentForms();

// Paid installments (landscape): code, holder, city, state, installment, amount, due and payment
// dates, form; the summary breaks the amount down by payment form (labels "moeda0" ... "moeda6",
// in paymentForms() order) above "TOTAL EM RECEBIMENTOS:" ("total").
ReportLayout paidInstallmentsLayout();

// The holders up to date: "Codigo", "Nome", "Cidade", "Celular", "UF"; the summary line
// "TOTAL ADIMPLENTES: ..." is the label "count".
ReportLayout upToDateListLayout();

// The holders to inactivate: code, name, unit amount, number of installments, total overdue,
// days; summary labels "count" and "totalLine" hold whole lines.
ReportLayout inactivationLayout();

} // namespace zova
