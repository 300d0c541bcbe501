#pragma once

#include "layouts/layout_definition.h"

namespace zova {

// The external receipts listing, A4 landscape: title, the filter line ("filterLine"), one line
// per receipt (data, Cobrador, ValorBruto, Comissao, Despesas, DescDespesa, Ticket, ValorLiquido)
// and at the foot of every page "BALANÇO" with the totals the window fills: "totBruto",
// "totComissao", "totDespesas", "totTickets", "totLiquido". The footer prints the date written out
// ("longDate", filled by the caller), the time and the page count.
ReportLayout externalReceiptsLayout();

} // namespace zova
