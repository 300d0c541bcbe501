#include "layouts/cash_report_layout.h"

#include "layouts/listing_layout.h"

using namespace Qt::StringLiterals;

namespace zova {

ReportLayout cashReportLayout()
{
    ReportLayout layout = listingLayout(QPageLayout::Landscape);
    const std::vector<ListColumn> columns = {
        { u"CÓD."_s, u"cod_titular"_s, 13, Qt::AlignRight },
        { u"TITULAR"_s, u"titular"_s, 80 },
        { u"PARC."_s, u"parcela"_s, 10, Qt::AlignHCenter },
        { u"COBRADOR/VENDEDOR"_s, u"cobrador"_s, 50 },
        { u"VALOR"_s, u"valor"_s, 20, Qt::AlignRight },
        { u"VENC."_s, u"vencimento"_s, 18, Qt::AlignHCenter },
        { u"PAG."_s, u"pagamento"_s, 18, Qt::AlignHCenter },
        { u"MOEDA"_s, u"moeda"_s, 20, Qt::AlignHCenter },
    };
    layout.setFieldFormat(u"valor"_s, u"R$#,##0.00"_s);
    addListingPageHeader(layout, u"RELATÓRIO DE CAIXA"_s);
    addColumnCaptions(layout, BandKind::ColumnHeader, columns);
    addDetailLine(layout, columns);
    addTotalLine(layout, BandKind::Summary, u"TOTAL RECEBIDO:"_s);
    addListingPageFooter(layout);
    return layout;
}

} // namespace zova
