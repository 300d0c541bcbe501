/*
 * Builds the vector artwork of a two-part payment stub into a band: a counterfoil on the left and
 * the payment part on the right. Each part gets a header bar, a tinted cell, rules across the
 * field rows, vertical dividers, captions and an outer frame. addArtwork draws both parts and then
 * adds the dashed perforation between them and the dashed cut line under the stub. Every
 * coordinate is in mm from the band's top-left corner.
 */
#include "layouts/stub_artwork.h"

using namespace Qt::StringLiterals;

namespace zova::stub {
namespace {

const QColor kInk(0x1F, 0x3A, 0x5F); // header, frame and accents
const QColor kRuleColor(0xA8, 0xB3, 0xC0);
const QColor kCaptionColor(0x3E, 0x51, 0x68);
const QColor kTint(0xEA, 0xF0, 0xF7);

TextStyle captionStyle()
{
    // A small bold caption aligned to the top, so it sits just under the rule that opens its cell.
    return TextStyle().size(4.3).setBold().inColor(kCaptionColor).valign(Qt::AlignTop);
}

Element& caption(Band& band, double x, double y, const QString& text, double width = 30)
{
    // 1.9 mm tall, 0.15 mm below the rule at y, 30 mm wide unless a width is given. It returns the
    // element so the caller can add to it.
    return band.label(QRectF(x, y + 0.15, width, 1.9), text, captionStyle());
}

void rule(Band& band, double x1, double x2, double y)
{
    // A horizontal 0.15 mm rule in the rule colour; divider below draws the vertical one.
    band.line(QPointF(x1, y), QPointF(x2, y), 0.15).pen(kRuleColor);
}

void divider(Band& band, double x, double y1, double y2)
{
    band.line(QPointF(x, y1), QPointF(x, y2), 0.15).pen(kRuleColor);
}

void header(Band& band, double left, double right, const QString& tradeName, const QString& title)
{
    // A 6.5 mm bar from kTop under white text. The trade name keeps clear of the right 32 mm,
    // where the title sits right-aligned.
    band.frame(QRectF(left, kTop, right - left, 6.5), 0, kInk);
    const TextStyle white = TextStyle().setBold().inColor(Qt::white);
    band.label(QRectF(left + 1.5, kTop, right - left - 32, 6.5), tradeName, TextStyle(white).size(9));
    band.label(QRectF(right - 31, kTop, 29.5, 6.5), title, TextStyle(white).size(5.5).align(Qt::AlignRight));
}

void counterfoil(Band& band, const Artwork& art)
{
    const double l = kLeft, r = kCounterfoilRight;
    // The tint covers the cell between the second and third rules right of x = 65.4, the same x
    // where a divider splits those rows.
    band.frame(QRectF(65.4, kRules[1], r - 65.4, kRules[2] - kRules[1]), 0, kTint);
    header(band, l, r, art.tradeName, u"RECIBO DO TITULAR"_s);
    band.label(QRectF(l + 1.2, 19.5, r - l - 2.4, 5.3),
        u"Guarde este recibo: com a autenticação ou a assinatura do recebedor, ele comprova o "
        "pagamento da parcela."_s,
        TextStyle().size(5).inColor(kCaptionColor).wrap());
    for (double y : kRules)
        rule(band, l, r, y);
    divider(band, 28.6, kRules[0], kRules[1]);
    divider(band, 39.7, kRules[0], kRules[1]);
    divider(band, 65.4, kRules[0], kRules[2]);
    divider(band, 38.7, kRules[3], kRules[4]);
    divider(band, 50.2, kRules[3], kRules[4]);
    caption(band, 1.1, kRules[0], u"CONTRATO"_s);
    caption(band, 29.1, kRules[0], u"CÓDIGO"_s, 10);
    caption(band, 40.2, kRules[0], u"PARCELA"_s);
    caption(band, 65.9, kRules[0], u"VENCIMENTO"_s);
    caption(band, 1.1, kRules[1], u"PLANO"_s);
    caption(band, 65.9, kRules[1], u"VALOR"_s);
    caption(band, 0.8, kRules[2], u"TITULAR"_s);
    caption(band, 0.8, kRules[3], u"CIDADE"_s);
    caption(band, 39.2, kRules[3], u"UF"_s, 10);
    caption(band, 50.7, kRules[3], u"PAGO EM"_s);
    // An empty date for the receiver to fill in by hand.
    band.label(QRectF(50.7, 44.7, 41, 3.6), u"____/____/________"_s,
        TextStyle().size(7).inColor(kRuleColor).align(Qt::AlignHCenter));
    caption(band, 1.1, kRules[4], u"AUTENTICAÇÃO / ASSINATURA DO RECEBEDOR"_s, 80);
    band.line(QPointF(10, 61.6), QPointF(83, 61.6), 0.15).pen(kRuleColor);
    // The outer frame with a 0.35 mm pen, over the header and all the rows.
    band.frame(QRectF(l, kTop, r - l, kBottom - kTop), 0.35).pen(kInk);
}

void paymentPart(Band& band, const Artwork& art)
{
    const double l = kPaymentLeft, r = kRight;
    // With PIX, the fourth and fifth rules stop at kPixLeft and the divider at kPixLeft runs down
    // to kBottom, leaving a panel for the QR code. Without PIX, the rules run to the right edge
    // and that divider stops at the third rule.
    const double fieldsRight = art.pix ? kPixLeft : r; // rows 3 and 4 make room for the QR code
    band.frame(QRectF(kPixLeft, kRules[1], r - kPixLeft, kRules[2] - kRules[1]), 0, kTint);
    header(band, l, r, art.tradeName, u"CARNÊ DE PAGAMENTO"_s);
    band.label(
        QRectF(l + 1.2, 19.4, r - l - 2.4, 2.8), art.subtitle, TextStyle().size(6).setBold().inColor(kInk));
    // The instruction text depends on whether PIX payment is offered.
    band.label(QRectF(l + 1.2, 22.1, r - l - 2.4, 2.8),
        art.pix
            ? u"Pague no escritório, com o cobrador ou por PIX com o código ao lado do código de barras."_s
            : u"Pague até o vencimento no escritório ou com o cobrador e guarde o recibo ao lado."_s,
        TextStyle().size(5).inColor(kCaptionColor));
    rule(band, l, r, kRules[0]);
    rule(band, l, r, kRules[1]);
    rule(band, l, r, kRules[2]);
    rule(band, l, fieldsRight, kRules[3]);
    rule(band, l, fieldsRight, kRules[4]);
    divider(band, 123.6, kRules[0], kRules[1]);
    divider(band, 134.7, kRules[0], kRules[1]);
    divider(band, kPixLeft, kRules[0], art.pix ? kBottom : kRules[2]);
    divider(band, 133.9, kRules[3], kRules[4]);
    caption(band, 95.8, kRules[0], u"CONTRATO"_s);
    caption(band, 124.1, kRules[0], u"CÓDIGO"_s, 10);
    caption(band, 135.2, kRules[0], u"PARCELA"_s);
    caption(band, 160.9, kRules[0], u"VENCIMENTO"_s);
    caption(band, 96.0, kRules[1], u"PLANO"_s);
    caption(band, 160.6, kRules[1], u"VALOR"_s);
    caption(band, 96.0, kRules[2], u"TITULAR"_s);
    caption(band, 96.0, kRules[3], u"CIDADE"_s);
    caption(band, 134.4, kRules[3], u"UF"_s, 10);
    // The only caption here that gets a name.
    caption(band, 96.0, kRules[4], u"CÓDIGO DE BARRAS"_s).named(u"barcodeCaption"_s);
    if (art.pix)
        band.label(QRectF(kPixLeft + 0.5, kRules[2] + 0.15, r - kPixLeft - 1, 1.9), u"PAGUE COM PIX"_s,
            TextStyle(captionStyle()).inColor(kInk).align(Qt::AlignHCenter));
    band.frame(QRectF(l, kTop, r - l, kBottom - kTop), 0.35).pen(kInk);
}

} // namespace

void addArtwork(Band& band, const Artwork& art)
{
    counterfoil(band, art);
    paymentPart(band, art);
    // The perforation between the parts and the cut line under the stub.
    const double middle = (kCounterfoilRight + kPaymentLeft) / 2;
    band.line(QPointF(middle, kTop), QPointF(middle, kBottom), 0.2).pen(kRuleColor, Qt::DashLine);
    // The cut line is 0.2 mm above the band's bottom, at 72.3 mm, and runs from 0 to kRight.
    band.line(QPointF(0, kBandHeight - 0.2), QPointF(kRight, kBandHeight - 0.2), 0.15)
        .pen(kRuleColor, Qt::DashLine);
}

} // namespace zova::stub
