#pragma once

#include "layouts/layout_definition.h"

namespace zova {

// The payment map: a block per holder (code, name, collector, telephones, address, district,
// city, route code) and a line per installment (number, value, due date, status, payment date
// and form). Fields: id, titular, cobrador, telefone, celular, endereco, numero, bairro, cidade,
// codrota, parcela_boleto, valor_parcela_boleto, vencimento_parcela_boleto, status_parcela_boleto,
// pgto_parcela_boleto, f_pagamento. With `receivedChart`, a band after the last row holds the
// chart the caller sets (element kReceivedChart, band kReceivedChartBand).
ReportLayout paymentMapLayout(bool receivedChart = false);
inline constexpr QStringView kReceivedChart = u"receivedChart";
inline constexpr QStringView kReceivedChartBand = u"receivedChartBand";

// One holder's financial summary, made only of labels the caller fills: "codigo", "titular",
// "cidade", "uf", "diaVenc"; per booklet ("atual", "fechado", "pendente") "<booklet>Parcelas",
// "<booklet>Pagas", "<booklet>APagar" (not for "fechado"), "<booklet>Pago", "<booklet>AReceber"
// (not for "fechado"); and "totalPago", "totalAPagar".
ReportLayout holderFinanceLayout();

} // namespace zova
