#pragma once

#include "layouts/report_document.h"

namespace zova {

// Names of the header labels the calling window fills, besides the listing's title and caption.
inline constexpr QStringView kHolderNameElement = u"holderName";
inline constexpr QStringView kHolderCodeElement = u"holderCode";

// One holder's installments, portrait: the title, "TITULAR" and "CÓDIGO" with the holder, then
// PARCELA, VALOR, VENCIMENTO, PAGAMENTO, STATUS, CIDADE, UF, MOEDA per row. Serves the closed
// booklets and the pending ones; columns the rows lack print blank.
ReportLayout bookletHistoryLayout();

// The layout filled: title, holder name, holder id as "0000", the caption in the footer.
ReportDocument bookletHistoryReport(const ResultSet& rows, const QString& title, const QString& holderName,
    qint64 holderId, const QString& caption, const QDateTime& printedAt);

} // namespace zova
