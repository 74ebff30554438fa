#include "paint/Bands.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <vector>

namespace zorvel {

// Drawing the lines one by one (up to 256 * 32 of them, each a full column or
// row) costs tens of milliseconds. The picture is the same when it is built
// per column (per row for horizontal lines) instead:
// - every vertical line spans the same rows 0..floor(L / 15), so the last line
//   to touch a column decides that column's colour on all of those rows;
// - inside a band the positions p grow by about one twip per line, less than a
//   pixel's 15, so the columns the band touches are exactly the contiguous run
//   floor(p_first / 15)..floor(p_last / 15): there is no column in between
//   that its lines skip. (That holds while float steps stay below 15 twips,
//   i.e. for p below 2^27 twips, about 8.9 million pixels: far wider than any
//   surface.)
// So one pass over the 256 bands, each painting its run into a colour map with
// later bands overwriting, gives each column its final colour; the surface
// then gets one memcpy per row over the columns that were touched, and the
// pixels no line reached are never written. Horizontal lines are the same with
// rows and columns swapped: one fill per touched row. At a device pixel ratio
// the map is simply looked up through each physical pixel's logical one.

namespace {

constexpr float kBandCountF = float(kBandCount);
constexpr double kTwipsPerPixelD = double(kTwipsPerPixel);
constexpr int kChannelRange = 256;
constexpr int kFillBlock = 16; // pixels written per wide store group

enum class Orientation { Vertical, Horizontal };

// The logical pixel a twip coordinate t >= 0 lands on, floor(t / 15), capped at
// limit so that huge widths cannot overflow. For t >= 0 that equals
// floor(t) / 15 in integer division, which spares a double division per call.
qint64 pixelOfTwips(float twips, qint64 limit) {
    if (double(twips) >= double(limit + 1) * kTwipsPerPixelD)
        return limit;
    return std::min(qint64(twips) / kTwipsPerPixel, limit);
}

// What the lines leave behind along the axis they are stacked on (columns for
// vertical lines): the colour of the last line over each logical pixel, and
// whether any line reached it at all.
struct LineMap {
    std::vector<QRgb> colour;
    std::vector<char> touched;
    bool anyTouched = false;
};

// Physical pixel -> logical pixel along one axis of a surface at ratio dpr.
std::vector<qint64> logicalIndices(int physicalCount, qreal dpr) {
    std::vector<qint64> logical(std::size_t(std::max(physicalCount, 0)));
    // The quotients are never negative, so truncating is flooring.
    for (std::size_t i = 0; i < logical.size(); ++i)
        logical[i] = dpr == 1.0 ? qint64(i) : qint64(double(i) / dpr);
    return logical;
}

// std::fill_n on 32-bit pixels stays scalar at -O2; fixed-size memcpy of a
// block becomes wide stores, which keeps a filled row close to QImage::fill.
void fillPixels(QRgb *target, int count, QRgb colour) {
    std::array<QRgb, kFillBlock> block;
    block.fill(colour);
    int i = 0;
    for (; i + kFillBlock <= count; i += kFillBlock)
        std::memcpy(target + i, block.data(), sizeof(block));
    std::fill(target + i, target + count, colour);
}

// Walks the bands and records, for logical pixels 0..extent-1, which band's
// lines reached them last.
template<typename BandColour>
LineMap mapBands(float widthTwips, qint64 extent, BandColour bandColour) {
    LineMap map;
    map.colour.assign(std::size_t(extent), 0);
    map.touched.assign(std::size_t(extent), 0);
    const float step = widthTwips / kBandCountF;
    const float bound = step - 1.0f;
    // j runs 0, 1, ... while j <= bound, so the last line of a band is at
    // j = floor(bound); with no integer below bound there is no line at all.
    // An infinite width would never finish, so it draws nothing either.
    if (!(bound >= 0.0f) || !std::isfinite(bound))
        return map;
    const float lastOffset = std::floor(bound);
    for (int band = 0; band < kBandCount; ++band) {
        const float first = step * float(band);
        const float last = first + lastOffset;
        const qint64 from = pixelOfTwips(first, extent);
        // The band starts are increasing, so no later band is visible either.
        if (from >= extent)
            break;
        const auto begin = std::size_t(from);
        const auto end = std::size_t(pixelOfTwips(last, extent - 1)) + 1;
        const QRgb colour = bandColour(band);
        std::fill(map.colour.begin() + begin, map.colour.begin() + end, colour);
        std::fill(map.touched.begin() + begin, map.touched.begin() + end, char(1));
        map.anyTouched = true;
    }
    return map;
}

// How many leading physical pixels show a logical pixel <= lastLogical.
int physicalPrefix(const std::vector<qint64> &logical, qint64 lastLogical) {
    return int(std::upper_bound(logical.begin(), logical.end(), lastLogical) - logical.begin());
}

template<typename BandColour>
void drawLines(QImage &surface, float widthTwips, Orientation orientation, BandColour bandColour) {
    const qreal dpr = surface.devicePixelRatio();
    const std::vector<qint64> logicalX = logicalIndices(surface.width(), dpr);
    const std::vector<qint64> logicalY = logicalIndices(surface.height(), dpr);
    const bool vertical = orientation == Orientation::Vertical;
    // Along the stacking axis only the logical pixels the surface shows matter.
    const std::vector<qint64> &across = vertical ? logicalX : logicalY;
    const LineMap map = mapBands(widthTwips, across.back() + 1, bandColour);
    if (!map.anyTouched)
        return;
    // All lines run from 0 to L along the other axis, end point included.
    const std::vector<qint64> &lengthwise = vertical ? logicalY : logicalX;
    const int along = physicalPrefix(lengthwise, pixelOfTwips(widthTwips, lengthwise.back()));

    uchar *const bits = surface.bits();
    const qsizetype stride = surface.bytesPerLine();
    auto row = [&](int y) { return reinterpret_cast<QRgb *>(bits + y * stride); };

    if (vertical) {
        // One physical row's worth of the colour map, split into the runs of
        // columns that some line touched.
        std::vector<QRgb> pattern(logicalX.size());
        std::vector<std::pair<int, int>> runs;
        for (int x = 0; x < int(logicalX.size()); ++x) {
            const auto l = std::size_t(logicalX[std::size_t(x)]);
            pattern[std::size_t(x)] = map.colour[l];
            if (!map.touched[l])
                continue;
            if (!runs.empty() && runs.back().second == x)
                ++runs.back().second;
            else
                runs.emplace_back(x, x + 1);
        }
        for (int y = 0; y < along; ++y) {
            QRgb *line = row(y);
            for (const auto &[begin, end] : runs)
                std::memcpy(line + begin, pattern.data() + begin,
                            std::size_t(end - begin) * sizeof(QRgb));
        }
    } else {
        for (int y = 0; y < int(logicalY.size()); ++y) {
            const auto l = std::size_t(logicalY[std::size_t(y)]);
            if (map.touched[l])
                fillPixels(row(y), along, map.colour[l]);
        }
    }
}

// The lines are written as plain 32-bit pixels; other formats go through
// RGB32, which holds every opaque colour exactly.
template<typename BandColour>
void drawLinesOn(QImage &surface, float widthTwips, Orientation orientation,
                 BandColour bandColour) {
    if (surface.isNull())
        return;
    const QImage::Format format = surface.format();
    if (format == QImage::Format_RGB32 || format == QImage::Format_ARGB32 ||
        format == QImage::Format_ARGB32_Premultiplied) {
        drawLines(surface, widthTwips, orientation, bandColour);
        return;
    }
    surface.convertTo(QImage::Format_RGB32);
    drawLines(surface, widthTwips, orientation, bandColour);
    surface.convertTo(format);
}

} // namespace

void paintParticipantBands(QImage &surface, float widthTwips, std::int16_t style,
                           ColourSwitches switches, QRgb favourite) {
    const auto switchedRamp = [switches](int band) {
        return qRgb(band * switches.red, band * switches.green, band * switches.blue);
    };
    const auto fromFavourite = [favourite](int band) {
        return qRgb((qRed(favourite) + band) % kChannelRange,
                    (qGreen(favourite) + band) % kChannelRange,
                    (qBlue(favourite) + band) % kChannelRange);
    };
    switch (style) {
    case kStyleVerticalRamp:
        drawLinesOn(surface, widthTwips, Orientation::Vertical, switchedRamp);
        break;
    case kStyleHorizontalRamp:
        drawLinesOn(surface, widthTwips, Orientation::Horizontal, switchedRamp);
        break;
    case kStyleVerticalFavourite:
        drawLinesOn(surface, widthTwips, Orientation::Vertical, fromFavourite);
        break;
    case kStyleHorizontalFavourite:
        drawLinesOn(surface, widthTwips, Orientation::Horizontal, fromFavourite);
        break;
    default:
        break;
    }
}

void clearBands(QImage &surface, float widthTwips, QRgb backColour) {
    // The surface has no use for alpha; keep the pixels opaque.
    const QRgb opaque = qRgb(qRed(backColour), qGreen(backColour), qBlue(backColour));
    drawLinesOn(surface, widthTwips, Orientation::Vertical, [opaque](int) { return opaque; });
}

} // namespace zorvel
