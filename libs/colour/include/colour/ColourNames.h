#pragma once

#include <QString>

#include <colour/Rgb.h>

namespace zorvel::colour {

// The common Bulgarian name nearest to a colour ("тъмночервено", "синьо",
// "жълто", ...), for screen readers, which would otherwise say only three
// numbers. Nearest by the CIEDE2000 colour difference in CIELAB, which
// follows what the eye sees far better than distances between RGB values.
QString colourName(int red, int green, int blue);
QString colourName(Rgb colour);

// The name a favourite colour's swatch goes by: the word the class wrote for it, as written
// ("златиста" is not renamed "жълто", the nearest common name), or the nearest common name
// when the colour was given as numbers (writtenName empty).
QString swatchName(Rgb colour, const QString &writtenName);

// The two steps of the comparison, on their own for checking against
// published values.
struct Lab {
    double l;
    double a;
    double b;
};
// An sRGB colour (components 0..255) in CIELAB, D65 white point.
Lab toLab(int red, int green, int blue);
// CIEDE2000 difference, all weights 1 (Sharma, Wu and Dalal's formulation).
double ciede2000(const Lab &one, const Lab &two);

} // namespace zorvel::colour
