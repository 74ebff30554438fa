/*
 * Builds an indexed-colour table from an image by counting each distinct non-transparent colour.
 * If the colours fit, it keeps them all; otherwise it runs a median cut over alpha, red, green and
 * blue. pick fills the histogram and starts with one box of Swatch entries. It splits boxes
 * repeatedly through widestChannel and split, then turns each final box into one colour with
 * average.
 */
#include "PalettePicker.h"

#include <algorithm>
#include <array>
#include <map>
#include <vector>

namespace zorvel {

namespace {

constexpr QRgb kTransparent = 0x00000000;
constexpr int kChannels = 4;

// One distinct colour together with its pixel count, which weights both splitting and averaging.
struct Swatch {
    std::array<int, kChannels> channel{}; // alpha, red, green, blue
    qint64 count = 0;
};

using Box = std::vector<Swatch>;

Swatch toSwatch(QRgb rgb, qint64 count) {
    return {{qAlpha(rgb), qRed(rgb), qGreen(rgb), qBlue(rgb)}, count};
}

// Widest channel of a box and how wide it is.
std::pair<int, int> widestChannel(const Box &box) {
    // The box must hold at least one swatch, since the min and max iterators are dereferenced.
    // Starting at -1 means a zero range still picks a channel. Ties keep the lower index, so alpha
    // wins first.
    int bestChannel = 0;
    int bestRange = -1;
    for (int c = 0; c < kChannels; ++c) {
        const auto [lo, hi] =
            std::minmax_element(box.begin(), box.end(), [c](const Swatch &a, const Swatch &b) {
                return a.channel[c] < b.channel[c];
            });
        const int range = hi->channel[c] - lo->channel[c];
        if (range > bestRange) {
            bestRange = range;
            bestChannel = c;
        }
    }
    return {bestChannel, bestRange};
}

// Splits at the pixel-weighted median so busy colours get boxes of their own.
std::pair<Box, Box> split(Box box, int channel) {
    // Example: sorted counts 1, 1, 10 give a total of 12. The running sum reaches only 2 before
    // the loop ends, so the cut falls at 2 and the 10-pixel colour sits alone in the upper box.
    // The loop bounds keep cut between 1 and size - 1, so neither half is empty.
    std::sort(box.begin(), box.end(), [channel](const Swatch &a, const Swatch &b) {
        return a.channel[channel] < b.channel[channel];
    });
    qint64 total = 0;
    for (const Swatch &s : box)
        total += s.count;
    qint64 running = 0;
    std::size_t cut = 1;
    for (std::size_t i = 0; i + 1 < box.size(); ++i) {
        running += box[i].count;
        cut = i + 1;
        if (running * 2 >= total)
            break;
    }
    return {Box(box.begin(), box.begin() + static_cast<std::ptrdiff_t>(cut)),
            Box(box.begin() + static_cast<std::ptrdiff_t>(cut), box.end())};
}

QRgb average(const Box &box) {
    std::array<qint64, kChannels> sum{};
    qint64 total = 0;
    for (const Swatch &s : box) {
        for (int c = 0; c < kChannels; ++c)
            sum[c] += static_cast<qint64>(s.channel[c]) * s.count;
        total += s.count;
    }
    // Adding half the total rounds to nearest. Example: red 100 once and red 201 twice gives (502
    // + 1) / 3 = 167. Channel 0 is alpha, so it goes last into qRgba.
    const auto mean = [&](int c) { return static_cast<int>((sum[c] + total / 2) / total); };
    return qRgba(mean(1), mean(2), mean(3), mean(0));
}

} // namespace

QList<QRgb> PalettePicker::pick(const QImage &image, int maxColours) {
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    std::map<QRgb, qint64> histogram; // ordered, for a repeatable result
    bool hasTransparent = false;
    for (int y = 0; y < argb.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(argb.constScanLine(y));
        for (int x = 0; x < argb.width(); ++x) {
            // Every fully transparent pixel maps to the one transparent entry, whatever its colour
            // bits.
            if (qAlpha(line[x]) == 0)
                hasTransparent = true;
            else
                ++histogram[line[x]];
        }
    }

    const int opaqueSlots = maxColours - (hasTransparent ? 1 : 0);
    QList<QRgb> palette;
    // The transparent entry is 0, which sorts before every other QRgb, so the table stays
    // ascending. The std::map also yields the exact colours in ascending order.
    if (hasTransparent)
        palette.append(kTransparent);
    if (static_cast<int>(histogram.size()) <= opaqueSlots) {
        for (const auto &[rgb, count] : histogram)
            palette.append(rgb);
        return palette;
    }

    std::vector<Box> boxes(1);
    for (const auto &[rgb, count] : histogram)
        boxes.front().push_back(toSwatch(rgb, count));
    while (static_cast<int>(boxes.size()) < opaqueSlots) {
        // Split the box whose widest channel spans the most; ties go to the
        // earlier box, which keeps the outcome repeatable.
        std::size_t chosen = 0;
        int chosenRange = -1;
        int chosenChannel = 0;
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            if (boxes[i].size() < 2)
                continue;
            const auto [channel, range] = widestChannel(boxes[i]);
            if (range > chosenRange) {
                chosen = i;
                chosenRange = range;
                chosenChannel = channel;
            }
        }
        // No box with two or more colours remains, so nothing more can be split.
        if (chosenRange < 0)
            break;
        auto [low, high] = split(std::move(boxes[chosen]), chosenChannel);
        boxes[chosen] = std::move(low);
        boxes.push_back(std::move(high));
    }

    // Averages of different boxes can coincide; duplicates would waste slots.
    std::vector<QRgb> colours;
    for (const Box &box : boxes)
        colours.push_back(average(box));
    std::sort(colours.begin(), colours.end());
    // After this the table may hold fewer than opaqueSlots colours.
    colours.erase(std::unique(colours.begin(), colours.end()), colours.end());
    palette.append(QList<QRgb>(colours.begin(), colours.end()));
    return palette;
}

} // namespace zorvel
