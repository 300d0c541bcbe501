#pragma once

#include "layouts/layout_definition.h"

namespace zova {

// The stub artwork is drawn in vectors, so it stays sharp on any printer: a counterfoil (the
// holder's receipt) on the left and the payment part on the right, separated by a perforation,
// with a header carrying the trade name, captioned cells for every field and a dashed cut line
// under the stub. Positions are millimetres from the top-left corner of a 72.5 mm band.
namespace stub {
inline constexpr double kTop = 12.7;
inline constexpr double kBottom = 63.5;
inline constexpr double kLeft = 0.3;
inline constexpr double kRight = 186.0;
inline constexpr double kCounterfoilRight = 92.6;
inline constexpr double kPaymentLeft = 94.6;
// Left edge of the PIX panel on the payment part.
inline constexpr double kPixLeft = 160.1;
// Horizontal rules under the header and between the field rows.
inline constexpr double kRules[] = { 25.0, 31.3, 37.1, 43.0, 48.6 };
inline constexpr double kBandHeight = 72.5;

struct Artwork {
    QString tradeName;
    QString subtitle;
    bool pix = false;
};

void addArtwork(Band& band, const Artwork& art);
} // namespace stub

} // namespace zova
