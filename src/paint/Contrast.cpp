#include "paint/Contrast.h"

#include <algorithm>
#include <cmath>

namespace zorvel {

namespace {

// One sRGB channel, 0..255, to linear light.
double linear(int channel) {
    const double c = channel / 255.0;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

} // namespace

double relativeLuminance(QRgb colour) {
    return 0.2126 * linear(qRed(colour)) + 0.7152 * linear(qGreen(colour)) +
           0.0722 * linear(qBlue(colour));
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
