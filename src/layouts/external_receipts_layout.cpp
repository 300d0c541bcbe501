/*
 * Builds the external-receipts listing as a ReportLayout, starting from the landscape listing base
 * and then switching its page to A4 landscape with 15 mm margins. On that page go a title header,
 * a centred filter line, column captions and one detail line per receipt. Two local helpers add a
 * totals band at the foot of each page and a page footer. Money formats are attached last, keyed
 * by the same field names the detail columns use.
 */
#include "layouts/external_receipts_layout.h"

#include "layouts/listing_layout.h"

using namespace Qt::StringLiterals;

namespace zova {
namespace {

// Adds a ColumnFooter band. "BALANÇO" takes the first 50 mm, and the five totals share the rest of
// the width in equal framed boxes, each holding a caption and an empty label that the caller fills
// by name.
void addTotalsFooter(ReportLayout& layout)
{
    const double w = layout.page.contentRectMm().width();
    Band& band = layout.addBand(BandKind::ColumnFooter, 14.0, u"balance"_s);
    band.line(QPointF(0, 1), QPointF(w, 1), 0.3);
    band.label(QRectF(0, 3, 40, 9), u"BALANÇO"_s, TextStyle().size(11).setBold());
    const struct {
        const char16_t* caption;
        const char16_t* name;
    } totals[] = { { u"TOT. BRUTO", u"totBruto" }, { u"TOT. COMISS.", u"totComissao" },
        { u"TOT. DESPESAS", u"totDespesas" }, { u"TOT. TICKETS", u"totTickets" },
        { u"TOT. LÍQUIDO", u"totLiquido" } };
    // Example: with a 250 mm content width each box is 40 mm wide, and the boxes start at x = 50,
    // 90, 130, 170 and 210.
    const double boxW = (w - 50) / 5;
    const TextStyle caption = TextStyle().size(7).setBold().align(Qt::AlignHCenter);
    const TextStyle amount = TextStyle().size(9.5).setBold().align(Qt::AlignHCenter);
    for (int i = 0; i < 5; ++i) {
        const double x = 50 + i * boxW;
        // Each frame and label is inset 1 mm on either side, so neighbouring boxes keep a 2 mm gap
        // between them.
        band.frame(QRectF(x + 1, 2, boxW - 2, 11), 0.15);
        band.label(QRectF(x + 1, 2.3, boxW - 2, 4), QString::fromUtf16(totals[i].caption), caption);
        band.label(QRectF(x + 1, 6.5, boxW - 2, 6), QString(), amount)
            .named(QString::fromUtf16(totals[i].name));
    }
}

void addFooter(ReportLayout& layout)
{
    const double w = layout.page.contentRectMm().width();
    Band& band = layout.addBand(BandKind::PageFooter, 7.0, u"pageFooter"_s);
    band.line(QPointF(0, 1.5), QPointF(w, 1.5), 0.3);
    const TextStyle small = TextStyle().size(7.5);
    band.label(QRectF(0, 2, w / 3, 5), QString(), small).named(u"longDate"_s);
    band.systemText(QRectF(w / 3, 2, w / 3, 5), u"{time}"_s, TextStyle(small).align(Qt::AlignHCenter));
    band.systemText(
        QRectF(2 * w / 3, 2, w / 3, 5), u"{page} de {pages}"_s, TextStyle(small).align(Qt::AlignRight));
}

} // namespace

ReportLayout externalReceiptsLayout()
{
    ReportLayout layout = listingLayout(QPageLayout::Landscape);
    // Replaces the page setup that listingLayout chose. It has to come before the width read on
    // the next line, because every position below is measured from this page.
    layout.page = PageSetup::a4(QPageLayout::Landscape, 15.0);
    const double w = layout.page.contentRectMm().width();
    Band& header = addListingPageHeader(layout, u"RECEBIMENTOS EXTERNOS"_s, 12.0);
    header.elements.front().visible = false; // the page count prints in the footer
    Band& filter = layout.addBand(BandKind::PageHeader, 7.0, u"filter"_s);
    filter.label(QRectF(0, 0.5, w, 5.5), QString(), TextStyle().size(9).setBold().align(Qt::AlignHCenter))
        .named(u"filterLine"_s);
    const std::vector<ListColumn> columns = {
        { u"DATA"_s, u"data"_s, 20, Qt::AlignHCenter },
        { u"COBRADOR"_s, u"Cobrador"_s, 48 },
        { u"VALOR BRUTO"_s, u"ValorBruto"_s, 24, Qt::AlignRight },
        { u"VL COMISS."_s, u"Comissao"_s, 22, Qt::AlignRight },
        { u"DESPESAS"_s, u"Despesas"_s, 22, Qt::AlignRight },
        { u"DESCRIÇÃO DA DESPESA"_s, u"DescDespesa"_s, 70 },
        { u"TICKETS"_s, u"Ticket"_s, 16, Qt::AlignHCenter },
        { u"VALOR LÍQUIDO"_s, u"ValorLiquido"_s, 26, Qt::AlignRight },
    };
    addColumnCaptions(layout, BandKind::ColumnHeader, columns, 5.5, 8.0);
    addDetailLine(layout, columns, 5.0, 8.5);
    addTotalsFooter(layout);
    addFooter(layout);
    // Only the four value columns get the currency pattern; date, collector, description and
    // ticket columns get no format here.
    for (const char16_t* money : { u"ValorBruto", u"Comissao", u"Despesas", u"ValorLiquido" })
        layout.setFieldFormat(QString::fromUtf16(money), u"R$#,##0.00"_s);
    return layout;
}

} // namespace zova
