#pragma once

#include "paint/ColourSwitches.h"
#include "paint/Twips.h"

#include <QImage>
#include <QRgb>

#include <cstdint>

namespace zorvel {

// The window background is painted as 256 bands of lines. Geometry is in twips
// of the client area, like the rest of the window layout.
//
// A "line" from (x0, y0) to (x1, y1), twips as float, is one pixel wide and
// solid; its colour replaces the pixels it covers (a later line wins) and it is
// clipped to the surface. A twip coordinate t lands on logical pixel
// floor(t / 15), worked out in double. Both end points are part of the line, so
// a vertical line (p, 0)-(p, L) covers column floor(p / 15), rows 0 to
// floor(L / 15), and a horizontal one (0, p)-(L, p) covers row floor(p / 15),
// columns 0 to floor(L / 15). On a surface with device pixel ratio d, physical
// pixel (X, Y) shows logical pixel (floor(X / d), floor(Y / d)): the ratio-1
// picture scaled up without smoothing.
//
// Both painters walk the same lines. With W the width in twips, s = W / 256 and
// L = W (all float), band b = 0..255 holds the lines at p = s * b + j for
// j = 0, 1, 2, ... while j <= s - 1. Pixels no line reaches keep their value.
// A width below 256 twips draws nothing.
inline constexpr int kBandCount = 256;

// Styles of paintParticipantBands().
inline constexpr std::int16_t kStyleVerticalRamp = 0;
inline constexpr std::int16_t kStyleHorizontalRamp = 1;
inline constexpr std::int16_t kStyleVerticalFavourite = 2;
inline constexpr std::int16_t kStyleHorizontalFavourite = 3;

// Style 0: vertical lines (p, 0)-(p, L); style 1: horizontal lines (0, p)-(L, p).
// Both in grey levels b of the switched-on channels, qRgb(b * red, b * green,
// b * blue). Styles 2 and 3 are 0 and 1 ramping from the favourite colour
// instead: band b is ((R + b) % 256, (G + b) % 256, (B + b) % 256). Any other
// style leaves the surface alone.
void paintParticipantBands(QImage &surface, float widthTwips, std::int16_t style,
                           ColourSwitches switches, QRgb favourite);

// The vertical lines of style 0, all in the back colour.
void clearBands(QImage &surface, float widthTwips, QRgb backColour);

} // namespace zorvel
