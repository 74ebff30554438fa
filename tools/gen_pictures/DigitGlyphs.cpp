#include "DigitGlyphs.h"

#include <QPainter>

#include <algorithm>

namespace zorvel {

namespace {

constexpr qreal kStrokeWidth = 0.26;  // glyph units
constexpr qreal kGlyphGap = 0.45;     // space between glyphs, glyph units
constexpr qreal kStrokeMargin = 0.15; // keeps round caps inside the box

} // namespace

// Glyphs are centre lines in a 1 x kGlyphHeight cell, y growing downwards; the
// round caps of the wide pen give them their soft, marker-drawn look.
QPainterPath DigitGlyphs::glyph(QChar digit) {
    constexpr qreal h = kGlyphHeight;
    QPainterPath path;
    switch (digit.unicode()) {
    case '0':
        path.addEllipse(QRectF(0.0, 0.0, 1.0, h));
        break;
    case '1':
        path.moveTo(0.2, 0.35);
        path.lineTo(0.6, 0.0);
        path.lineTo(0.6, h);
        break;
    case '2':
        path.moveTo(0.05, 0.38);
        path.cubicTo(0.1, -0.12, 0.98, -0.1, 0.93, 0.45);
        path.cubicTo(0.9, 0.8, 0.3, 1.1, 0.0, h);
        path.lineTo(1.0, h);
        break;
    case '3':
        path.moveTo(0.05, 0.25);
        path.cubicTo(0.3, -0.12, 1.0, -0.05, 0.95, 0.4);
        path.cubicTo(0.92, 0.72, 0.55, 0.76, 0.35, 0.76);
        path.cubicTo(1.1, 0.74, 1.08, h, 0.5, h);
        path.cubicTo(0.25, h, 0.05, 1.5, 0.0, 1.33);
        break;
    case '4':
        path.moveTo(0.72, h);
        path.lineTo(0.72, 0.0);
        path.lineTo(0.0, 1.1);
        path.lineTo(1.0, 1.1);
        break;
    case '5':
        path.moveTo(0.92, 0.0);
        path.lineTo(0.16, 0.0);
        path.lineTo(0.08, 0.7);
        path.cubicTo(0.3, 0.55, 1.0, 0.5, 0.98, 1.1);
        path.cubicTo(0.96, 1.68, 0.2, 1.7, 0.0, 1.36);
        break;
    case '6':
        // The stem ends on the bowl's left edge so the two read as one stroke.
        path.moveTo(0.85, 0.08);
        path.cubicTo(0.35, -0.12, 0.0, 0.35, 0.0, 1.07);
        path.addEllipse(QRectF(0.0, 0.56, 1.0, h - 0.56));
        break;
    case '7':
        path.moveTo(0.0, 0.0);
        path.lineTo(1.0, 0.0);
        path.lineTo(0.35, h);
        break;
    case '8':
        path.addEllipse(QRectF(0.09, 0.0, 0.82, 0.74));
        path.addEllipse(QRectF(0.0, 0.74, 1.0, h - 0.74));
        break;
    case '9':
        path.addEllipse(QRectF(0.0, 0.0, 1.0, 1.04));
        path.moveTo(1.0, 0.53);
        path.cubicTo(1.0, 1.2, 0.65, 1.72, 0.15, 1.5);
        break;
    default:
        break;
    }
    return path;
}

void DigitGlyphs::draw(QPainter &painter, const QString &text, const QRectF &box,
                       const QColor &colour) {
    if (text.isEmpty())
        return;
    const qreal count = text.size();
    const qreal unitsWide = count + (count - 1.0) * kGlyphGap + 2.0 * kStrokeMargin;
    const qreal unitsHigh = kGlyphHeight + 2.0 * kStrokeMargin;
    const qreal scale = std::min(box.width() / unitsWide, box.height() / unitsHigh);

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(box.center());
    painter.scale(scale, scale);
    painter.translate(-unitsWide / 2.0 + kStrokeMargin, -kGlyphHeight / 2.0);
    QPen pen(colour, kStrokeWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    for (const QChar digit : text) {
        painter.drawPath(glyph(digit));
        painter.translate(1.0 + kGlyphGap, 0.0);
    }
    painter.restore();
}

} // namespace zorvel
