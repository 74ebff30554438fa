#pragma once

// sRGB as the contrast rule and the colour names both need it.

#include <algorithm>
#include <cmath>

namespace zorvel::colour {

// One sRGB channel, 0..255, to linear light, by the sRGB standard (IEC 61966-2-1): the linear
// segment ends at 0.04045. WCAG 2's older 0.03928 gives the same result for every 8-bit
// channel (10/255 lies below both, 11/255 above both).
inline double srgbToLinear(int channel) {
    const double c = std::clamp(channel, 0, 255) / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

} // namespace zorvel::colour
