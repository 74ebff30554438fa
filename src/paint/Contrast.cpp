#include "paint/Contrast.h"

#include <algorithm>
#include <cmath>
#include <colour/Srgb.h>

namespace zorvel {

namespace {

using colour::srgbToLinear;

} // namespace

double relativeLuminance(QRgb colour) {
    return 0.2126 * srgbToLinear(qRed(colour)) + 0.7152 * srgbToLinear(qGreen(colour)) +
           0.0722 * srgbToLinear(qBlue(colour));
}

double contrastRatio(QRgb a, QRgb b) {
    const double la = relativeLuminance(a);
    const double lb = relativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QRgb readableTextColour(QRgb preferred, QRgb background) {
    if (contrastRatio(preferred, background) >= kMinTextContrast)
        return preferred | 0xFF000000;
    const QRgb black = qRgb(0, 0, 0);
    const QRgb white = qRgb(255, 255, 255);
    return contrastRatio(white, background) > contrastRatio(black, background) ? white : black;
}

} // namespace zorvel
