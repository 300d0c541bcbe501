#pragma once

#include "layouts/layout_definition.h"

namespace zova {

// Installments grouped by holder: a block with the holder's contract, code, name, collector,
// telephones, address, city, district and route code, then one line per installment, and the
// "TOTAL A RECEBER:" amount at the foot of every page. The payment date and form columns print
// only with `showPayment`. Fields: id, contrato, titular, cobrador, telefone, celular, endereco,
// numero, cidade, bairro, codrota, parcela_boleto, valor_parcela_boleto, vencimento_parcela_boleto,
// pgto_parcela_boleto, f_pagamento.
ReportLayout installmentsByHolderLayout(
    bool showPayment = false, const QString& totalCaption = QStringLiteral("TOTAL A RECEBER:"));

// One line per holder: code, name, city, amount ("valor") and number ("total") of installments,
// with "TOTAL A RECEBER:" at the foot of every page.
ReportLayout overdueTotalsLayout();

// Every installment of the pending booklets of active holders (landscape, 110 % preview).
ReportLayout pendingBookletsLayout();

} // namespace zova
