#pragma once

#include "layouts/layout_definition.h"

namespace zova {

// The cash book over a period, landscape: holder code, name, installment, collector or seller,
// amount, due and payment dates, form of payment; "TOTAL RECEBIDO:" after the last line.
ReportLayout cashReportLayout();

} // namespace zova
