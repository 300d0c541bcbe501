/*
 * Builds the overdue reports: a per-holder installment list, a totals list with one line per
 * holder, and a landscape list of pending booklets. The per-holder report is a group header keyed
 * on the holder id, followed by one detail line per installment. The block prints before the first
 * row and again whenever the id changes, so one holder's rows must be adjacent to share one block.
 * The payment date and payment method columns, captions and values alike, are named and hidden
 * unless showPayment, so the caller can also switch them with setVisible.
 */
#include "layouts/overdue_layouts.h"

#include "layouts/listing_layout.h"

using namespace Qt::StringLiterals;

namespace zova {
namespace {

// The holder's block: whole names and numbers on three lines of captions over values, the
// names given the room of the first line and the telephones beside the address.
void holderBlock(ReportLayout& layout, bool showPayment)
{
    Band& band = layout.addGroupHeader(u"id"_s, 30.0, u"holder"_s);
    const double w = layout.page.contentRectMm().width();
    // A thick rule opens each holder's block.
    band.line(QPointF(0, 0.6), QPointF(w, 0.6), 0.3);
    addCaptionedField(band, 0, 1.5, 24, u"CONTRATO"_s, u"contrato"_s);
    addCaptionedField(band, 24, 1.5, 13, u"CÓD."_s, u"id"_s);
    // elements.back() is the value field that addCaptionedField added last, so the code and name
    // values are bold, not their captions.
    band.elements.back().style.setBold();
    addCaptionedField(band, 37, 1.5, 82, u"TITULAR"_s, u"titular"_s);
    band.elements.back().style.setBold();
    // The last cell of each line runs to the right edge: 190 - 119 = 71 mm in portrait.
    addCaptionedField(band, 119, 1.5, w - 119, u"COBRADOR"_s, u"cobrador"_s);

    // Lines start 7.5 mm apart, and each takes 7.2 mm (a 3.2 mm caption over a 4.0 mm value).
    addCaptionedField(band, 0, 9.0, 104, u"ENDEREÇO"_s, u"endereco"_s);
    addCaptionedField(band, 104, 9.0, 22, u"Nº"_s, u"numero"_s);
    addCaptionedField(band, 126, 9.0, 32, u"TELEFONE"_s, u"telefone"_s);
    addCaptionedField(band, 158, 9.0, w - 158, u"CELULAR"_s, u"celular"_s);

    addCaptionedField(band, 0, 16.5, 70, u"CIDADE"_s, u"cidade"_s);
    addCaptionedField(band, 70, 16.5, 76, u"BAIRRO"_s, u"bairro"_s);
    addCaptionedField(band, 146, 16.5, w - 146, u"CÓDIGO DE ROTA"_s, u"codrota"_s);

    const QColor fill(0xdd, 0xdd, 0xdd);
    const TextStyle head = TextStyle().size(7).setBold().align(Qt::AlignHCenter);
    // These x positions match installmentLine's fields, so each caption box sits over its column.
    const struct {
        double x, w;
        const char16_t* caption;
        const char16_t* name; // the payment columns, shown on request
    } columns[] = { { 10, 20, u"PARCELA", nullptr }, { 32, 28, u"VALOR", nullptr },
        { 62, 28, u"VENCIMENTO", nullptr }, { 92, 28, u"PAGAMENTO", u"pagamentoCaption" },
        { 122, 40, u"MOEDA", u"moedaCaption" } };
    for (const auto& c : columns) {
        // The caption boxes span 24.5 to 29 mm, near the foot of the 30 mm band and just above the
        // first installment line.
        const QRectF box(c.x, 24.5, c.w, 4.5);
        // frame stays a valid reference after label() appends, because band elements are kept in a
        // deque.
        Element& frame = band.frame(box, 0.15, fill);
        Element& text = band.label(box, QString::fromUtf16(c.caption), head);
        if (c.name) {
            // Frames get the name plus "Box", for example "pagamentoCaptionBox", so a box and its
            // text can be shown or hidden separately.
            frame.named(QString::fromUtf16(c.name) + u"Box"_s).hidden(!showPayment);
            text.named(QString::fromUtf16(c.name)).hidden(!showPayment);
        }
    }
}

void installmentLine(ReportLayout& layout, bool showPayment)
{
    Band& band = layout.addBand(BandKind::Detail, 4.5, u"detail"_s);
    const TextStyle centred = TextStyle().size(8).align(Qt::AlignHCenter);
    band.field(QRectF(10, 0, 20, 4.5), u"parcela_boleto"_s, centred);
    // The value is right-aligned in 26 mm, ending 2 mm short of its 28 mm caption box.
    band.field(QRectF(32, 0, 26, 4.5), u"valor_parcela_boleto"_s, TextStyle().size(8).align(Qt::AlignRight));
    band.field(QRectF(62, 0, 28, 4.5), u"vencimento_parcela_boleto"_s, centred);
    // Named so the caller can toggle it together with the caption of the same column.
    band.field(QRectF(92, 0, 28, 4.5), u"pgto_parcela_boleto"_s, centred)
        .named(u"pagamentoField"_s)
        .hidden(!showPayment);
    band.field(QRectF(122, 0, 40, 4.5), u"f_pagamento"_s, centred)
        .named(u"moedaField"_s)
        .hidden(!showPayment);
}

} // namespace

ReportLayout installmentsByHolderLayout(bool showPayment, const QString& totalCaption)
{
    ReportLayout layout = listingLayout();
    addListingPageHeader(layout, u"RELATÓRIO DE ATRASADOS"_s);
    holderBlock(layout, showPayment);
    installmentLine(layout, showPayment);
    // The grand total once, after the last holder: at each page's foot it read as that page's.
    addTotalLine(layout, BandKind::Summary, totalCaption);
    addListingPageFooter(layout);
    // Installment numbers pad to two digits and amounts print as money wherever these fields
    // appear.
    layout.setFieldFormat(u"parcela_boleto"_s, u"00"_s);
    layout.setFieldFormat(u"valor_parcela_boleto"_s, u"R$##0.00"_s);
    return layout;
}

ReportLayout overdueTotalsLayout()
{
    ReportLayout layout = listingLayout();
    const std::vector<ListColumn> columns = {
        { u"CÓD."_s, u"id"_s, 14, Qt::AlignRight },
        { u"TITULAR"_s, u"titular"_s, 80 },
        { u"CIDADE"_s, u"cidade"_s, 48 },
        { u"VALOR TOTAL"_s, u"valor"_s, 26, Qt::AlignRight },
        { u"PARC. ATRASADAS"_s, u"total"_s, 24, Qt::AlignHCenter },
    };
    addListingPageHeader(layout, u"RELATÓRIO DE TOTAL DE PARCELAS ATRASADAS"_s);
    addColumnCaptions(layout, BandKind::ColumnHeader, columns);
    addDetailLine(layout, columns, 4.5, 8.0);
    // The detail column also reads a field called "total". findElement matches element names, not
    // field names, so setText(kTotalElement, ...) reaches only this line's amount.
    addTotalLine(layout, BandKind::Summary, u"TOTAL A RECEBER:"_s);
    addListingPageFooter(layout);
    layout.setFieldFormat(u"valor"_s, u"R$##0.00"_s);
    return layout;
}

ReportLayout pendingBookletsLayout()
{
    ReportLayout layout = listingLayout(QPageLayout::Landscape);
    layout.previewZoomPercent = 110;
    const std::vector<ListColumn> columns = {
        { u"CÓD. TIT."_s, u"id_cliente"_s, 16, Qt::AlignRight },
        { u"TITULAR"_s, u"titular"_s, 80 },
        { u"PARCELA"_s, u"parcela_boleto"_s, 15, Qt::AlignHCenter },
        { u"VALOR"_s, u"valor_parcela_boleto"_s, 22, Qt::AlignRight },
        { u"VENCIMENTO"_s, u"vencimento_parcela_boleto"_s, 22, Qt::AlignHCenter },
        { u"COBRADOR"_s, u"cobrador"_s, 45 },
        { u"CIDADE"_s, u"cidade"_s, 45 },
        { u"UF"_s, u"uf"_s, 8, Qt::AlignHCenter },
    };
    // header is kept as a Band& while later bands are added; the deque keeps it valid.
    Band& header = addListingPageHeader(layout, u"RELATÓRIO DE CARNÊS COM PENDÊNCIAS"_s);
    // The captions ride in the page header, under the title.
    header.heightMm += 5.5;
    // A scratch layout with the same landscape page, so columnSpans gives the captions the same
    // spans as the detail line.
    ReportLayout captionsOnly = listingLayout(QPageLayout::Landscape);
    // Each caption element is copied, moved down by the header's original 16 mm and appended to
    // the header. The captions then occupy 16 to 20.5 mm and repeat on every page.
    for (Element e : addColumnCaptions(captionsOnly, BandKind::ColumnHeader, columns).elements) {
        e.rect.translate(0, 16.0);
        header.add(std::move(e));
    }
    addDetailLine(layout, columns, 4.5, 8.0);
    addListingPageFooter(layout);
    layout.setFieldFormat(u"parcela_boleto"_s, u"00"_s);
    layout.setFieldFormat(u"valor_parcela_boleto"_s, u"R$##0.00"_s);
    return layout;
}

} // namespace zova
