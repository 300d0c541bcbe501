#pragma once

#include <QByteArray>
#include <QPointF>
#include <functional>
#include <memory>
#include <zint.h>

class QPainter;

namespace zova {

using ZintSymbol = std::unique_ptr<zint_symbol, decltype(&ZBarcode_Delete)>;

// Encodes `data` in `symbology` (after `configure` set its options) and lays it out as vectors.
// Empty when zint refuses the data or the layout has no size.
ZintSymbol zintVector(
    int symbology, const QByteArray& data, const std::function<void(zint_symbol&)>& configure);

// Draws the dark modules of a laid-out symbol, never a white fill, scaled from `origin`.
void drawZintModules(QPainter& painter, const zint_vector& v, QPointF origin, double sx, double sy);

} // namespace zova
