/*
 * Builds the portrait layouts that list holders as blocks of captioned values, and the yearly
 * booklet list. Each block layout starts from blockLayout and adds one 17 mm detail band.
 * captionedLine draws the block's first line, then addressLine bolds that line's name value and
 * adds the address line beneath it. finishBlocks closes with a ruled spacer and the page footer.
 * The order matters because addressLine reaches into elements the first line already added. The
 * booklet list uses the shared listing helpers plus two summary bands whose named labels the
 * caller fills.
 */
#include "layouts/holder_route_layouts.h"

#include "layouts/listing_layout.h"

using namespace Qt::StringLiterals;

namespace zova {
namespace {

// One caption-over-value cell; x and w are millimetres from the band's left edge, and w is ignored
// for the last cell of a line.
struct Captioned {
    double x;
    double w;
    QString caption;
    QString field;
};

// Captions over their fields on one line of the block, widths in millimetres (the last one
// runs to the right edge).
void captionedLine(Band& band, double y, double pageWidth, const std::vector<Captioned>& items)
{
    for (size_t i = 0; i < items.size(); ++i) {
        const Captioned& c = items[i];
        // The last cell stretches to the content width: on A4 portrait with 10 mm margins that
        // width is 190, so the collector's cell at x 155 gets 35 mm.
        const double w = i + 1 == items.size() ? pageWidth - c.x : c.w;
        // Caption 3.2 mm tall with its value directly beneath, 4.2 mm tall, so a line takes 7.4 mm
        // from y.
        band.label(QRectF(c.x, y, w, 3.2), c.caption, kBlockCaption);
        band.field(QRectF(c.x, y + 3.2, w, 4.2), c.field, kBlockValue);
    }
}

ReportLayout blockLayout(const QString& title)
{
    ReportLayout layout = listingLayout();
    layout.previewZoomPercent = 110;
    addListingPageHeader(layout, title);
    return layout;
}

// Under a block's first line (the holder's name, now bold): address, number and district, and
// what follows them (the route code), captions over values as on the first line.
void addressLine(Band& block, double w, std::vector<Captioned> after = {})
{
    // elements[1] is the first line's value field, because captionedLine adds a label then a field
    // for each cell; the first line must already be in the band.
    block.elements[1].style.setBold();
    // With nothing after it, the district is the last cell and its 0 width becomes 190 - 98 = 92
    // mm; otherwise it is 58 mm wide and ends at 156, where the seller's route code starts.
    std::vector<Captioned> items { { 0, 84, u"ENDEREÇO"_s, u"endereco"_s }, { 84, 14, u"N°"_s, u"numero"_s },
        { 98, after.empty() ? 0.0 : 58.0, u"BAIRRO"_s, u"bairro"_s } };
    items.insert(items.end(), after.begin(), after.end());
    // Starting at 8.3, the line ends at 15.7 mm, inside the 17 mm detail band.
    captionedLine(block, 8.3, w, items);
}

void finishBlocks(ReportLayout& layout)
{
    const double w = layout.page.contentRectMm().width();
    // A spacer band prints after each row's detail bands, so every holder's block is followed by
    // this grey hairline.
    Band& spacer = layout.addBand(BandKind::Spacer, 2.5, u"spacer"_s);
    spacer.line(QPointF(0, 1.2), QPointF(w, 1.2), 0.1).penColor = QColor(0xbb, 0xbb, 0xbb);
    addListingPageFooter(layout);
}

} // namespace

ReportLayout collectorHoldersLayout()
{
    ReportLayout layout = blockLayout(u"TITULARES DO COBRADOR"_s);
    const double w = layout.page.contentRectMm().width();
    Band& block = layout.addBand(BandKind::Detail, 17.0, u"detail"_s);
    captionedLine(block, 0.5, w,
        { { 0, 80, u"TITULAR"_s, u"titular"_s }, { 80, 55, u"CIDADE"_s, u"cidade"_s },
            { 135, 20, u"VENCIMENTO"_s, u"vencimento"_s }, { 155, 0, u"COBRADOR"_s, u"cobrador"_s } });
    addressLine(block, w);
    finishBlocks(layout);
    return layout;
}

ReportLayout sellerHoldersLayout()
{
    ReportLayout layout = blockLayout(u"TITULARES DO VENDEDOR"_s);
    const double w = layout.page.contentRectMm().width();
    Band& block = layout.addBand(BandKind::Detail, 17.0, u"detail"_s);
    captionedLine(block, 0.5, w,
        { { 0, 80, u"TITULAR"_s, u"titular"_s }, { 80, 55, u"CIDADE"_s, u"cidade"_s },
            { 135, 22, u"DT CONTRATO"_s, u"datacontrato"_s }, { 157, 0, u"VENDEDOR"_s, u"vendedor"_s } });
    // The route code becomes the last cell, so it runs from 156 to the right edge (34 mm in
    // portrait).
    addressLine(block, w, { { 156, 0, u"CÓDIGO DE ROTA"_s, u"codrota"_s } });
    // setFieldFormat lower-cases the key, so the format applies however the column name is cased.
    layout.setFieldFormat(u"datacontrato"_s, u"dd/mm/yyyy"_s);
    finishBlocks(layout);
    return layout;
}

ReportLayout bookletsByYearLayout()
{
    ReportLayout layout = listingLayout();
    // The widths sum to 190, so in portrait columnSpans scales them by exactly 1 and they print at
    // these millimetres.
    const std::vector<ListColumn> columns = {
        { u"CÓD."_s, u"id"_s, 14, Qt::AlignRight },
        { u"TITULAR"_s, u"titular"_s, 80 },
        { u"CIDADE"_s, u"cidade"_s, 50 },
        { u"COBRADOR"_s, u"cobrador"_s, 46 },
    };
    addListingPageHeader(layout, u"RELATÓRIO DE CARNÊS GERADOS POR ANO"_s, 10.0);
    addColumnCaptions(layout, BandKind::ColumnHeader, columns);
    addDetailLine(layout, columns, 4.5, 8.0);
    const double w = layout.page.contentRectMm().width();
    Band& summary = layout.addBand(BandKind::Summary, 9.0, u"summary"_s);
    summary.line(QPointF(0, 1), QPointF(w, 1), 0.3);
    // Left empty; the caller writes the count line through kSummaryLineElement, and the text wraps
    // if it runs long.
    summary.label(QRectF(0, 2, w, 6), QString(), TextStyle().size(8.5).setBold().wrap())
        .named(kSummaryLineElement.toString());
    Band& signature = layout.addBand(BandKind::Summary, 36.0, kSignatureBand.toString());
    // A hidden band is not printable. The caller shows it with setVisible(kSignatureBand, true),
    // which finds no element of that name and so reaches the band.
    signature.visible = false;
    signature.label(QRectF(0, 4, w, 10),
        u"Abaixo assino confirmando o recebimento do(s) carnê(s) do(s) meu(s) titular(es) para entrega."_s,
        TextStyle().size(9).wrap());
    // A 100 mm signature rule centred on the content width, with a 120 mm caption under it centred
    // the same way.
    signature.line(QPointF(w / 2 - 50, 28), QPointF(w / 2 + 50, 28), 0.25);
    signature.label(QRectF(w / 2 - 60, 29, 120, 5), QString(), TextStyle().size(8.5).align(Qt::AlignHCenter))
        .named(kSignatureCaptionElement.toString());
    addListingPageFooter(layout);
    return layout;
}

} // namespace zova
