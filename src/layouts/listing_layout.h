#pragma once

#include "layouts/layout_definition.h"

#include <functional>
#include <vector>

namespace zova {

// The look every listing shares. Names of the elements a calling window fills:
inline constexpr QStringView kTitleElement = u"title"; // page header, centred bold title
inline constexpr QStringView kCaptionElement = u"caption"; // page footer, left: the window caption
inline constexpr QStringView kPrintedByElement = u"printedBy"; // page footer, centre: "Impresso por: ..."
inline constexpr QStringView kTotalElement = u"total"; // total line amount

struct ListColumn {
    QString caption;
    QString field;
    double width; // relative: the columns share the width inside the margins in proportion
    Qt::Alignment alignment = Qt::AlignLeft;
    bool wraps = false; // printed whole on as many lines as it needs, the row growing to fit
};

// A4 with 10 mm margins, proposed file name "Relatorio".
ReportLayout listingLayout(QPageLayout::Orientation orientation = QPageLayout::Portrait);

// The title centred in bold inside a frame across the page and the page number at the top right.
Band& addListingPageHeader(ReportLayout& layout, const QString& title, double titlePointSize = 11.0);
// Bold captions in grey boxes over the columns.
Band& addColumnCaptions(ReportLayout& layout, BandKind kind, const std::vector<ListColumn>& columns,
    double heightMm = 5.0, double pointSize = 7.5);
// One line per row with the columns' fields under the captions, a faint rule beneath; wrapping
// columns make the row as tall as their text.
Band& addDetailLine(ReportLayout& layout, const std::vector<ListColumn>& columns, double heightMm = 4.5,
    double pointSize = 7.5);
// A rule, then the caption at the left, "Impresso por" in the centre, date and time at the right.
Band& addListingPageFooter(ReportLayout& layout);
// A caption and its amount at the right edge ("TOTAL A RECEBER:" R$ ...), the amount named "total".
Band& addTotalLine(ReportLayout& layout, BandKind kind, const QString& caption,
    const QString& amountName = kTotalElement.toString());

// The small grey bold caption and the value of a holder's block of fields.
inline const TextStyle kBlockCaption = TextStyle().size(6.5).setBold().inColor(QColor(0x33, 0x33, 0x33));
inline const TextStyle kBlockValue = TextStyle().size(8.5);
// A block's caption with its field beneath.
void addCaptionedField(
    Band& band, double x, double y, double w, const QString& caption, const QString& field);

// A holder's registry as rows of framed cells, each with a small caption above its value.
struct FramedCell {
    const char16_t* caption;
    const char16_t* field;
    double width; // mm; 0 takes what the row leaves
    const char16_t* format = u"";
};
// Where caption and value sit in a cell (mm from its top) and how the rows are spaced.
struct FramedCellMetrics {
    double top;
    double height;
    double gap;
    double bottom;
    double captionTop;
    double captionHeight;
    double valueTop;
    double valueHeight;
    double valuePointSize;
};
// Draws the rows across width and sets the band's height; value gives each cell's text.
void addFramedCells(Band& band, double width, const std::vector<std::vector<FramedCell>>& rows,
    const FramedCellMetrics& metrics, const std::function<QString(const FramedCell&)>& value);

// Left edge and width in millimetres of each column inside the margins.
std::vector<std::pair<double, double>> columnSpans(
    const ReportLayout& layout, const std::vector<ListColumn>& columns);

} // namespace zova
