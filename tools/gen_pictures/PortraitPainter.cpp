/*
 * Draws a classmate's portrait from nothing but the classmate number, so the same number always
 * yields the same picture. render derives a background hue, skin, hair and shirt colours and a
 * hair style from the zero-based index. It then paints back to front: background, hair behind the
 * head, neck and shoulders, face, hair and cap in front, and finally a badge with the two-digit
 * number. The helpers share the head geometry constants. Most shapes go through fill, which resets
 * the outline pen each time.
 */
#include "PortraitPainter.h"

#include "DigitGlyphs.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <array>
#include <cmath>
#include <numbers>

namespace zorvel {

namespace {

// Golden-ratio hue steps keep neighbouring classmates' backgrounds apart.
constexpr qreal kHueStep = 0.381966;
// Example: number 1 gets hue 0.55 and number 2 gets 0.932, while number 3 wraps to 0.314.
constexpr qreal kHueStart = 0.55;

constexpr std::array<QRgb, 6> kSkinTones{0xffffe0c4, 0xfff6c9a0, 0xffe8b088,
                                         0xffc98e62, 0xffa8704a, 0xff7d5236};
constexpr std::array<QRgb, 7> kHairColours{0xff3b2a22, 0xff6b4226, 0xffa0622d, 0xffe0b050,
                                           0xffc0502a, 0xff2d2d3a, 0xff8a5a3c};
constexpr std::array<QRgb, 8> kShirtColours{0xffe85d75, 0xff4fa3e0, 0xff5cc28a, 0xfff2a93b,
                                            0xff9b7de0, 0xff3cbfbf, 0xfff27a4a, 0xff6f86d6};

// Count is not a style; render uses it as the modulus. Styles therefore cycle every six
// classmates, starting with Short.
enum class HairStyle { Short, Long, Bun, Curly, Pigtails, Cap, Count };

constexpr qreal kOutlineWidth = 1.6;
const QColor kOutline(70, 52, 60);
const QColor kFeatureInk(60, 40, 45);
const QColor kCheek(255, 120, 120, 90);

// Face geometry in pixels of the 160 x 205 photo.
constexpr QPointF kHeadCentre{80.0, 88.0};
constexpr qreal kHeadRx = 34.0;
constexpr qreal kHeadRy = 40.0;
constexpr qreal kShoulderTop = 140.0;

constexpr QRectF kBadge{52.0, 166.0, 56.0, 30.0};

// Different strides per table keep two classmates from sharing the same mix
// of skin, hair and shirt even where one table repeats.
QRgb pick(const auto &table, int index, int stride) {
    // Each stride shares no factor with its table size, so every entry of the table is reached.
    // For skin, stride 5 over 6 entries gives 0, 5, 4, 3, 2, 1. Skin, hair and shirt repeat after
    // 6, 7 and 8 classmates, so the three together repeat only after 168.
    return table[static_cast<std::size_t>(index * stride) % table.size()];
}

QPainterPath ellipse(QPointF centre, qreal rx, qreal ry) {
    QPainterPath path;
    path.addEllipse(centre, rx, ry);
    return path;
}

void fill(QPainter &painter, const QPainterPath &path, const QColor &colour) {
    // The pen is set on every call because paintFace leaves a different pen behind.
    painter.setPen(QPen(kOutline, kOutlineWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(colour);
    painter.drawPath(path);
}

void paintBackground(QPainter &painter, qreal hue) {
    const QRectF frame(QPointF(0, 0), PortraitPainter::kPhotoSize);
    QLinearGradient sky(frame.topLeft(), frame.bottomLeft());
    sky.setColorAt(0.0, QColor::fromHslF(hue, 0.55, 0.90));
    sky.setColorAt(1.0, QColor::fromHslF(hue, 0.50, 0.72));
    painter.fillRect(frame, sky);

    // A white glow centred on the head fades to transparent over 90 pixels, lightening the
    // background behind the face.
    QRadialGradient glow(kHeadCentre, 90.0);
    glow.setColorAt(0.0, QColor(255, 255, 255, 150));
    glow.setColorAt(1.0, QColor(255, 255, 255, 0));
    painter.fillRect(frame, glow);
}

// The cap of hair on top of the head: a slightly larger ellipse with the face
// cut out of it, which leaves a soft curved hairline.
QPainterPath hairCap() {
    // At the centre line the outer ellipse spans y 39 to 125 and the face ellipse starts at 66.
    // The cap is therefore 27 pixels thick on top and thins towards the sides.
    const QPainterPath outer = ellipse(kHeadCentre - QPointF(0, 6), kHeadRx + 5, kHeadRy + 3);
    const QPainterPath face = ellipse(kHeadCentre + QPointF(0, 18), kHeadRx + 2, kHeadRy);
    return outer.subtracted(face);
}

void paintHairBehind(QPainter &painter, HairStyle style, const QColor &hair) {
    // This runs before the body and face, so the head and shoulders cover any overlap. Short and
    // Cap have nothing behind the head.
    switch (style) {
    case HairStyle::Long: {
        QPainterPath path;
        // The rectangle spans x 38 to 122 and y 58 to 150.
        path.addRoundedRect(
            QRectF(kHeadCentre.x() - kHeadRx - 8, kHeadCentre.y() - 30, 2 * kHeadRx + 16, 92), 18,
            18);
        fill(painter, path, hair);
        break;
    }
    case HairStyle::Bun:
        fill(painter, ellipse(kHeadCentre - QPointF(0, kHeadRy + 8), 16, 14), hair);
        break;
    case HairStyle::Pigtails:
        for (const qreal side : {-1.0, 1.0}) {
            const QPointF tail = kHeadCentre + QPointF(side * (kHeadRx + 12), 4);
            fill(painter, ellipse(tail, 11, 17), hair);
        }
        break;
    case HairStyle::Curly:
        // Nine curls sit at angles from 1.05 to 1.95 times pi. With y pointing down they lie on
        // the upper arc, running from the left side over the top to the right side.
        for (int i = 0; i <= 8; ++i) {
            const qreal angle = std::numbers::pi * (1.05 + 0.9 * i / 8.0);
            const QPointF curl = kHeadCentre + QPointF(std::cos(angle) * (kHeadRx + 2),
                                                       std::sin(angle) * (kHeadRy + 1) - 2);
            fill(painter, ellipse(curl, 12, 12), hair);
        }
        break;
    default:
        break;
    }
}

void paintHairFront(QPainter &painter, HairStyle style, const QColor &hair, const QColor &shirt) {
    fill(painter, hairCap(), hair);
    if (style == HairStyle::Pigtails) {
        for (const qreal side : {-1.0, 1.0}) {
            const QPointF tie = kHeadCentre + QPointF(side * (kHeadRx + 5), -8);
            fill(painter, ellipse(tie, 4, 4), shirt.lighter(130));
        }
    }
    if (style == HairStyle::Cap) {
        // The cut removes everything from y 66 down, leaving only the dome of the crown. The brim
        // runs from x 72 to 132, past the head's right edge at 114, so it points to the right.
        QPainterPath crown = ellipse(kHeadCentre - QPointF(0, 12), kHeadRx + 4, kHeadRy - 4);
        QPainterPath cut;
        cut.addRect(QRectF(0, kHeadCentre.y() - 22, 160, 100));
        fill(painter, crown.subtracted(cut), shirt);
        QPainterPath brim;
        brim.addRoundedRect(QRectF(kHeadCentre.x() - 8, kHeadCentre.y() - 28, kHeadRx + 26, 8), 4,
                            4);
        fill(painter, brim, shirt.darker(115));
    }
}

void paintBody(QPainter &painter, const QColor &skin, const QColor &shirt) {
    QPainterPath neck;
    // The neck starts inside the head at y 112, so the face drawn later hides its top.
    neck.addRect(QRectF(kHeadCentre.x() - 13, kHeadCentre.y() + 24, 26, 34));
    fill(painter, neck, skin.darker(108));

    QPainterPath shoulders;
    shoulders.moveTo(6, 206);
    shoulders.cubicTo(6, 162, 36, kShoulderTop, 80, kShoulderTop);
    shoulders.cubicTo(124, kShoulderTop, 154, 162, 154, 206);
    shoulders.closeSubpath();
    fill(painter, shoulders, shirt);

    // The collar is the shirt's neckline: skin showing above the shirt edge.
    QPainterPath collar;
    // The path is left open. The fill closes it along the straight edge, while the pen, still the
    // outline set by fill, strokes only the curve.
    collar.moveTo(66, kShoulderTop + 0.5);
    collar.quadTo(80, kShoulderTop + 16, 94, kShoulderTop + 0.5);
    painter.setBrush(skin.darker(108));
    painter.drawPath(collar);
}

void paintFace(QPainter &painter, const QColor &skin) {
    // Ears come first so the head ellipse covers their inner halves.
    for (const qreal side : {-1.0, 1.0})
        fill(painter, ellipse(kHeadCentre + QPointF(side * kHeadRx, 4), 6, 9), skin);
    fill(painter, ellipse(kHeadCentre, kHeadRx, kHeadRy), skin);

    painter.setPen(Qt::NoPen);
    painter.setBrush(kFeatureInk);
    for (const qreal side : {-1.0, 1.0})
        painter.drawEllipse(kHeadCentre + QPointF(side * 13, 4), 3.6, 4.6);
    painter.setBrush(Qt::white);
    // Highlights sit 1.2 px right of and 1.4 px above each pupil centre.
    for (const qreal side : {-1.0, 1.0})
        painter.drawEllipse(kHeadCentre + QPointF(side * 13 + 1.2, 2.6), 1.2, 1.2);
    // kCheek is semi-transparent, so the skin shows through the blush.
    painter.setBrush(kCheek);
    for (const qreal side : {-1.0, 1.0})
        painter.drawEllipse(kHeadCentre + QPointF(side * 20, 17), 6, 4);

    QPainterPath smile;
    smile.moveTo(kHeadCentre + QPointF(-11, 18));
    smile.quadTo(kHeadCentre + QPointF(0, 30), kHeadCentre + QPointF(11, 18));
    painter.setPen(QPen(kFeatureInk, 2.4, Qt::SolidLine, Qt::RoundCap));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(smile);
}

void paintNumber(QPainter &painter, int number, const QColor &shirt) {
    painter.setPen(QPen(shirt.darker(150), 1.6));
    painter.setBrush(QColor(255, 255, 250));
    painter.drawRoundedRect(kBadge, 9, 9);
    // Numbers are zero-padded to two digits, so 7 becomes "07". The text is placed in the badge
    // inset by 6 pixels at the sides and 4 at top and bottom.
    DigitGlyphs::draw(painter, QStringLiteral("%1").arg(number, 2, 10, QLatin1Char('0')),
                      kBadge.adjusted(6, 4, -6, -4), QColor(50, 40, 70));
}

} // namespace

QImage PortraitPainter::render(int number) {
    // Numbers are 1-based, so index 0 is the first classmate.
    const int index = number - 1;
    const qreal hue = std::fmod(kHueStart + index * kHueStep, 1.0);
    const QColor skin = QColor::fromRgb(pick(kSkinTones, index, 5));
    const QColor hair = QColor::fromRgb(pick(kHairColours, index, 3));
    const QColor shirt = QColor::fromRgb(pick(kShirtColours, index, 3));
    const auto style = static_cast<HairStyle>(index % static_cast<int>(HairStyle::Count));

    // A format without alpha is enough because paintBackground fills the whole frame.
    QImage image(kPhotoSize, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    paintBackground(painter, hue);
    paintHairBehind(painter, style, hair);
    paintBody(painter, skin, shirt);
    paintFace(painter, skin);
    paintHairFront(painter, style, hair, shirt);
    paintNumber(painter, number, shirt);
    return image;
}

} // namespace zorvel
