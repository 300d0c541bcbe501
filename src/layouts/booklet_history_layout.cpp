#include "layouts/booklet_history_layout.h"

#include "layouts/listing_layout.h"

using namespace Qt::StringLiterals;

namespace zova {

ReportLayout bookletHistoryLayout()
{
    ReportLayout layout = listingLayout(QPageLayout::Portrait);
    const std::vector<ListColumn> columns = {
        { u"PARCELA"_s, u"parcela_boleto"_s, 16, Qt::AlignHCenter },
        { u"VALOR"_s, u"valor_parcela_boleto"_s, 22, Qt::AlignRight },
        { u"VENCIMENTO"_s, u"vencimento_parcela_boleto"_s, 24, Qt::AlignHCenter },
        { u"PAGAMENTO"_s, u"pgto_parcela_boleto"_s, 24, Qt::AlignHCenter },
        { u"STATUS"_s, u"status_parcela_boleto"_s, 22, Qt::AlignHCenter },
        { u"CIDADE"_s, u"cidade"_s, 40 },
        { u"UF"_s, u"uf"_s, 9, Qt::AlignHCenter },
        { u"MOEDA"_s, u"f_pagamento"_s, 33 },
    };
    Band& header = addListingPageHeader(layout, u"HISTÓRICO DE CARNÊS"_s);
    // The holder under the title.
    const double w = layout.page.contentRectMm().width();
    header.heightMm = 23.0;
    const TextStyle caption = TextStyle().size(8).setBold();
    const TextStyle value = TextStyle().size(9);
    header.label(QRectF(0, 15.5, 17, 5), u"TITULAR"_s, caption);
    header.label(QRectF(17, 15.5, w - 60, 5), QString(), value).named(kHolderNameElement.toString());
    header.label(QRectF(w - 40, 15.5, 17, 5), u"CÓDIGO"_s, caption);
    header.label(QRectF(w - 23, 15.5, 23, 5), QString(), value).named(kHolderCodeElement.toString());
    addColumnCaptions(layout, BandKind::ColumnHeader, columns);
    addDetailLine(layout, columns, 4.5, 8.0);
    addListingPageFooter(layout);
    layout.setFieldFormat(u"parcela_boleto"_s, u"00"_s);
    layout.setFieldFormat(u"valor_parcela_boleto"_s, u"R$##0.00"_s);
    layout.setFieldFormat(u"vencimento_parcela_boleto"_s, u"dd/mm/yyyy"_s);
    layout.setFieldFormat(u"pgto_parcela_boleto"_s, u"dd/mm/yyyy"_s);
    return layout;
}

ReportDocument bookletHistoryReport(const ResultSet& rows, const QString& title, const QString& holderName,
    qint64 holderId, const QString& caption, const QDateTime& printedAt)
{
    ReportLayout layout = bookletHistoryLayout();
    layout.setText(kTitleElement, title);
    layout.setText(kHolderNameElement, holderName);
    layout.setText(kHolderCodeElement, QString::number(holderId).rightJustified(4, u'0'));
    layout.setText(kCaptionElement, caption);
    ReportDocument document(std::move(layout), rows);
    document.setPrintedAt(printedAt);
    return document;
}

} // namespace zova
