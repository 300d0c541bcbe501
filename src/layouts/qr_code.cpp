/*
 * Draws text as a QR code with error correction level M, centred in the box as the largest square
 * the box holds, on white. It returns false and draws nothing for empty text, an empty box or a
 * failed encoding.
 */
#include "layouts/qr_code.h"

#include "layouts/zint_vector.h"

#include <QPainter>
#include <algorithm>

namespace zova {

bool drawQrCode(QPainter& painter, const QRectF& box, const QString& text)
{
    if (text.isEmpty() || box.isEmpty())
        return false;
    const ZintSymbol symbol = zintVector(BARCODE_QRCODE, text.toUtf8(), [](zint_symbol& z) {
        z.option_1 = 2; // error correction level M
        z.input_mode = UNICODE_MODE;
    });
    if (!symbol)
        return false;
    const zint_vector& v = *symbol->vector;
    const double side = std::min(box.width(), box.height());
    // Fits the symbol's larger side to the box's shorter side.
    const double scale = side / static_cast<double>(std::max(v.width, v.height));
    const QPointF origin(box.center().x() - v.width * scale / 2, box.center().y() - v.height * scale / 2);
    // The whole box is filled white, not just the symbol's square.
    painter.fillRect(box, Qt::white);
    drawZintModules(painter, v, origin, scale, scale);
    return true;
}

} // namespace zova
