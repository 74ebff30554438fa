#include <QtMath>

#include <algorithm>
#include <array>
#include <cmath>
#include <colour/ColourNames.h>
#include <colour/ColourWords.h>
#include <colour/Srgb.h>
#include <limits>

namespace zorvel::colour {

namespace {

double degrees(double radians) {
    const double d = qRadiansToDegrees(radians);
    return d < 0 ? d + 360.0 : d;
}

} // namespace

Lab toLab(int red, int green, int blue) {
    const double r = srgbToLinear(red), g = srgbToLinear(green), b = srgbToLinear(blue);
    const double x = (0.4124564 * r + 0.3575761 * g + 0.1804375 * b) / 0.95047;
    const double y = 0.2126729 * r + 0.7151522 * g + 0.0721750 * b;
    const double z = (0.0193339 * r + 0.1191920 * g + 0.9503041 * b) / 1.08883;
    const auto f = [](double t) {
        constexpr double epsilon = 216.0 / 24389.0;
        constexpr double kappa = 24389.0 / 27.0;
        return t > epsilon ? std::cbrt(t) : (kappa * t + 16.0) / 116.0;
    };
    return {116.0 * f(y) - 16.0, 500.0 * (f(x) - f(y)), 200.0 * (f(y) - f(z))};
}

double ciede2000(const Lab &one, const Lab &two) {
    const auto pow7 = [](double v) { return std::pow(v, 7.0); };
    const double pow25to7 = pow7(25.0);
    const double meanChroma = (std::hypot(one.a, one.b) + std::hypot(two.a, two.b)) / 2.0;
    const double g = 0.5 * (1.0 - std::sqrt(pow7(meanChroma) / (pow7(meanChroma) + pow25to7)));
    const double a1 = (1.0 + g) * one.a, a2 = (1.0 + g) * two.a;
    const double c1 = std::hypot(a1, one.b), c2 = std::hypot(a2, two.b);
    const double h1 = c1 == 0 ? 0 : degrees(std::atan2(one.b, a1));
    const double h2 = c2 == 0 ? 0 : degrees(std::atan2(two.b, a2));

    double dh = 0;
    if (c1 * c2 != 0) {
        dh = h2 - h1;
        if (dh > 180)
            dh -= 360;
        else if (dh < -180)
            dh += 360;
    }
    const double dL = two.l - one.l;
    const double dC = c2 - c1;
    const double dH = 2.0 * std::sqrt(c1 * c2) * std::sin(qDegreesToRadians(dh / 2.0));

    const double meanL = (one.l + two.l) / 2.0;
    const double meanC = (c1 + c2) / 2.0;
    double meanH = h1 + h2;
    if (c1 * c2 != 0) {
        if (std::abs(h1 - h2) <= 180)
            meanH = (h1 + h2) / 2.0;
        else
            meanH = (h1 + h2 + (h1 + h2 < 360 ? 360 : -360)) / 2.0;
    }
    const auto cosd = [](double d) { return std::cos(qDegreesToRadians(d)); };
    const double t = 1 - 0.17 * cosd(meanH - 30) + 0.24 * cosd(2 * meanH) +
                     0.32 * cosd(3 * meanH + 6) - 0.20 * cosd(4 * meanH - 63);
    const double rotation = 30.0 * std::exp(-std::pow((meanH - 275.0) / 25.0, 2.0));
    const double rc = 2.0 * std::sqrt(pow7(meanC) / (pow7(meanC) + pow25to7));
    const double sl = 1 + 0.015 * std::pow(meanL - 50, 2) / std::sqrt(20 + std::pow(meanL - 50, 2));
    const double sc = 1 + 0.045 * meanC;
    const double sh = 1 + 0.015 * meanC * t;
    const double rt = -std::sin(qDegreesToRadians(2 * rotation)) * rc;
    const double l = dL / sl, c = dC / sc, h = dH / sh;
    return std::sqrt(l * l + c * c + h * h + rt * c * h);
}

QString colourName(int red, int green, int blue) {
    const Lab colour = toLab(red, green, blue);
    const ColourWord *nearest = nullptr;
    double nearestDifference = std::numeric_limits<double>::infinity();
    for (const ColourWord &named : kColourWords) {
        if (!named.namesSwatches)
            continue;
        const double d = ciede2000(colour, toLab(named.red, named.green, named.blue));
        if (d < nearestDifference) {
            nearestDifference = d;
            nearest = &named;
        }
    }
    return QString::fromUtf16(nearest->name);
}

QString colourName(Rgb colour) {
    return colourName(colour.red, colour.green, colour.blue);
}

QString swatchName(Rgb colour, const QString &writtenName) {
    return writtenName.isEmpty() ? colourName(colour) : writtenName;
}

} // namespace zorvel::colour
