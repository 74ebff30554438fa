#pragma once

namespace zorvel {

// The window is laid out and its background painted in twips (1/1440 inch) of
// the client area. At the 96 dpi the layout was made for, one logical pixel is
// 15 twips; both the control rectangles and the band geometry convert with it.
inline constexpr int kTwipsPerPixel = 15;

} // namespace zorvel
