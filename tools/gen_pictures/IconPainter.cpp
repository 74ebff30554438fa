/*
 * Renders the hamburger icon at any square pixel size by painting vector layers on a 256-unit
 * design square, which the painter scales to the requested size. IconPainter::render builds a Grid
 * for the size, sets up a shared outline pen and the scale, and then calls the layer painters from
 * the bottom bun upward. Each later layer covers the overlapping edge of the one before it. On
 * small sizes Grid snaps design coordinates to pixel centres, and several painters drop detail
 * below fixed size thresholds.
 */
#include "IconPainter.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <array>
#include <cmath>

namespace zorvel {

namespace {

// The drawing is laid out on a 256-unit square and scaled to the pixel size.
constexpr qreal kDesignSize = 256.0;

// Outline thickness in pixels: 1 px on small icons, thicker on big ones.
constexpr qreal kOutlinePixelsPerSize = 1.0 / 40.0;
constexpr qreal kMinOutlinePixels = 1.0;

// Below this size edges are snapped to pixel centres, which keeps the thin
// layers and 1 px outlines crisp instead of smeared over two pixel rows.
constexpr int kSnapBelow = 64;
// Below this size the seeds lose their outline and a few are dropped.
constexpr int kPlainSeedsBelow = 64;
constexpr int kTinySeedsBelow = 24;
constexpr int kFewWavesBelow = 48;
constexpr qreal kMinSeedPixels = 1.2;

const QColor kOutline(92, 52, 28);
const QColor kBun(240, 166, 66);
const QColor kBunLight(255, 205, 120);
const QColor kSeed(255, 246, 214);
const QColor kLettuce(110, 196, 72);
const QColor kTomato(232, 62, 52);
const QColor kPatty(128, 70, 40);
const QColor kCheese(255, 204, 40);

// Layer bands, top to bottom, in design units.
constexpr qreal kBunTop = 26.0;
constexpr qreal kBunBottom = 114.0;
constexpr qreal kLettuceTop = 102.0;
constexpr qreal kLettuceBottom = 132.0;
constexpr qreal kTomatoTop = 124.0;
constexpr qreal kTomatoBottom = 148.0;
constexpr qreal kPattyTop = 140.0;
constexpr qreal kPattyBottom = 184.0;
constexpr qreal kCheeseTop = 174.0;
constexpr qreal kCheeseBottom = 196.0;
constexpr qreal kCheeseDrip = 20.0;
constexpr qreal kBottomBunTop = 184.0;
constexpr qreal kBottomBunBottom = 230.0;

constexpr std::array<QPointF, 7> kSeeds{
    {{112, 48}, {150, 52}, {78, 66}, {186, 70}, {118, 86}, {156, 90}, {88, 96}}};
constexpr std::size_t kTinySeedCount = 3;
constexpr qreal kSeedRx = 9.0;
constexpr qreal kSeedRy = 5.0;
constexpr qreal kSeedTilt = 26.0; // degrees, alternating left and right

// Maps design coordinates to where they are drawn, snapped on small icons.
class Grid {
public:
    // The scale is pixels per design unit, for example 0.125 at 32 px.
    explicit Grid(int size)
        : m_size(size)
        , m_scale(size / kDesignSize) {}

    qreal scale() const { return m_scale; }
    int size() const { return m_size; }

    // Returns a design coordinate that lands on the centre of a pixel once scaled. Example at 32
    // px, scale 0.125: design 26 gives pixel 3.25, which floors to 3 and plus 0.5 becomes 3.5, so
    // it maps back to design 28. At 64 px and above the value passes through unchanged.
    qreal at(qreal design) const {
        if (m_size >= kSnapBelow)
            return design;
        return (std::floor(design * m_scale) + 0.5) / m_scale;
    }

