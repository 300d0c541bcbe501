#include "layouts/contracts_period_layout.h"

#include "layouts/listing_layout.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace zova {
namespace {

constexpr double kRowTop = 17.0;
constexpr double kRowHeight = 6.0;
constexpr double kBandHeight = 150.0;
const QColor kBoxFill(0xf2, 0xf2, 0xf2);

} // namespace

QString periodHeadingElement(int period)
{
    return u"period%1Heading"_s.arg(period);
}

QString periodValueElement(int period, int row)
{
    return u"period%1Value%2"_s.arg(period).arg(row);
}

QString differenceElement(int row)
{
    return u"difference%1"_s.arg(row);
}

QString percentElement(int row)
{
    return u"percent%1"_s.arg(row);
}

QStringList periodRowCaptions()
{
    return { u"CADASTROS ATIVOS"_s, u"CADASTROS INATIVOS"_s, u"SALDO DE CADASTROS"_s, u"UTILIZARAM O PLANO"_s,
        u"TOTAL DE CLIENTES"_s };
}

ReportLayout contractsPeriodLayout()
{
    ReportLayout layout = listingLayout();
    addListingPageHeader(layout, u"ESTATÍSTICO - CONTRATOS POR PERÍODO"_s);
    const double w = layout.page.contentRectMm().width();
    Band& band = layout.addBand(BandKind::Summary, kBandHeight, u"statistics"_s);
    band.label(QRectF(0, 1, w, 6), QString(), TextStyle().size(9).setBold())
        .named(kPeriodsLineElement.toString());

    const TextStyle heading = TextStyle().size(8.5).setBold().inColor(QColor(0, 0, 128));
    const TextStyle caption = TextStyle().size(7).setBold();
    const TextStyle figure = TextStyle().size(9).setBold().align(Qt::AlignRight);
    const QStringList captions = periodRowCaptions();
    // The comparison needs room for captions, differences and percentages.
    const double column = 56;
    const double statistics = w - 2 * (column + 4);
    for (int period = 1; period <= 2; ++period) {
        const double x = (period - 1) * (column + 4);
        band.frame(QRectF(x, 9, column, kRowTop - 9 + 5 * kRowHeight + 2), 0.2, kBoxFill);
        band.label(QRectF(x + 2, 9.5, column - 4, 6), QString(), heading).named(periodHeadingElement(period));
        for (int row = 0; row < 5; ++row) {
            const double y = kRowTop + row * kRowHeight;
            band.label(QRectF(x + 2, y, column - 17, kRowHeight), captions[row] + u":"_s, caption);
            band.label(QRectF(x + column - 15, y, 13, kRowHeight), QString(), figure)
                .named(periodValueElement(period, row));
        }
    }
    const double x = 2 * (column + 4);
    band.frame(QRectF(x, 9, statistics, kRowTop - 9 + 5 * kRowHeight + 2), 0.2, kBoxFill);
    band.label(QRectF(x + 2, 9.5, statistics - 4, 6), u"ESTATÍSTICA DOS PERÍODOS"_s, heading);
    for (int row = 0; row < 4; ++row) {
        const double y = kRowTop + row * kRowHeight;
        band.label(QRectF(x + 2, y, statistics - 36, kRowHeight), captions[row] + u":"_s, caption);
        band.label(QRectF(x + statistics - 35, y, 14, kRowHeight), QString(), figure)
            .named(differenceElement(row));
        band.label(QRectF(x + statistics - 20, y, 18, kRowHeight), QString(), figure)
            .named(percentElement(row));
    }
    const double chartTop = kRowTop + 5 * kRowHeight + 6;
    band.chart(QRectF(0, chartTop, w, kBandHeight - chartTop - 2)).named(kPeriodsChartElement.toString());
    addListingPageFooter(layout);
    return layout;
}

} // namespace zova
