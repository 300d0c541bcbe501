#pragma once

#include <QRectF>
#include <QString>

class QPainter;

namespace zova {

// Draws text as a QR code (error correction M) filling the largest square centred in box, on a
// white ground so the artwork under it never reads as modules. An empty text draws nothing and
// gives false.
bool drawQrCode(QPainter& painter, const QRectF& box, const QString& text);

} // namespace zova
