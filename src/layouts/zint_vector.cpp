/*
 * Turns data into a zint barcode laid out as vector rectangles, and paints its dark modules with
 * QPainter. zintVector returns an owning pointer released by ZBarcode_Delete, or a null one when
 * creation, encoding or vector layout fails. drawZintModules walks the symbol's rectangle list and
 * scales each rectangle by sx and sy from origin.
 */
#include "layouts/zint_vector.h"

#include <QPainter>

namespace zova {

ZintSymbol zintVector(
    int symbology, const QByteArray& data, const std::function<void(zint_symbol&)>& configure)
{
    ZintSymbol symbol(ZBarcode_Create(), &ZBarcode_Delete);
    // Empty data returns a null symbol without calling the encoder.
    if (!symbol || data.isEmpty())
        return ZintSymbol(nullptr, &ZBarcode_Delete);
    symbol->symbology = symbology;
    configure(*symbol);
    if (ZBarcode_Encode(symbol.get(), reinterpret_cast<const unsigned char*>(data.constData()),
            static_cast<int>(data.size()))
            >= ZINT_ERROR
        || ZBarcode_Buffer_Vector(symbol.get(), 0) >= ZINT_ERROR || !symbol->vector
        || symbol->vector->width <= 0 || symbol->vector->height <= 0)
        return ZintSymbol(nullptr, &ZBarcode_Delete);
    return symbol;
}

void drawZintModules(QPainter& painter, const zint_vector& v, QPointF origin, double sx, double sy)
{
    // Saving and restoring hands the caller back its own pen and brush.
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    for (const zint_vector_rect* r = v.rectangles; r; r = r->next) {
        // Only rectangles whose colour is 0 or below, or exactly 7, are filled in black; every
        // other colour is skipped.
        if (r->colour > 0 && r->colour != 7)
            continue;
        painter.drawRect(
            QRectF(origin.x() + r->x * sx, origin.y() + r->y * sy, r->width * sx, r->height * sy));
    }
    painter.restore();
}

} // namespace zova
