#pragma once

#include <QColor>
#include <QPainterPath>
#include <QRectF>
#include <QString>

class QPainter;

namespace zorvel {

// Rounded, hand-drawn looking digits built from strokes, so the numbers on the
// pictures do not depend on which fonts the generating machine has installed.
class DigitGlyphs {
public:
    // Aspect of one glyph cell: width 1, height kGlyphHeight, in glyph units.
    static constexpr qreal kGlyphHeight = 1.6;

    // Centre line of one digit in glyph units; empty for anything but 0-9.
    static QPainterPath glyph(QChar digit);

    // Draws the digits of text centred in box, as tall as the box allows.
    static void draw(QPainter &painter, const QString &text, const QRectF &box,
                     const QColor &colour);
};

} // namespace zorvel
