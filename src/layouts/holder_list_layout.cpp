/*
 * Builds the landscape holder listing: a titled page header, column captions, one detail line per
 * holder across eight columns, and the shared page footer, all made with the listing helpers. A
 * single column table drives both the captions and the detail fields, so a change to a column
 * changes both together.
 */
#include "layouts/holder_list_layout.h"

#include "layouts/listing_layout.h"

using namespace Qt::StringLiterals;

namespace zova {

ReportLayout holderListLayout()
{
    ReportLayout layout = listingLayout(QPageLayout::Landscape);
    layout.previewZoomPercent = 110;
    const std::vector<ListColumn> columns = {
        { u"CÓD."_s, u"id"_s, 13, Qt::AlignRight },
        // The longest cities and districts of the region print whole; streets give up the room.
        { u"TITULAR"_s, u"titular"_s, 70 },
        { u"CIDADE"_s, u"cidade"_s, 48 },
        { u"UF"_s, u"uf"_s, 8, Qt::AlignHCenter },
        { u"ENDEREÇO"_s, u"endereco"_s, 52 },
        { u"NÚM."_s, u"numero"_s, 12, Qt::AlignHCenter },
        { u"BAIRRO"_s, u"bairro"_s, 58 },
        { u"STATUS"_s, u"status"_s, 16, Qt::AlignHCenter },
    };
    addListingPageHeader(layout, u"RELATÓRIO DE TITULARES"_s);
    addColumnCaptions(layout, BandKind::ColumnHeader, columns);
    addDetailLine(layout, columns, 4.5, 8.0);
    addListingPageFooter(layout);
    return layout;
}

} // namespace zova