    QRectF rect(qreal left, qreal top, qreal right, qreal bottom) const {
        return QRectF(QPointF(at(left), at(top)), QPointF(at(right), at(bottom)));
    }

private:
    int m_size = 0;
    qreal m_scale = 1.0;
};

void paintBottomBun(QPainter &painter, const Grid &grid) {
    painter.setBrush(kBun);
    painter.drawRoundedRect(grid.rect(22, kBottomBunTop, 234, kBottomBunBottom), 22, 22);
}

void paintCheese(QPainter &painter, const Grid &grid) {
    // A slice with corners hanging down over the bottom bun.
    const qreal top = grid.at(kCheeseTop);
    const qreal bottom = grid.at(kCheeseBottom);
    const qreal drip = grid.at(kCheeseBottom + kCheeseDrip);
    QPainterPath cheese({grid.at(18), top});
    cheese.lineTo(grid.at(238), top);
    cheese.lineTo(grid.at(238), bottom);
    cheese.lineTo(200, bottom);
    cheese.lineTo(182, drip);
    cheese.lineTo(164, bottom);
    cheese.lineTo(92, bottom);
    cheese.lineTo(72, drip);
    cheese.lineTo(52, bottom);
    cheese.lineTo(grid.at(18), bottom);
    cheese.closeSubpath();
    painter.setBrush(kCheese);
    painter.drawPath(cheese);
}

void paintPatty(QPainter &painter, const Grid &grid) {
    // The gradient runs in design units because the painter is already scaled. It shades from 18%
    // lighter at the top to the plain patty colour at the bottom.
    QLinearGradient shade(0, kPattyTop, 0, kPattyBottom);
    shade.setColorAt(0.0, kPatty.lighter(118));
    shade.setColorAt(1.0, kPatty);
    painter.setBrush(shade);
    painter.drawRoundedRect(grid.rect(14, kPattyTop, 242, kPattyBottom), 18, 18);
}

void paintTomato(QPainter &painter, const Grid &grid) {
    painter.setBrush(kTomato);
    painter.drawRoundedRect(grid.rect(26, kTomatoTop, 230, kTomatoBottom), 8, 8);
}

void paintLettuce(QPainter &painter, const Grid &grid) {
    // Straight top edge under the bun, ruffled lower edge; fewer, larger
    // ruffles on small icons so they still read as waves.
    const int waves = grid.size() < kFewWavesBelow ? 4 : 7;
    const qreal left = grid.at(10);
    const qreal right = grid.at(246);
    const qreal crest = grid.at(kLettuceBottom - 6);
    QPainterPath lettuce({left, grid.at(kLettuceTop)});
    lettuce.lineTo(right, grid.at(kLettuceTop));
    lettuce.lineTo(right, crest);
    const qreal step = (right - left) / waves;
    // The lower edge is traced right to left. Each quadratic dips toward kLettuceBottom + 8
    // halfway across and returns to the crest line. The last one ends at the left edge, so
    // closeSubpath rises back to the starting top-left corner.
    for (int i = 0; i < waves; ++i) {
        const qreal x = right - i * step;
        lettuce.quadTo(x - step / 2, kLettuceBottom + 8, x - step, crest);
    }
    lettuce.closeSubpath();
    painter.setBrush(kLettuce);
    painter.drawPath(lettuce);
}

// Seeds are painted last so they sit on the top bun. The outer save and restore keep their pen
// change from outliving this call.
void paintSeeds(QPainter &painter, const Grid &grid, qreal outline) {
    const bool plain = grid.size() < kPlainSeedsBelow;
    const std::size_t count = grid.size() < kTinySeedsBelow ? kTinySeedCount : kSeeds.size();
    // Keeps each seed at least 1.2 px on its long radius. At 32 px, scale 0.125, the minimum is
    // 9.6 design units, which is larger than kSeedRx, so the radii become 9.6 and 5.76. From 64 px
    // up, 4.8 units is below both defaults.
    const qreal minRadius = kMinSeedPixels / grid.scale();
    painter.save();
    if (plain)
        painter.setPen(Qt::NoPen);
    else
        painter.setPen(QPen(kOutline, outline * 0.6));
    painter.setBrush(kSeed);
    for (std::size_t i = 0; i < count; ++i) {
        // Each seed gets its own save and restore so translations and rotations do not accumulate.
        // Even indices tilt by -26 degrees and odd ones by +26.
        painter.save();
        painter.translate(grid.at(kSeeds[i].x()), grid.at(kSeeds[i].y()));
        painter.rotate(i % 2 == 0 ? -kSeedTilt : kSeedTilt);
        painter.drawEllipse(QPointF(0, 0), std::max(kSeedRx, minRadius),
                            std::max(kSeedRy, minRadius * 0.6));
        painter.restore();
    }
    painter.restore();
}

void paintTopBun(QPainter &painter, const Grid &grid) {
    const qreal left = grid.at(20);
    const qreal right = grid.at(236);
    const qreal top = grid.at(kBunTop);
    const qreal bottom = grid.at(kBunBottom);
    QPainterPath bun({left, bottom - 10});
    // The dome is two cubic curves that meet at the top centre, x 128. Quadratic curves round the
    // bottom corners by 10 design units, and the last curve ends at the starting point, so the
    // outline closes without closeSubpath.
    bun.cubicTo(left, top + 8, 64, top, 128, top);
    bun.cubicTo(192, top, right, top + 8, right, bottom - 10);
    bun.quadTo(right, bottom, right - 10, bottom);
    bun.lineTo(left + 10, bottom);
    bun.quadTo(left, bottom, left, bottom - 10);
    QLinearGradient shade(0, kBunTop, 0, kBunBottom);
    shade.setColorAt(0.0, kBunLight);
    // The colour is lightest at the top, reaches kBun at 70% of the bun's height and stays at kBun
    // below that.
    shade.setColorAt(0.7, kBun);
    painter.setBrush(shade);
    painter.drawPath(bun);
}

} // namespace

QImage IconPainter::render(int size) {
    // Painting happens in the premultiplied format, and the result is converted to straight ARGB32
    // at the end.
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);

    const Grid grid(size);
    const qreal outlinePixels = std::max(kMinOutlinePixels, size * kOutlinePixelsPerSize);
    // The width is kept in design units because the painter's scale multiplies pen widths: 1 px at
    // a 16 px icon becomes 16 design units.
    const qreal outline = outlinePixels / grid.scale();

    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(grid.scale(), grid.scale());
    // Every layer painter except paintSeeds uses this pen unchanged.
    painter.setPen(QPen(kOutline, outline, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));

    paintBottomBun(painter, grid);
    paintCheese(painter, grid);
    paintPatty(painter, grid);
    paintTomato(painter, grid);
    paintLettuce(painter, grid);
    paintTopBun(painter, grid);
    paintSeeds(painter, grid, outline);
    painter.end();

    return image.convertToFormat(QImage::Format_ARGB32);
}

} // namespace zorvel
