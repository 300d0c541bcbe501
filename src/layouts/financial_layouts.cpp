/*
 * Builds two finance layouts. paymentMapLayout groups rows by the id field. Each holder gets a
 * group header with captioned fields and a shaded row of column captions, followed by one detail
 * line per installment. Both are placed from the same kMapColumns table, so captions and values
 * stay aligned, and a summary band can hold a chart. holderFinanceLayout is one title band of
 * empty, named labels that the caller fills: a row of boxed identity fields, a shaded heading,
 * three booklet columns and two grand totals, plus a dated page footer.
 */
#include "layouts/financial_layouts.h"

#include "layouts/listing_layout.h"

using namespace Qt::StringLiterals;

namespace zova {
namespace {

const QColor kFill(0xdd, 0xdd, 0xdd);

// The horizontal position and width in millimetres of one installment column, with its caption and
// the field it prints. Both the group header and the detail line read it.
struct MapColumn {
    double x, w;
    const char16_t* caption;
    const char16_t* field;
};
const MapColumn kMapColumns[] = { { 4, 18, u"PARCELA", u"parcela_boleto" },
    { 24, 28, u"VALOR", u"valor_parcela_boleto" }, { 54, 28, u"VENCIMENTO", u"vencimento_parcela_boleto" },
    { 84, 28, u"STATUS", u"status_parcela_boleto" }, { 114, 28, u"PAGAMENTO", u"pgto_parcela_boleto" },
    { 144, 40, u"MOEDA", u"f_pagamento" } };

// The group header starts again whenever id changes. Its captioned fields sit on three rows at y
// 1.5, 9 and 16.5. The last field of each row takes whatever width remains after x = 150, and the
// shaded column captions close the band at y 25.
void mapHolderBlock(ReportLayout& layout)
{
    Band& band = layout.addGroupHeader(u"id"_s, 30.0, u"holder"_s);
    const double w = layout.page.contentRectMm().width();
    band.line(QPointF(0, 0.6), QPointF(w, 0.6), 0.3);
    addCaptionedField(band, 0, 1.5, 16, u"CÓD."_s, u"id"_s);
    addCaptionedField(band, 16, 1.5, 84, u"TITULAR"_s, u"titular"_s);
    band.elements.back().style.setBold();
    addCaptionedField(band, 100, 1.5, 50, u"COBRADOR"_s, u"cobrador"_s);
    addCaptionedField(band, 150, 1.5, w - 150, u"TELEFONE"_s, u"telefone"_s);
    addCaptionedField(band, 0, 9, 40, u"CELULAR"_s, u"celular"_s);
    addCaptionedField(band, 40, 9, 110, u"ENDEREÇO"_s, u"endereco"_s);
    addCaptionedField(band, 150, 9, w - 150, u"NÚM."_s, u"numero"_s);
    addCaptionedField(band, 0, 16.5, 70, u"BAIRRO"_s, u"bairro"_s);
    addCaptionedField(band, 70, 16.5, 80, u"CIDADE"_s, u"cidade"_s);
    addCaptionedField(band, 150, 16.5, w - 150, u"CÓDIGO DE ROTA"_s, u"codrota"_s);
    const TextStyle head = TextStyle().size(7).setBold().align(Qt::AlignHCenter);
    for (const MapColumn& c : kMapColumns) {
        const QRectF box(c.x, 25, c.w, 4.5);
        band.frame(box, 0.15, kFill);
        band.label(box, QString::fromUtf16(c.caption), head);
    }
}

void mapLine(ReportLayout& layout)
{
    Band& band = layout.addBand(BandKind::Detail, 4.5, u"detail"_s);
    for (const MapColumn& c : kMapColumns) {
        // Only the value column is narrowed by 2 mm and right-aligned, which keeps amounts clear
        // of the next frame; every other column is centred at full width.
        const bool money = QStringView(c.field) == u"valor_parcela_boleto";
        band.field(QRectF(c.x, 0, c.w - (money ? 2 : 0), 4.5), QString::fromUtf16(c.field),
            TextStyle().size(8).align(money ? Qt::AlignRight : Qt::AlignHCenter));
    }
}

} // namespace

ReportLayout paymentMapLayout(bool receivedChart)
{
    ReportLayout layout = listingLayout();
    layout.previewZoomPercent = 110;
    addListingPageHeader(layout, u"MAPA DE PAGAMENTOS"_s);
    mapHolderBlock(layout);
    mapLine(layout);
    // The chart sits in a Summary band, so it comes after the last detail row. The band and the
    // element are named with the public constants so that the caller can find them.
    if (receivedChart) {
        const double w = layout.page.contentRectMm().width();
        Band& band = layout.addBand(BandKind::Summary, 78.0, kReceivedChartBand.toString());
        band.line(QPointF(0, 2), QPointF(w, 2), 0.3);
        band.chart(QRectF(0, 4, w, 72)).named(kReceivedChart.toString());
    }
    addListingPageFooter(layout);
    // Formats are keyed by the same field names the detail line prints.
    layout.setFieldFormat(u"parcela_boleto"_s, u"00"_s);
    layout.setFieldFormat(u"valor_parcela_boleto"_s, u"R$##0.00"_s);
    return layout;
}

namespace {

const TextStyle kBoxCaption = TextStyle().size(7.5).setBold();
const TextStyle kBoxValue = TextStyle().size(9.5).align(Qt::AlignRight);

// A boxed value with its caption above.
void boxed(Band& band, double x, double y, double w, const QString& caption, const QString& name,
    Qt::Alignment align = Qt::AlignLeft)
{
    // The caption takes 4 mm and the frame the next 6.5 mm, so a box is 10.5 mm tall. The value
    // label is inset 1.5 mm on each side inside the frame. This is why the shaded heading starts
    // at y 15 and the totals at y 85 end at 95.5, inside the 105 mm band.
    band.label(QRectF(x, y, w, 4), caption, kBoxCaption);
    band.frame(QRectF(x, y + 4, w, 6.5), 0.2);
    band.label(QRectF(x + 1.5, y + 4, w - 3, 6.5), QString(), TextStyle(kBoxValue).align(align)).named(name);
}

// One booklet's column: its heading and its lines of caption and value.
void bookletColumn(Band& band, double x, double w, const QString& heading, const QString& prefix,
    const std::vector<std::pair<QString, QString>>& lines)
{
    // The frame is 10 mm for the heading plus 8 mm per line. Five lines give 50 mm, reaching y 80
    // from its top at 30, just above the totals at y 85; three lines give 34 mm. The heading fills
    // 30 to 37, and the first line starts at 39.
    const double height = 10 + static_cast<double>(lines.size()) * 8.0;
    band.frame(QRectF(x, 30, w, height), 0.3);
    band.label(
        QRectF(x, 30, w, 7), heading, TextStyle().size(9.5).setBold().align(Qt::AlignHCenter).on(kFill));
    double y = 39;
    for (const auto& [caption, suffix] : lines) {
        // Each line splits the column 58/42. The caption goes on the left and an empty value label
        // on the right, named prefix plus suffix; for example "atual" and "Pagas" give
        // "atualPagas".
        band.label(QRectF(x + 2, y, w * 0.58, 6.5), caption, kBoxCaption);
        band.label(QRectF(x + w * 0.58, y, w * 0.42 - 2, 6.5), QString(), kBoxValue).named(prefix + suffix);
        y += 8;
    }
}

} // namespace

ReportLayout holderFinanceLayout()
{
    ReportLayout layout = listingLayout();
    layout.documentName = u"Relatorio"_s;
    addListingPageHeader(layout, QString());
    const double w = layout.page.contentRectMm().width();
    Band& body = layout.addBand(BandKind::Title, 105, u"summary"_s);
    boxed(body, 0, 0, 20, u"CÓD."_s, u"codigo"_s, Qt::AlignHCenter);
    boxed(body, 22, 0, 84, u"TITULAR"_s, u"titular"_s);
    boxed(body, 108, 0, 50, u"CIDADE"_s, u"cidade"_s);
    boxed(body, 160, 0, 10, u"UF"_s, u"uf"_s, Qt::AlignHCenter);
    boxed(body, 172, 0, w - 172, u"DIA VENC."_s, u"diaVenc"_s, Qt::AlignHCenter);
    body.frame(QRectF(0, 15, w, 9), 0.3, kFill);
    body.label(QRectF(0, 15, w, 9), u"RESUMO FINANCEIRO DO TITULAR"_s,
        TextStyle().size(11).setBold().align(Qt::AlignHCenter));
    // Three equal columns with two 4 mm gutters: colW = (w - 8) / 3. The second column starts at
    // colW + 4 and the third at 2 * (colW + 4).
    const double colW = (w - 8) / 3;
    const QString parcelas = u"TOTAL DE PARCELAS"_s, pagas = u"PARCELAS PAGAS"_s,
                  aPagar = u"PARCELAS A PAGAR"_s, pago = u"TOTAL PAGO"_s, aReceber = u"TOTAL A PAGAR"_s;
    bookletColumn(body, 0, colW, u"CARNÊ ATUAL"_s, u"atual"_s,
        { { parcelas, u"Parcelas"_s }, { pagas, u"Pagas"_s }, { aPagar, u"APagar"_s }, { pago, u"Pago"_s },
            { aReceber, u"AReceber"_s } });
    bookletColumn(body, colW + 4, colW, u"CARNÊ FECHADO"_s, u"fechado"_s,
        { { parcelas, u"Parcelas"_s }, { pagas, u"Pagas"_s }, { pago, u"Pago"_s } });
    bookletColumn(body, 2 * (colW + 4), colW, u"CARNÊ PENDENTE"_s, u"pendente"_s,
        { { parcelas, u"Parcelas"_s }, { pagas, u"Pagas"_s }, { aPagar, u"APagar"_s }, { pago, u"Pago"_s },
            { aReceber, u"AReceber"_s } });
    const double half = (w - 4) / 2;
    boxed(body, 0, 85, half, u"TOTAL GERAL PAGO ATÉ O MOMENTO"_s, u"totalPago"_s, Qt::AlignRight);
    boxed(body, half + 4, 85, half, u"TOTAL GERAL A PAGAR ATÉ O MOMENTO"_s, u"totalAPagar"_s, Qt::AlignRight);
    Band& footer = layout.addBand(BandKind::PageFooter, 7.0, u"pageFooter"_s);
    footer.line(QPointF(0, 1.5), QPointF(w, 1.5), 0.3);
    footer.systemText(QRectF(0, 2, w, 5), u"{date} {time}"_s, TextStyle().size(7.5).align(Qt::AlignRight));
    return layout;
}

} // namespace zova
