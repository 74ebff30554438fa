#pragma once

#include <QImage>
#include <QList>

namespace zorvel {

// Chooses a colour table for turning a small ARGB picture into an 8-bit
// indexed one. Pictures with few colours keep them exactly; others are
// reduced by median cut over alpha, red, green and blue.
class PalettePicker {
public:
    static constexpr int kMaxColours = 256;

    // Fully transparent pixels all share one entry, qRgba(0, 0, 0, 0).
    // The result is sorted, so the same picture always gets the same table.
    static QList<QRgb> pick(const QImage &image, int maxColours = kMaxColours);
};

} // namespace zorvel
