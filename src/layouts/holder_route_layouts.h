#pragma once

#include "layouts/layout_definition.h"

namespace zova {

// Names of the labels the calling window fills in the yearly booklet list.
inline constexpr QStringView kSummaryLineElement = u"summaryLine";
inline constexpr QStringView kSignatureBand = u"signature";
inline constexpr QStringView kSignatureCaptionElement = u"signatureCaption";

// A collector's route list, portrait, one block per holder: name, city, due day and collector;
// address and number; district; a thin space after each block.
ReportLayout collectorHoldersLayout();

// A seller's holders, portrait, one block per holder: name, city, contract date and seller;
// address and number; district and route code.
ReportLayout sellerHoldersLayout();

// Holders with open installments in a year: code, name, city, collector; the count line at the
// end, then a collector's signature band, hidden unless the caller shows it.
ReportLayout bookletsByYearLayout();

} // namespace zova
