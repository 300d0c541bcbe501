/*
 * Builds the landscape PIX conference listing and the document that prints it. pixConferenceLayout
 * sets the formats, header, captions, detail line, a total line and an empty "counts" label.
 * pixConferenceReport then fills the named texts from PixConferenceTexts and pairs the layout with
 * the rows.
 */
#include "layouts/pix_conference_layout.h"

#include "layouts/listing_layout.h"

using namespace Qt::StringLiterals;

namespace zova {

ReportLayout pixConferenceLayout()
{
    ReportLayout layout = listingLayout(QPageLayout::Landscape);
    layout.documentName = u"ConciliacaoPIX"_s;
    // PAGADOR, TITULAR and MOTIVO pass the wrap flag, since they hold the long texts.
    const std::vector<ListColumn> columns = {
        { u"DATA"_s, u"data"_s, 17, Qt::AlignHCenter },
        { u"HORA"_s, u"hora"_s, 14, Qt::AlignHCenter },
        { u"PAGADOR"_s, u"pagador"_s, 37, Qt::AlignLeft, true },
        { u"VALOR PIX"_s, u"valor_pix"_s, 19, Qt::AlignRight },
        { u"END-TO-END"_s, u"end_to_end_id"_s, 58 },
        { u"TITULAR"_s, u"titular"_s, 37, Qt::AlignLeft, true },
        { u"PARC."_s, u"parcela"_s, 11, Qt::AlignHCenter },
        { u"VENC."_s, u"vencimento"_s, 17, Qt::AlignHCenter },
        { u"VALOR PARC."_s, u"valor_parcela"_s, 22, Qt::AlignRight },
        { u"SITUAÇÃO"_s, u"situacao"_s, 40 },
        { u"MOTIVO"_s, u"motivo"_s, 46, Qt::AlignLeft, true },
    };
    layout.setFieldFormat(u"valor_pix"_s, u"R$#,##0.00"_s);
    layout.setFieldFormat(u"valor_parcela"_s, u"R$#,##0.00"_s);
    layout.setFieldFormat(u"data"_s, u"dd/mm/yyyy"_s);
    layout.setFieldFormat(u"vencimento"_s, u"dd/mm/yyyy"_s);
    layout.setFieldFormat(u"hora"_s, u"hh:mm:ss"_s);
    layout.setFieldFormat(u"parcela"_s, u"000"_s);
    addListingPageHeader(layout, u"CONFERÊNCIA DA CONCILIAÇÃO PIX"_s, 10.0);
    addColumnCaptions(layout, BandKind::ColumnHeader, columns, 5.0, 7.0);
    addDetailLine(layout, columns, 4.5, 7.0);
    addTotalLine(layout, BandKind::Summary, u"TOTAL RECEBIDO:"_s);
    Band& counts = layout.addBand(BandKind::Summary, 6.0, u"countsBand"_s);
    // The width is fixed at 277 mm rather than read from the page as other bands do; the name
    // "counts" lets pixConferenceReport set its text.
    counts.label(QRectF(0, 0.5, 277, 5), QString(), TextStyle().size(8).setBold()).named(u"counts"_s);
    addListingPageFooter(layout);
    return layout;
}

ReportDocument pixConferenceReport(
    const ResultSet& rows, const PixConferenceTexts& texts, const QDateTime& printedAt)
{
    ReportLayout layout = pixConferenceLayout();
    layout.setText(kTitleElement, texts.title);
    layout.setText(kCaptionElement, texts.caption);
    // The operator name is trimmed, so surrounding spaces do not follow "Impresso por: ".
    layout.setText(kPrintedByElement, u"Impresso por: "_s + texts.operatorName.trimmed());
    layout.setText(kTotalElement, texts.totalReceived);
    // Same name as the label in the layout; every text has to be set before the layout is moved
    // into the document.
    layout.setText(u"counts", texts.counts);
    ReportDocument document(std::move(layout), rows);
    document.setPrintedAt(printedAt);
    return document;
}

} // namespace zova
