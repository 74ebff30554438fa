#pragma once

// Comparing pictures pixel by pixel, with a message that says where they
// first differ.

#include <QImage>
#include <QString>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace zorvel::testing {

// Empty when the images have the same size and every pixel agrees (each
// channel within tolerance; exactly, alpha included, at tolerance 0).
// Otherwise the first difference, in physical pixels.
inline QString imageDifference(const QImage &actual, const QImage &expected, int tolerance = 0) {
    if (actual.size() != expected.size()) {
        return QStringLiteral("size %1x%2, expected %3x%4")
            .arg(actual.width())
            .arg(actual.height())
            .arg(expected.width())
            .arg(expected.height());
    }
    const bool sameLayout = tolerance == 0 && actual.format() == expected.format();
    const auto rowBytes = std::size_t(actual.bytesPerLine());
    for (int y = 0; y < actual.height(); ++y) {
        // Whole rows first: most rows agree, and pixel() is slow.
        if (sameLayout &&
            std::memcmp(actual.constScanLine(y), expected.constScanLine(y),
                        std::min(rowBytes, std::size_t(expected.bytesPerLine()))) == 0)
            continue;
        for (int x = 0; x < actual.width(); ++x) {
            const QRgb a = actual.pixel(x, y);
            const QRgb e = expected.pixel(x, y);
            const bool same = tolerance == 0 ? a == e
                                             : std::abs(qRed(a) - qRed(e)) <= tolerance &&
                                                   std::abs(qGreen(a) - qGreen(e)) <= tolerance &&
                                                   std::abs(qBlue(a) - qBlue(e)) <= tolerance;
            if (!same) {
                return QStringLiteral("pixel (%1, %2) is %3, expected %4")
                    .arg(x)
                    .arg(y)
                    .arg(a, 8, 16)
                    .arg(e, 8, 16);
            }
        }
    }
    return {};
}

} // namespace zorvel::testing
