/*
 * Builds the shared look of printed listings: an A4 page, a framed title header with page numbers,
 * grey caption boxes, ruled detail lines, a footer, total lines, captioned fields and framed cell
 * grids. Column widths are relative. columnSpans turns them into millimetre spans across the
 * content width. addColumnCaptions and addDetailLine both use it, so captions and values line up.
 * Labels left empty and named here are filled later by the caller through the names in
 * listing_layout.h.
 */
#include "layouts/listing_layout.h"

using namespace Qt::StringLiterals;

namespace zova {
namespace {

constexpr double kInsetMm = 1.0; // text off the box edges
const QColor kCaptionFill(0xdd, 0xdd, 0xdd);
const QColor kRuleColour(0xbb, 0xbb, 0xbb);

double contentWidth(const ReportLayout& layout)
{
    return layout.page.contentRectMm().width();
}

} // namespace

ReportLayout listingLayout(QPageLayout::Orientation orientation)
{
    ReportLayout layout;
    layout.page = PageSetup::a4(orientation, 10.0);
    layout.documentName = u"Relatorio"_s;
    return layout;
}

std::vector<std::pair<double, double>> columnSpans(
    const ReportLayout& layout, const std::vector<ListColumn>& columns)
{
    double total = 0;
    for (const ListColumn& c : columns)
        total += c.width;
    std::vector<std::pair<double, double>> spans;
    double x = 0;
    // Example: widths 14, 80, 48, 26 and 24 sum to 192, so on 190 mm each is scaled by 190/192 and
    // the first becomes about 13.85 mm. A zero total (no columns, or all widths 0) gives scale 0
    // instead of a division by zero.
    const double scale = total > 0 ? contentWidth(layout) / total : 0;
    for (const ListColumn& c : columns) {
        // Spans are laid edge to edge from x 0, so the last one ends at the content width.
        spans.emplace_back(x, c.width * scale);
        x += c.width * scale;
    }
    return spans;
}

Band& addListingPageHeader(ReportLayout& layout, const QString& title, double titlePointSize)
{
    const double w = contentWidth(layout);
    Band& band = layout.addBand(BandKind::PageHeader, 16.0, u"pageHeader"_s);
    // The page number sits right-aligned in the top 4 mm, above the title frame.
    band.systemText(
        QRectF(w - 50, 0, 50, 4), u"Página {page} de {pages}"_s, TextStyle().size(7.5).align(Qt::AlignRight));
    // The frame spans 4.5 to 13.5 mm; the title box inside it is 2 mm in from each side.
    band.frame(QRectF(0, 4.5, w, 9), 0.3);
    band.label(QRectF(2, 4.5, w - 4, 9), title,
            TextStyle().size(titlePointSize).setBold().align(Qt::AlignHCenter))
        .named(kTitleElement.toString());
    return band;
}

Band& addColumnCaptions(ReportLayout& layout, BandKind kind, const std::vector<ListColumn>& columns,
    double heightMm, double pointSize)
{
    Band& band = layout.addBand(kind, heightMm, u"captions"_s);
    const auto spans = columnSpans(layout, columns);
    for (size_t i = 0; i < columns.size(); ++i) {
        const auto [x, w] = spans[i];
        // Frames are 0.5 mm shorter than the band, leaving a gap under the captions.
        band.frame(QRectF(x, 0, w, heightMm - 0.5), 0.15, kCaptionFill);
        // The text is inset kInsetMm on both sides, so it is 2 mm narrower than its column.
        band.label(QRectF(x + kInsetMm, 0, w - 2 * kInsetMm, heightMm - 0.5), columns[i].caption,
            TextStyle().size(pointSize).setBold().align(columns[i].alignment));
    }
    return band;
}

Band& addDetailLine(
    ReportLayout& layout, const std::vector<ListColumn>& columns, double heightMm, double pointSize)
{
    Band& band = layout.addBand(BandKind::Detail, heightMm, u"detail"_s);
    const auto spans = columnSpans(layout, columns);
    for (size_t i = 0; i < columns.size(); ++i) {
        const auto [x, w] = spans[i];
        Element& field = band.field(QRectF(x + kInsetMm, 0, w - 2 * kInsetMm, heightMm), columns[i].field,
            TextStyle().size(pointSize).align(columns[i].alignment));
        // stretching turns on word wrap and lets the band grow to the wrapped text.
        if (columns[i].wraps)
            field.stretching();
    }
    // Drawn 0.05 mm above the bottom; atBottom keeps that distance when a wrapping column makes
    // the band taller, so the rule stays under the row.
    band.line(QPointF(0, heightMm - 0.05), QPointF(contentWidth(layout), heightMm - 0.05), 0.1)
        .atBottom()
        .penColor
        = kRuleColour;
    return band;
}

Band& addListingPageFooter(ReportLayout& layout)
{
    const double w = contentWidth(layout);
    Band& band = layout.addBand(BandKind::PageFooter, 7.0, u"pageFooter"_s);
    band.line(QPointF(0, 1.5), QPointF(w, 1.5), 0.3);
    const TextStyle small = TextStyle().size(7.5);
    // The footer is split 40/30/30 percent of the width, which in portrait is 76, 57 and 57 mm.
    band.label(QRectF(0, 2, w * 0.4, 5), QString(), small).named(kCaptionElement.toString());
    band.label(QRectF(w * 0.4, 2, w * 0.3, 5), QString(), TextStyle(small).align(Qt::AlignHCenter))
        .named(kPrintedByElement.toString());
    band.systemText(
        QRectF(w * 0.7, 2, w * 0.3, 5), u"{date} {time}"_s, TextStyle(small).align(Qt::AlignRight));
    return band;
}

void addCaptionedField(Band& band, double x, double y, double w, const QString& caption, const QString& field)
{
    band.label(QRectF(x, y, w, 3.2), caption, kBlockCaption);
    // Caption 3.2 mm tall, value 4.0 mm tall directly under it.
    band.field(QRectF(x, y + 3.2, w, 4.0), field, kBlockValue);
}

void addFramedCells(Band& band, double width, const std::vector<std::vector<FramedCell>>& rows,
    const FramedCellMetrics& m, const std::function<QString(const FramedCell&)>& value)
{
    static const QColor cellLine(0x90, 0x9C, 0xAB);
    static const QColor captionInk(0x3E, 0x51, 0x68);
    double y = m.top;
    for (const std::vector<FramedCell>& row : rows) {
        // Sum of the fixed widths in this row; a cell of width 0 takes the width minus that sum.
        // Example: widths 40, 0 and 30 across 190 leave 120 mm for the middle cell.
        double fixed = 0;
        for (const FramedCell& c : row)
            fixed += c.width;
        double x = 0;
        for (const FramedCell& c : row) {
            const double w = c.width > 0 ? c.width : width - fixed;
            band.frame(QRectF(x, y, w, m.height), 0.15).pen(cellLine);
            // Caption and value sit 1.2 mm in from the cell frame on each side.
            band.label(QRectF(x + 1.2, y + m.captionTop, w - 2.4, m.captionHeight),
                QString::fromUtf16(c.caption), TextStyle().size(6).setBold().inColor(captionInk));
            // value is called once per cell to get its text.
            band.label(QRectF(x + 1.2, y + m.valueTop, w - 2.4, m.valueHeight), value(c),
                TextStyle().size(m.valuePointSize));
            x += w;
        }
        // Every row, the last included, adds its gap.
        y += m.height + m.gap;
    }
    // Replaces the band's height with top + rows × (height + gap) + bottom. For two rows 8 mm high
    // with gap 1, top 2 and bottom 1, that is 2 + 18 + 1 = 21 mm.
    band.heightMm = y + m.bottom;
}

Band& addTotalLine(ReportLayout& layout, BandKind kind, const QString& caption, const QString& amountName)
{
    const double w = contentWidth(layout);
    // The band is named after the amount, giving "totalBand" with the default name.
    Band& band = layout.addBand(kind, 8.0, amountName + u"Band"_s);
    band.line(QPointF(0, 1), QPointF(w, 1), 0.3);
    const TextStyle bold = TextStyle().size(9).setBold();
    // The caption is right-aligned in a 70 mm box ending 40 mm from the right edge; the amount
    // takes the last 38 mm, leaving a 2 mm gap.
    band.label(QRectF(w - 110, 2, 70, 5.5), caption, TextStyle(bold).align(Qt::AlignRight));
    // Named so that setText(amountName, ...) fills the amount.
    band.label(QRectF(w - 38, 2, 38, 5.5), QString(), TextStyle(bold).align(Qt::AlignRight))
        .named(amountName);
    return band;
}

} // namespace zova
