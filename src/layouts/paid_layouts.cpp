/*
 * Builds three listing layouts on the shared listing helpers. Each one takes a listing page, adds
 * the page header, the column captions and one detail line from its column table, then a summary
 * band and the page footer, and sets field formats last. The paid-installments summary spreads
 * seven caption-amount pairs across the page, one per payment form. The other two layouts share a
 * summary of full-width bold lines. Summary labels are created empty and named ("moeda0" to
 * "moeda6", "count", "totalLine", the total element), so their text has to be supplied by those
 * names.
 */
#include "layouts/paid_layouts.h"

#include "layouts/listing_layout.h"

using namespace Qt::StringLiterals;

namespace zova {

// A function-local static, built on the first call and returned by reference, so every caller
// shares one list; its order is the order of the breakdown captions and of the "moeda" label
// indices below.
const QStringList& paymentForms()
{
    static const QStringList forms = { u"À VISTA"_s, u"CHEQUE"_s, u"PIX"_s, u"BOLETO"_s, u"CARTÃO CRÉDITO"_s,
        u"CARTÃO DÉBITO"_s, u"GRATIFICAÇÃO"_s };
    return forms;
}

ReportLayout paidInstallmentsLayout()
{
    ReportLayout layout = listingLayout(QPageLayout::Landscape);
    const std::vector<ListColumn> columns = {
        { u"CÓD."_s, u"id"_s, 14, Qt::AlignRight },
        { u"TITULAR"_s, u"titular"_s, 80 },
        { u"CIDADE"_s, u"cidade"_s, 45 },
        { u"UF"_s, u"uf"_s, 8, Qt::AlignHCenter },
        { u"PARCELA"_s, u"parcela_boleto"_s, 15, Qt::AlignHCenter },
        { u"VALOR"_s, u"valor_parcela_boleto"_s, 22, Qt::AlignRight },
        { u"VENCIMENTO"_s, u"vencimento_parcela_boleto"_s, 22, Qt::AlignHCenter },
        { u"PAGAMENTO"_s, u"pgto_parcela_boleto"_s, 22, Qt::AlignHCenter },
        { u"MOEDA"_s, u"f_pagamento"_s, 32, Qt::AlignHCenter },
    };
    addListingPageHeader(layout, u"RELATÓRIO DE PARCELAS BAIXADAS"_s);
    addColumnCaptions(layout, BandKind::ColumnHeader, columns);
    addDetailLine(layout, columns, 4.5, 8.0);

    const double w = layout.page.contentRectMm().width();
    Band& summary = layout.addBand(BandKind::Summary, 16.0, u"breakdown"_s);
    summary.line(QPointF(0, 1), QPointF(w, 1), 0.3);
    // Same order as paymentForms(), shortened to fit; caption i sits beside the amount label named
    // "moeda" + i.
    const QStringList captions = { u"À VISTA:"_s, u"CHEQUE:"_s, u"PIX:"_s, u"BOLETO:"_s, u"C. CRÉDITO:"_s,
        u"C. DÉBITO:"_s, u"GRATIFICAÇÃO:"_s };
    // Each caption as wide as its text, its amount beside it, spread across the page.
    const TextStyle caption = TextStyle().size(7.5).setBold();
    constexpr double kAmountMm = 21.0;
    constexpr double kMmPerChar = 1.75;
    double used = 0;
    // Sums the room the pairs need at 1.75 mm per character plus 21 mm per amount; the captions
    // hold 60 characters, so used = 105 + 147 = 252 mm.
    for (const QString& c : captions)
        used += static_cast<double>(c.size()) * kMmPerChar + kAmountMm;
    // Seven pairs have six gaps and none after the last, so the last amount ends exactly at the
    // right edge; with a 277 mm content width the gap is (277 - 252) / 6 ≈ 4.2 mm.
    const double gap = (w - used) / static_cast<double>(captions.size() - 1);
    double x = 0;
    for (int i = 0; i < captions.size(); ++i) {
        const double cw = static_cast<double>(captions[i].size()) * kMmPerChar;
        summary.label(QRectF(x, 2.5, cw, 5), captions[i], caption);
        summary
            .label(QRectF(x + cw, 2.5, kAmountMm, 5), QString(), TextStyle().size(7.5).align(Qt::AlignRight))
            .named(u"moeda"_s + QString::number(i));
        x += cw + kAmountMm + gap;
    }
    const TextStyle bold = TextStyle().size(9).setBold();
    summary.label(
        QRectF(w - 120, 9.5, 80, 5.5), u"TOTAL EM RECEBIMENTOS:"_s, TextStyle(bold).align(Qt::AlignRight));
    // Named from kTotalElement rather than a literal, so code that fills the total through that
    // constant finds this label.
    summary.label(QRectF(w - 38, 9.5, 38, 5.5), QString(), TextStyle(bold).align(Qt::AlignRight))
        .named(kTotalElement.toString());
    addListingPageFooter(layout);
    layout.setFieldFormat(u"parcela_boleto"_s, u"00"_s);
    layout.setFieldFormat(u"valor_parcela_boleto"_s, u"R$##0.00"_s);
    return layout;
}

namespace {

// A summary band of whole-line labels, left aligned and bold.
void summaryLines(ReportLayout& layout, const QStringList& names)
{
    const double w = layout.page.contentRectMm().width();
    // The height grows with the names: 3 mm plus 6 mm per line. Two names give 15 mm, with labels
    // at y = 2.5 and 8.5 and the top rule at y = 1 clear of the first.
    Band& band
        = layout.addBand(BandKind::Summary, 3.0 + 6.0 * static_cast<double>(names.size()), u"summary"_s);
    band.line(QPointF(0, 1), QPointF(w, 1), 0.3);
    for (int i = 0; i < names.size(); ++i)
        band.label(QRectF(0, 2.5 + 6.0 * i, w, 5.5), QString(), TextStyle().size(9).setBold())
            .named(names[i]);
}

} // namespace

ReportLayout upToDateListLayout()
{
    ReportLayout layout = listingLayout();
    const std::vector<ListColumn> columns = {
        { u"CÓD."_s, u"Codigo"_s, 14, Qt::AlignRight },
        { u"TITULAR"_s, u"Nome"_s, 80 },
        { u"CIDADE"_s, u"Cidade"_s, 45 },
        { u"CELULAR"_s, u"Celular"_s, 28 },
        { u"UF"_s, u"UF"_s, 8, Qt::AlignHCenter },
    };
    addListingPageHeader(layout, u"RELATÓRIO DE ADIMPLENTES ATÉ"_s);
    addColumnCaptions(layout, BandKind::ColumnHeader, columns);
    addDetailLine(layout, columns, 4.5, 8.0);
    // A single summary line; its text is left empty here and is given to the label named "count".
    summaryLines(layout, { u"count"_s });
    addListingPageFooter(layout);
    return layout;
}

ReportLayout inactivationLayout()
{
    ReportLayout layout = listingLayout();
    const std::vector<ListColumn> columns = {
        { u"CÓD."_s, u"id"_s, 14, Qt::AlignRight },
        { u"TITULAR"_s, u"titular"_s, 80 },
        { u"VLR. UNITÁRIO"_s, u"valor_parcela_boleto"_s, 24, Qt::AlignRight },
        { u"PARCELAS PEND."_s, u"parcelas"_s, 24, Qt::AlignHCenter },
        { u"TOTAL VENCIDO"_s, u"TotalVencido"_s, 24, Qt::AlignRight },
        { u"DIAS PEND."_s, u"Dias"_s, 18, Qt::AlignHCenter },
    };
    addListingPageHeader(layout, u"RELATÓRIO PARA"_s);
    addColumnCaptions(layout, BandKind::ColumnHeader, columns);
    addDetailLine(layout, columns, 4.5, 8.0);
    // Two lines in this order: "count" at y = 2.5 and "totalLine" at y = 8.5 in a 15 mm band.
    summaryLines(layout, { u"count"_s, u"totalLine"_s });
    addListingPageFooter(layout);
    layout.setFieldFormat(u"valor_parcela_boleto"_s, u"R$##0.00"_s);
    // TotalVencido gets the same currency pattern as the unit amount, so both amount columns print
    // alike.
    layout.setFieldFormat(u"TotalVencido"_s, u"R$##0.00"_s);
    return layout;
}

} // namespace zova
