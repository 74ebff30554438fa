#pragma once

#include "paint/Twips.h"

#include <QColor>
#include <QRect>

#include <colour/WindowColours.h>

namespace zorvel::geometry {

// The window is laid out in twips (1/1440 inch), the same unit the background
// bands are drawn in. Rectangles stay in twips here and are converted in one
// place.

struct TwipRect {
    int left;
    int top;
    int width;
    int height;
};

constexpr QRect toPixels(TwipRect r) {
    return {r.left / kTwipsPerPixel, r.top / kTwipsPerPixel, r.width / kTwipsPerPixel,
            r.height / kTwipsPerPixel};
}

inline constexpr TwipRect kClientArea{0, 0, 8145, 6615};

// Label1(0..3): heading, photo caption, hero caption, favourite-colour swatch.
inline constexpr TwipRect kLabel1[] = {
    {3000, 0, 2055, 375},
    {120, 120, 2415, 375},
    {5400, 120, 2415, 375},
    {3000, 600, 2055, 375},
};

// Picture2(0..2): sample photo, favourite hero, archive photo. The sizes hold
// only until a picture is assigned; then a panel takes the picture's size.
inline constexpr TwipRect kPicture2[] = {
    {120, 600, 495, 855},
    {5400, 600, 495, 855},
    {360, 720, 6855, 2895},
};

inline constexpr TwipRect kText1{120, 3960, 7935, 2535};

inline constexpr QColor kWindowBackColour{
    colour::kWindowBackground.red, colour::kWindowBackground.green, colour::kWindowBackground.blue};
inline constexpr QColor kLabelBackColour{
    colour::kLabelBackground.red, colour::kLabelBackground.green, colour::kLabelBackground.blue};
// A picture panel shows the window's own colour behind its picture. The album's pictures are
// opaque; the build lays a picture's transparent parts onto this same colour.
inline constexpr QColor kPanelBackColour = kWindowBackColour;

// Metric-compatible Liberation Serif stands in through fontconfig on Linux.
inline constexpr auto kFontFamily = "Times New Roman";
// Children write emoji into their answers; this colour face comes with the program.
inline constexpr auto kEmojiFontFamily = "Noto Color Emoji";
inline constexpr int kCaptionPointSize = 12;

} // namespace zorvel::geometry
