#include "layouts/code128.h"

#include "layouts/zint_vector.h"

#include <QPainter>

namespace zova {

bool drawCode128(QPainter& painter, const QRectF& box, const QString& text)
{
    if (text.isEmpty() || box.isEmpty())
        return false;
    const ZintSymbol symbol = zintVector(BARCODE_CODE128B, text.toLatin1(), [](zint_symbol& z) {
        z.show_hrt = 0;
        // The quiet zones belong to the box: a frame or a rule drawn next to it never reads as a bar.
        z.output_options |= BARCODE_QUIET_ZONES;
    });
    if (!symbol)
        return false;
    const zint_vector& v = *symbol->vector;
    drawZintModules(painter, v, box.topLeft(), box.width() / static_cast<double>(v.width),
        box.height() / static_cast<double>(v.height));
    return true;
}

} // namespace zova
