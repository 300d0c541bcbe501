#pragma once

#include "layouts/report_document.h"

namespace zova {

// The conference of a PIX reconciliation, landscape: one line per PIX the bank listed (date, time,
// payer, value, end-to-end id), the installment it paid (holder, number, due date, value), what
// came of it and why; after the last line the amount received and the counts. Rows: data, hora,
// pagador, valor_pix, end_to_end_id, titular, parcela, vencimento, valor_parcela, situacao, motivo.
ReportLayout pixConferenceLayout();

struct PixConferenceTexts {
    QString title; // "CONFERÊNCIA DA CONCILIAÇÃO PIX: ..." with the period
    QString caption; // the window's caption, at the foot
    QString operatorName;
    QString totalReceived; // "R$ 1.234,50"
    QString counts; // "RECEBIDOS: 3 (R$ ...) - NÃO RECEBIDOS: 2 (R$ ...): 1 JÁ PAGA, ..."
};
ReportDocument pixConferenceReport(
    const ResultSet& rows, const PixConferenceTexts& texts, const QDateTime& printedAt);

} // namespace zova
