#pragma once

#include <QRgb>

namespace zorvel {

// Legibility of text on a coloured ground, by the WCAG 2 measures: relative
// luminance of sRGB colours and the contrast ratio between two of them.

// The lowest contrast ratio at which ordinary-sized text reads well (WCAG 2, AA).
inline constexpr double kMinTextContrast = 4.5;

// 0 for black to 1 for white; alpha is ignored.
double relativeLuminance(QRgb colour);

// (lighter + 0.05) / (darker + 0.05): 1 for equal colours, 21 for black on white.
double contrastRatio(QRgb a, QRgb b);

// The colour to draw text in on `background`: `preferred` (the desktop's own
// text colour) whenever it reaches kMinTextContrast, otherwise black or white,
// whichever contrasts more (black on a tie). The result is opaque.
QRgb readableTextColour(QRgb preferred, QRgb background);

} // namespace zorvel
