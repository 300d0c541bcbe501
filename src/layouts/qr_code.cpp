#include "layouts/qr_code.h"

#include <QPainter>
#include <algorithm>
#include <memory>
#include <zint.h>

namespace zova {

bool drawQrCode(QPainter& painter, const QRectF& box, const QString& text)
{
    if (text.isEmpty() || box.isEmpty())
        return false;
    std::unique_ptr<zint_symbol, decltype(&ZBarcode_Delete)> symbol(ZBarcode_Create(), &ZBarcode_Delete);
    if (!symbol)
        return false;
    symbol->symbology = BARCODE_QRCODE;
    symbol->option_1 = 2; // error correction level M
    symbol->input_mode = UNICODE_MODE;
    const QByteArray data = text.toUtf8();
    if (ZBarcode_Encode(symbol.get(), reinterpret_cast<const unsigned char*>(data.constData()),
            static_cast<int>(data.size()))
        >= ZINT_ERROR)
        return false;
    if (ZBarcode_Buffer_Vector(symbol.get(), 0) >= ZINT_ERROR || !symbol->vector)
        return false;
    const zint_vector& v = *symbol->vector;
    if (v.width <= 0 || v.height <= 0)
        return false;
    const double side = std::min(box.width(), box.height());
    const double scale = side / static_cast<double>(std::max(v.width, v.height));
    const QPointF origin(box.center().x() - v.width * scale / 2, box.center().y() - v.height * scale / 2);
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.fillRect(box, Qt::white);
    painter.setBrush(Qt::black);
    for (const zint_vector_rect* r = v.rectangles; r; r = r->next) {
        if (r->colour > 0 && r->colour != 7)
            continue;
        painter.drawRect(QRectF(
            origin.x() + r->x * scale, origin.y() + r->y * scale, r->width * scale, r->height * scale));
    }
    painter.restore();
    return true;
}

} // namespace zova
