/*
 * Paints numbered cartoon heroes into small opaque pictures with Qt. Each hero is a free function
 * that draws with a QPainter in its own design units, using path helpers (oval, star, rotated and
 * the like) and paint helpers (shape, spot, stroke, limb, patch) that share one ink colour for
 * outlines. Later calls cover earlier ones, so every figure paints its back parts first. kDesigns
 * ties each number, counted from 1, to a picture size, a background colour and one paint function.
 * render first measures the ink that function paints with inkBounds on a transparent probe, then
 * fills a radial glow and paints the figure again, scaled and centred so its ink fills the picture
 * inside a margin.
 */
#include "HeroPainter.h"

#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QTransform>

#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>
#include <numbers>

namespace zorvel {

namespace {

// Every figure is drawn in its own loose design units (about 100 across); the
// ink actually painted is measured and then fitted into the picture.
const QColor kInk(64, 46, 70);
// Default outline width in design units; it is scaled together with the figure, so in the finished
// picture it grows or shrinks with the hero's scale factor.
constexpr qreal kLine = 3.0;
const QColor kMouth(150, 40, 64);
const QColor kTongue(255, 130, 150);
// Alpha 110 of 255 leaves the blush partly see-through, so the face colour shows under it.
const QColor kCheek(255, 110, 140, 110);

// The margin is 7% of the picture's shorter side, but never below kMinMargin pixels; since 4 /
// 0.07 ≈ 57, only a side under about 57 pixels gets the floor.
constexpr qreal kMarginRatio = 0.07;
constexpr qreal kMinMargin = 4.0;

// Ink measuring: the figure is rendered at kProbeScale over a generous area.
constexpr qreal kProbeScale = 4.0;
// Covers design x from -30 to 190 and y from -30 to 170; at kProbeScale that is an 880 by 800
// pixel probe. Ink outside this area falls off the probe and is left out of the measured bounds,
// so figures must stay inside it.
constexpr QRectF kProbeArea{-30.0, -30.0, 220.0, 200.0};

// Round caps and joins keep stroke ends and corners soft to match the rounded style; width
// defaults to kLine.
QPen inkPen(qreal width = kLine) {
    return QPen(kInk, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// Ellipse centred on (cx, cy) with radii rx and ry, so it spans 2·rx by 2·ry.
QPainterPath oval(qreal cx, qreal cy, qreal rx, qreal ry) {
    QPainterPath path;
    path.addEllipse(QPointF(cx, cy), rx, ry);
    return path;
}

QPainterPath circle(qreal cx, qreal cy, qreal r) {
    return oval(cx, cy, r, r);
}

// x, y is the top-left corner and the same radius is used on both axes; radius 0 gives square
// corners, as used for clipped bands.
QPainterPath roundRect(qreal x, qreal y, qreal w, qreal h, qreal radius) {
    QPainterPath path;
    path.addRoundedRect(QRectF(x, y, w, h), radius, radius);
    return path;
}

// closeSubpath joins the last point back to the first, so callers list each corner only once.
QPainterPath polygon(std::initializer_list<QPointF> points) {
    QPainterPath path;
    path.addPolygon(QPolygonF(QList<QPointF>(points)));
    path.closeSubpath();
    return path;
}

QPainterPath line(QPointF from, QPointF to) {
    QPainterPath path(from);
    path.lineTo(to);
    return path;
}

// Quadratic curve: its midpoint lies halfway between the chord's midpoint and the control point,
// which is what the smile and chevron depths below rely on.
QPainterPath curve(QPointF from, QPointF control, QPointF to) {
    QPainterPath path(from);
    path.quadTo(control, to);
    return path;
}

// Turns a path about its own centre.
QPainterPath rotated(const QPainterPath &path, qreal degrees) {
    // The pivot is the bounding-box centre, so the shape turns in place instead of swinging about
    // the design origin. The three steps move that centre to the origin, rotate, and move it back;
    // with y growing downward, positive degrees turn clockwise on screen.
    const QPointF centre = path.boundingRect().center();
    QTransform turn;
    turn.translate(centre.x(), centre.y());
    turn.rotate(degrees);
    turn.translate(-centre.x(), -centre.y());
    return turn.map(path);
}

// Ten corners alternate between the outer and inner radius, 36 degrees apart, starting at -90
// degrees, which with y downward points straight up. For star(40, 76, 10, 4.5) the first tip is at
// (40, 66).
QPainterPath star(qreal cx, qreal cy, qreal outer, qreal inner) {
    constexpr int kTips = 5;
    QPainterPath path;
    for (int i = 0; i < 2 * kTips; ++i) {
        const qreal angle = -std::numbers::pi / 2 + i * std::numbers::pi / kTips;
        const qreal r = i % 2 == 0 ? outer : inner;
        const QPointF point(cx + r * std::cos(angle), cy + r * std::sin(angle));
        if (i == 0)
            path.moveTo(point);
        else
            path.lineTo(point);
    }
    path.closeSubpath();
    return path;
}

// Filled and outlined in ink, the look of every body part.
void shape(QPainter &painter, const QPainterPath &path, const QColor &fill) {
    // Pen and brush are set on every call, so no state from the previous part carries into this
    // one.
    painter.setPen(inkPen());
    painter.setBrush(fill);
    painter.drawPath(path);
}

// Filled without an outline: spots, highlights, cheeks.
void spot(QPainter &painter, const QPainterPath &path, const QColor &fill) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawPath(path);
}

// Outline only; NoBrush keeps open curves such as smiles from being filled across their chord.
void stroke(QPainter &painter, const QPainterPath &path, qreal width = kLine) {
    painter.setPen(inkPen(width));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(path);
}

// A thick coloured stroke with an ink border: legs, arms, stalks.
void limb(QPainter &painter, const QPainterPath &path, const QColor &colour, qreal width) {
    // The ink pass is one kLine wider on each side, then the colour pass covers its middle. Width
    // 5 gives an 11-unit ink stroke under a 5-unit colour stroke, leaving a 3-unit border on each
    // side; in the other order the ink would hide the colour.
    painter.setBrush(Qt::NoBrush);
    painter.setPen(inkPen(width + 2 * kLine));
    painter.drawPath(path);
    painter.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(path);
}

// Fills path with colour only where it overlaps clip, then redraws clip's
// outline: belly patches and stripes that must stay inside a body.
void patch(QPainter &painter, const QPainterPath &clip, const QPainterPath &path,
           const QColor &colour, bool outlined = false) {
    // save and restore bracket the clip so the parts drawn after this call are not clipped.
    painter.save();
    painter.setClipPath(clip);
    if (outlined)
        shape(painter, path, colour);
    else
        spot(painter, path, colour);
    painter.restore();
    // The fill may cover the inner half of clip's outline, so the outline is stroked again on top;
    // the inside of clip is not refilled.
    stroke(painter, clip);
}

void eye(QPainter &painter, qreal cx, qreal cy, qreal r, qreal pupil = 0.55) {
    shape(painter, circle(cx, cy, r), Qt::white);
    // The pupil sits a little down and right of centre so all eyes look the same way. With r 10
    // and pupil 0.55 it is centred at (cx + 1.2, cy + 1) with radius 5.5; its highlight, radius
    // about 2.1, sits about 1.9 up and right of the pupil centre.
    const qreal px = cx + r * 0.12;
    const qreal py = cy + r * 0.1;
    spot(painter, circle(px, py, r * pupil), kInk);
    spot(painter, circle(px + r * pupil * 0.35, py - r * pupil * 0.35, r * pupil * 0.38),
         Qt::white);
}

// Solid eye with no white: an ink oval 1.2 times as tall as wide, plus a highlight at its upper
// right.
void dotEye(QPainter &painter, qreal cx, qreal cy, qreal r) {
    spot(painter, oval(cx, cy, r, r * 1.2), kInk);
    spot(painter, circle(cx + r * 0.35, cy - r * 0.4, r * 0.4), Qt::white);
}

void smile(QPainter &painter, qreal cx, qreal cy, qreal w, qreal depth) {
    // The control point sits 2·depth below the ends, so the smile's lowest point is exactly depth
    // below cy.
    stroke(painter, curve({cx - w / 2, cy}, {cx, cy + 2 * depth}, {cx + w / 2, cy}));
}

// Open laughing mouth with a tongue.
void grin(QPainter &painter, qreal cx, qreal cy, qreal w, qreal h) {
    // The flat top runs along cy and both cubic controls sit 1.33·h below it; the curve's midpoint
    // reaches 0.75·1.33·h ≈ h below cy, so h is the mouth's depth.
    QPainterPath mouth({cx - w / 2, cy});
    mouth.cubicTo(cx - w / 2, cy + h * 1.33, cx + w / 2, cy + h * 1.33, cx + w / 2, cy);
    mouth.closeSubpath();
    shape(painter, mouth, kMouth);
    // The tongue oval hangs past the mouth's edge and is trimmed to it by patch, which also
    // redraws the mouth outline over the tongue.
    patch(painter, mouth, oval(cx, cy + h * 0.95, w * 0.3, h * 0.42), kTongue);
}

void cheeks(QPainter &painter, QPointF left, QPointF right, qreal r) {
    // Cheek ovals are 0.62 as tall as they are wide and drawn with no outline.
    for (const QPointF c : {left, right})
        spot(painter, oval(c.x(), c.y(), r, r * 0.62), kCheek);
}

// Back to front: tail and fins first, then the body over their roots, then stripes, face and
// bubbles.
void paintFish(QPainter &p) {
    const QColor orange(255, 144, 52);
    shape(p, polygon({{104, 50}, {146, 16}, {136, 50}, {146, 84}}), orange.darker(112));
    shape(p, curve({44, 22}, {64, 0}, {90, 20}), orange.darker(112));
    shape(p, curve({56, 80}, {70, 98}, {84, 82}), orange.darker(112));
    const QPainterPath body = oval(65, 50, 52, 38);
    shape(p, body, orange);
    // The stripes are clipped to the body, so their ends may run past it; the body outline is
    // stroked again afterwards to cover where the stripe outlines meet the edge.
    p.save();
    p.setClipPath(body);
    shape(p, roundRect(54, 0, 14, 100, 6), Qt::white);
    shape(p, roundRect(88, 0, 12, 100, 6), Qt::white);
    p.restore();
    stroke(p, body);
    eye(p, 36, 42, 10);
    smile(p, 26, 62, 14, 4);
    cheeks(p, {44, 60}, {44, 60}, 5);
    // The bubbles set a thinner 2-unit ink pen and a pale brush directly rather than going through
    // shape.
    p.setPen(inkPen(2));
    p.setBrush(QColor(220, 245, 255));
    p.drawEllipse(QPointF(8, 20), 4, 4);
    p.drawEllipse(QPointF(14, 8), 3, 3);
}

void paintCrab(QPainter &p) {
    const QColor red(242, 96, 84);
    // side is -1 or 1, mirroring each part about x = 70. Legs, arm, claw, stalk and eye are drawn
    // per side before the body, so the body hides where they join it.
    for (const qreal side : {-1.0, 1.0}) {
        for (int k = 0; k < 3; ++k) {
            // Each of the three legs starts 7 units lower than the one before it and reaches a
            // little further out.
            QPainterPath leg({70 + side * 30, 70.0 + k * 7});
            leg.quadTo(70 + side * (54 + k * 3), 72.0 + k * 7, 70 + side * (60 + k * 2),
                       92.0 + k * 4);
            limb(p, leg, red.darker(115), 5);
        }
        limb(p, curve({70 + side * 34, 58}, {70 + side * 52, 52}, {70 + side * 52, 32}),
             red.darker(108), 6);
        const qreal cx = 70 + side * 52;
        // The claw is a circle with a triangular notch removed. The notch's point is at (cx, 26),
        // near the circle's centre (cx, 24), and its base at y 4 is shifted toward the middle by
        // -side·4, so the pincer opens upward and inward.
        const QPainterPath claw =
            circle(cx, 24, 15)
                .subtracted(polygon({{cx, 26}, {cx - side * 4 - 9, 4}, {cx - side * 4 + 9, 4}}));
        shape(p, claw, red);
        limb(p, line({70 + side * 14, 44}, {70 + side * 16, 24}), red.darker(108), 4);
        eye(p, 70 + side * 16, 18, 9);
    }
    // The body comes after the per-side parts so it covers the roots of the legs and arms.
    shape(p, oval(70, 66, 46, 30), red);
    grin(p, 70, 70, 24, 11);
    cheeks(p, {46, 70}, {94, 70}, 6);
}

void paintBird(QPainter &p) {
    const QColor blue(88, 170, 240);
    // The tail is drawn first so the round body overlaps its root.
    shape(p, polygon({{30, 56}, {4, 42}, {12, 60}, {4, 76}, {30, 70}}), blue.darker(115));
    for (const qreal x : {52.0, 70.0})
        limb(p, line({x, 90}, {x - 2, 98}), QColor(255, 170, 60), 4);
    // There are three crest feathers at dx -7, 0 and 7, each tilted by 3 degrees per unit of
    // offset (-21, 0 and 21 degrees), so they fan out.
    for (const qreal dx : {-7.0, 0.0, 7.0})
        shape(p, rotated(oval(62 + dx, 16, 4, 10), dx * 3), blue.darker(108));
    const QPainterPath body = circle(62, 56, 38);
    shape(p, body, blue);
    // The belly oval is clipped to the body circle, and the body outline is redrawn over it.
    patch(p, body, oval(72, 74, 26, 20), QColor(210, 236, 255));
    // The wing comes after the belly so it overlaps it.
    shape(p, rotated(oval(44, 64, 17, 11), -25), blue.darker(112));
    shape(p, polygon({{96, 48}, {120, 58}, {96, 68}}), QColor(255, 176, 56));
    stroke(p, line({97, 58}, {112, 58}), 2);
    eye(p, 80, 42, 10);
    cheeks(p, {86, 60}, {86, 60}, 6);
}

void paintMonster(QPainter &p) {
    const QColor purple(172, 124, 232);
    const QColor horn(255, 222, 120);
    // Horns, feet and arms come first so the body's rounded rectangle covers their bases.
    shape(p, polygon({{24, 32}, {16, 2}, {40, 24}}), horn);
    shape(p, polygon({{76, 32}, {84, 2}, {60, 24}}), horn);
    shape(p, oval(34, 95, 13, 7), purple.darker(120));
    shape(p, oval(66, 95, 13, 7), purple.darker(120));
    shape(p, rotated(oval(12, 64, 8, 15), 25), purple.darker(110));
    shape(p, rotated(oval(88, 64, 8, 15), -25), purple.darker(110));
    const QPainterPath body = roundRect(14, 18, 72, 78, 32);
    shape(p, body, purple);
    for (const QPointF dot : {QPointF(26, 36), QPointF(76, 40), QPointF(24, 84), QPointF(78, 82)})
        spot(p, circle(dot.x(), dot.y(), 4), purple.lighter(125));
    eye(p, 50, 46, 16, 0.5);
    grin(p, 50, 72, 36, 14);
    // The fangs are drawn after the grin so they sit on top of the open mouth.
    shape(p, polygon({{40, 72}, {46, 72}, {43, 79}}), Qt::white);
    shape(p, polygon({{54, 72}, {60, 72}, {57, 79}}), Qt::white);
}

void paintSuperhero(QPainter &p) {
    const QColor cape(236, 72, 84);
    const QColor yellow(255, 212, 84);
    const QColor suit(64, 116, 222);
    // The cape starts at the left shoulder, runs across, down the right side, along a hem with two
    // dips and back up. It is painted first so everything else covers it.
    QPainterPath cloak({22, 40});
    cloak.lineTo(58, 40);
    cloak.quadTo(70, 70, 76, 98);
    cloak.quadTo(58, 92, 40, 98);
    cloak.quadTo(22, 92, 4, 98);
    cloak.quadTo(10, 70, 22, 40);
    shape(p, cloak, cape);
    limb(p, curve({60, 60}, {72, 56}, {72, 36}), yellow, 7);
    shape(p, circle(72, 32, 6), yellow);
    limb(p, curve({20, 62}, {10, 68}, {10, 80}), yellow, 7);
    shape(p, oval(31, 96, 9, 5), suit);
    shape(p, oval(49, 96, 9, 5), suit);
    shape(p, oval(40, 56, 24, 38), yellow);
    // A suit-coloured band across the face acts as a mask; the eyes are drawn on it next.
    shape(p, roundRect(14, 33, 52, 15, 7.5), suit);
    eye(p, 31, 40.5, 5.5);
    eye(p, 49, 40.5, 5.5);
    smile(p, 40, 56, 14, 4);
    cheeks(p, {26, 55}, {54, 55}, 4);
    // The emblem reuses the cape colour on the chest.
    shape(p, star(40, 76, 10, 4.5), cape);
}

void paintFluffy(QPainter &p) {
    const QColor fur(110, 200, 236);
    shape(p, oval(36, 92, 10, 6), fur.darker(125));
    shape(p, oval(64, 92, 10, 6), fur.darker(125));
    limb(p, curve({50, 16}, {52, 4}, {62, 6}), fur.darker(110), 4);
    constexpr int kTufts = 18;
    constexpr int kSteps = 360;
    QPainterPath fluff;
    // r = 39 + 2.6·cos(18·angle) swings between 36.4 and 41.6, giving 18 bumps around the outline.
    // i runs to kSteps inclusive, so the last of 361 points repeats the first and the outline
    // closes without a seam.
    for (int i = 0; i <= kSteps; ++i) {
        const qreal angle = 2 * std::numbers::pi * i / kSteps;
        const qreal r = 39 + 2.6 * std::cos(kTufts * angle);
        const QPointF point(50 + r * std::cos(angle), 52 + r * std::sin(angle));
        if (i == 0)
            fluff.moveTo(point);
        else
            fluff.lineTo(point);
    }
    fluff.closeSubpath();
    shape(p, fluff, fur);
    eye(p, 37, 46, 11);
    eye(p, 63, 46, 11);
    grin(p, 50, 64, 20, 10);
    cheeks(p, {25, 62}, {75, 62}, 6);
}

void paintBear(QPainter &p) {
    const QColor fur(196, 136, 84);
    const QColor tan(242, 206, 160);
    // Ears are drawn first, with tan centres, so the head covers their lower halves.
    for (const qreal x : {20.0, 70.0}) {
        shape(p, circle(x, 18, 12), fur);
        spot(p, circle(x, 18, 6), tan);
    }
    shape(p, oval(30, 96, 11, 6), fur.darker(110));
    shape(p, oval(60, 96, 11, 6), fur.darker(110));
    shape(p, rotated(oval(18, 76, 8, 13), 20), fur.darker(106));
    shape(p, rotated(oval(72, 76, 8, 13), -20), fur.darker(106));
    // The body comes before the head, so the head at (45, 40) covers the body's top.
    shape(p, oval(45, 80, 27, 19), fur);
    spot(p, oval(45, 84, 15, 12), tan);
    shape(p, circle(45, 40, 30), fur);
    shape(p, oval(45, 52, 13, 10), tan);
    spot(p, oval(45, 47, 5.5, 3.8), kInk);
    smile(p, 45, 54, 10, 3);
    dotEye(p, 33, 36, 4);
    dotEye(p, 57, 36, 4);
    cheeks(p, {26, 50}, {64, 50}, 5);
}

void paintRobot(QPainter &p) {
    const QColor steel(168, 204, 232);
    const QColor plate(96, 148, 220);
    // The antenna stalk comes first; the head drawn later covers its lower end.
    stroke(p, line({45, 16}, {45, 8}));
    shape(p, circle(45, 6, 5), QColor(255, 96, 96));
    shape(p, roundRect(10, 28, 8, 14, 3), plate);
    shape(p, roundRect(72, 28, 8, 14, 3), plate);
    limb(p, curve({16, 66}, {6, 70}, {6, 84}), steel.darker(110), 6);
    limb(p, curve({74, 66}, {84, 70}, {84, 84}), steel.darker(110), 6);
    shape(p, circle(6, 88, 5), QColor(255, 200, 80));
    shape(p, circle(84, 88, 5), QColor(255, 200, 80));
    shape(p, roundRect(26, 88, 12, 10, 3), steel.darker(115));
    shape(p, roundRect(52, 88, 12, 10, 3), steel.darker(115));
    shape(p, roundRect(38, 52, 14, 8, 2), steel.darker(115));
    shape(p, roundRect(14, 58, 62, 32, 8), plate);
    shape(p, roundRect(26, 64, 38, 20, 5), steel.lighter(110));
    // Three lamps 10 units apart at x 35, 45 and 55 on the chest panel.
    const std::array<QColor, 3> lamps{QColor(255, 100, 100), QColor(255, 214, 80),
                                      QColor(110, 220, 120)};
    for (std::size_t i = 0; i < lamps.size(); ++i)
        shape(p, circle(35 + 10.0 * i, 74, 3.5), lamps[i]);
    // The head is drawn after the body and neck, so it covers the top of the neck block.
    shape(p, roundRect(18, 14, 54, 40, 10), steel);
    eye(p, 34, 32, 8, 0.6);
    eye(p, 56, 32, 8, 0.6);
    shape(p, roundRect(33, 43, 24, 6, 3), Qt::white);
    // Three thin strokes split the white mouth into teeth.
    for (const qreal x : {39.0, 45.0, 51.0})
        stroke(p, line({x, 43}, {x, 49}), 1.5);
}

void paintFrog(QPainter &p) {
    const QColor green(122, 206, 100);
    shape(p, oval(20, 90, 15, 7), green.darker(118));
    shape(p, oval(96, 90, 15, 7), green.darker(118));
    // Body and both eye bumps are united into one path, so the belly is clipped to, and the
    // outline traced around, the combined shape with no seams inside.
    const QPainterPath body =
        oval(58, 62, 48, 32).united(circle(36, 30, 17)).united(circle(80, 30, 17));
    shape(p, body, green);
    patch(p, body, oval(58, 78, 28, 16), QColor(204, 242, 172));
    eye(p, 36, 29, 10.5);
    eye(p, 80, 29, 10.5);
    smile(p, 58, 56, 52, 9);
    cheeks(p, {24, 62}, {92, 62}, 7);
}

void paintRocketRider(QPainter &p) {
    const QColor red(236, 76, 84);
    // The flame is drawn before the hull, so the hull's bottom edge covers its top.
    QPainterPath flame({15, 74});
    flame.quadTo(14, 90, 26, 100);
    flame.quadTo(38, 90, 37, 74);
    shape(p, flame, QColor(255, 150, 60));
    spot(p, oval(26, 82, 5, 8), QColor(255, 230, 110));
    shape(p, polygon({{12, 50}, {0, 76}, {16, 72}}), red);
    shape(p, polygon({{40, 50}, {52, 76}, {36, 72}}), red);
    // The hull is symmetric about x 26, tapering to a nose at (26, 2) and ending in a flat base at
    // y 76.
    QPainterPath hull({26, 2});
    hull.cubicTo(46, 16, 44, 52, 38, 76);
    hull.lineTo(14, 76);
    hull.cubicTo(8, 52, 6, 16, 26, 2);
    hull.closeSubpath();
    shape(p, hull, QColor(236, 242, 252));
    // outlined is true, so the red nose band and the thin lower band keep ink edges where they
    // cross the hull. Both band rectangles are wider than the hull and trimmed to it by the clip.
    patch(p, hull, roundRect(0, 0, 52, 18, 0), red, true);
    patch(p, hull, roundRect(0, 62, 52, 5, 0), red, true);
    // The porthole is drawn before the rider, so the ears and head sit in front of its glass.
    shape(p, circle(26, 38, 12), QColor(190, 230, 255));
    const QColor skin(255, 214, 170);
    shape(p, polygon({{19, 36}, {20, 28}, {25, 33}}), skin);
    shape(p, polygon({{33, 36}, {32, 28}, {27, 33}}), skin);
    shape(p, circle(26, 40, 8), skin);
    dotEye(p, 23, 39, 1.5);
    dotEye(p, 29, 39, 1.5);
    stroke(p, curve({23, 43}, {26, 46}, {29, 43}), 1.6);
}

void paintLadybug(QPainter &p) {
    const QColor red(238, 72, 72);
    for (const qreal side : {-1.0, 1.0}) {
        for (int k = 0; k < 3; ++k)
            stroke(p, curve({58 + side * 28, 48.0 + k * 16}, {58 + side * 44, 44.0 + k * 18},
                            {58 + side * 48, 52.0 + k * 18}));
        stroke(p, curve({58 + side * 6, 16}, {58 + side * 8, 6}, {58 + side * 16, 4}));
        shape(p, circle(58 + side * 16, 4, 3.5), kInk);
    }
    const QPainterPath body = circle(58, 62, 36);
    shape(p, body, red);
    for (const QPointF dot : {QPointF(40, 56), QPointF(76, 56), QPointF(42, 80), QPointF(74, 80),
                              QPointF(30, 70), QPointF(86, 70)})
        spot(p, circle(dot.x(), dot.y(), dot.x() < 35 || dot.x() > 80 ? 4 : 6), kInk);
    stroke(p, line({58, 44}, {58, 97}));
    // The head comes after the body, so it covers the top of the centre line drawn just before.
    shape(p, circle(58, 30, 18), QColor(70, 58, 82));
    eye(p, 51, 27, 6);
    eye(p, 65, 27, 6);
    // The mouth is white on the dark head, so the pen is set directly; stroke always uses ink.
    p.setPen(QPen(Qt::white, 2.4, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawPath(curve({52, 37}, {58, 42}, {64, 37}));
    cheeks(p, {46, 36}, {70, 36}, 3.5);
}

void paintGhost(QPainter &p) {
    const QColor mist(240, 240, 255);
    shape(p, rotated(oval(8, 58, 7, 11), 30), mist);
    shape(p, rotated(oval(76, 58, 7, 11), -30), mist);
    // The outline starts at the bottom left, rises, domes over the top and drops to (76, 92); the
    // loop below then adds the wavy hem.
    QPainterPath body({8, 92});
    body.lineTo(8, 42);
    body.cubicTo(8, 14, 24, 4, 42, 4);
    body.cubicTo(60, 4, 76, 14, 76, 42);
    body.lineTo(76, 92);
    constexpr int kScallops = 4;
    constexpr qreal kScallop = 68.0 / kScallops;
    // The hem covers 68 units from x 76 back to x 8 in four 17-unit scallops. Each control point
    // at y 102 makes a scallop dip to y 97, and the last one ends exactly at the start point (8,
    // 92) before closeSubpath.
    for (int i = 0; i < kScallops; ++i) {
        const qreal x = 76 - i * kScallop;
        body.quadTo(x - kScallop / 2, 102, x - kScallop, 92);
    }
    body.closeSubpath();
    shape(p, body, mist);
    spot(p, oval(30, 40, 5, 7), kInk);
    spot(p, oval(54, 40, 5, 7), kInk);
    spot(p, circle(32, 37, 2), Qt::white);
    spot(p, circle(56, 37, 2), Qt::white);
    shape(p, oval(42, 58, 5, 6), kMouth);
    cheeks(p, {22, 52}, {62, 52}, 6);
    // Two triangles meeting at (56, 10) form a bow on top of the head.
    shape(p, polygon({{56, 10}, {70, 4}, {70, 18}}), QColor(120, 170, 255));
    shape(p, polygon({{56, 10}, {44, 2}, {44, 16}}), QColor(120, 170, 255));
}

void paintSnail(QPainter &p) {
    const QColor mint(152, 216, 196);
    for (const QPointF tip : {QPointF(16, 8), QPointF(42, 6)}) {
        // The stalk base depends on the tip: the left tip (x 16) rises from x 24 and the right tip
        // from x 36.
        limb(p, line({tip.x() < 30 ? 24.0 : 36.0, 34}, tip), mint.darker(108), 4);
        shape(p, circle(tip.x(), tip.y(), 4.5), QColor(255, 170, 190));
    }
    // The foot and the upright neck are united so they share one outline.
    shape(p, roundRect(4, 76, 126, 18, 9).united(roundRect(14, 28, 32, 64, 16)), mint);
    eye(p, 24, 46, 6);
    eye(p, 37, 46, 6);
    smile(p, 30, 60, 12, 4);
    cheeks(p, {19, 58}, {41, 58}, 4);
    // The shell is painted after the body, so it covers the back of the foot.
    shape(p, circle(84, 48, 33), QColor(250, 190, 90));
    constexpr int kSteps = 120;
    constexpr qreal kTurns = 2.4;
    QPainterPath spiral;
    // r grows linearly from 2 to 26 over 2.4 turns, sampled at 121 points, so the spiral stays
    // inside the shell circle of radius 33.
    for (int i = 0; i <= kSteps; ++i) {
        const qreal t = qreal(i) / kSteps;
        const qreal angle = t * kTurns * 2 * std::numbers::pi;
        const qreal r = 2 + 24 * t;
        const QPointF point(84 + r * std::cos(angle), 48 + r * std::sin(angle));
        if (i == 0)
            spiral.moveTo(point);
        else
            spiral.lineTo(point);
    }
    stroke(p, spiral);
}

void paintCat(QPainter &p) {
    const QColor fur(250, 172, 88);
    const QColor pink(255, 170, 180);
    // The ears go first so the head oval covers their bases; the pink inner ears are spots with no
    // outline.
    shape(p, polygon({{12, 40}, {16, 2}, {44, 22}}), fur);
    shape(p, polygon({{88, 40}, {84, 2}, {56, 22}}), fur);
    spot(p, polygon({{20, 30}, {21, 12}, {34, 22}}), pink);
    spot(p, polygon({{80, 30}, {79, 12}, {66, 22}}), pink);
    shape(p, oval(50, 54, 42, 36), fur);
    for (const qreal x : {42.0, 50.0, 58.0})
        stroke(p, line({x, 20}, {x, 28}), 2.4);
    eye(p, 34, 50, 9.5);
    eye(p, 66, 50, 9.5);
    shape(p, polygon({{45, 62}, {55, 62}, {50, 67}}), pink);
    QPainterPath mouth({42, 70});
    mouth.quadTo(46, 76, 50, 68);
    mouth.quadTo(54, 76, 58, 70);
    stroke(p, mouth, 2.4);
    // Two whiskers per side, mirrored about x 50, drawn after the face so they lie across it.
    for (const qreal side : {-1.0, 1.0}) {
        stroke(p, line({50 + side * 22, 64}, {50 + side * 46, 60}), 1.6);
        stroke(p, line({50 + side * 22, 69}, {50 + side * 46, 71}), 1.6);
    }
    cheeks(p, {26, 66}, {74, 66}, 5);
}

void paintOwl(QPainter &p) {
    const QColor plume(160, 122, 204);
    const QColor orange(255, 170, 60);
    shape(p, polygon({{22, 28}, {16, 2}, {42, 18}}), plume);
    shape(p, polygon({{78, 28}, {84, 2}, {58, 18}}), plume);
    shape(p, rotated(oval(18, 62, 10, 22), 18), plume.darker(115));
    shape(p, rotated(oval(82, 62, 10, 22), -18), plume.darker(115));
    shape(p, oval(40, 96, 7, 4), orange);
    shape(p, oval(60, 96, 7, 4), orange);
    const QPainterPath body = oval(50, 56, 34, 40);
    shape(p, body, plume);
    patch(p, body, oval(50, 76, 21, 22), QColor(232, 214, 246));
    // Each chevron is 8 units wide; its control point sits 4 below, so it dips 2 below its ends.
    for (const QPointF v :
         {QPointF(44, 70), QPointF(56, 70), QPointF(50, 80), QPointF(44, 90), QPointF(56, 90)})
        stroke(p, curve({v.x() - 4, v.y()}, {v.x(), v.y() + 4}, {v.x() + 4, v.y()}), 1.8);
    // Pale discs go behind each eye; the eyes are drawn on them with larger pupils.
    shape(p, circle(37, 42, 14), QColor(255, 232, 160));
    shape(p, circle(63, 42, 14), QColor(255, 232, 160));
    eye(p, 37, 42, 10, 0.62);
    eye(p, 63, 42, 10, 0.62);
    shape(p, polygon({{45, 53}, {55, 53}, {50, 63}}), orange);
}

void paintDinosaur(QPainter &p) {
    const QColor green(112, 202, 134);
    const QColor plate(255, 190, 84);
    // The tail, back plates and legs are drawn before the body so it covers their roots.
    QPainterPath tail({40, 58});
    tail.quadTo(16, 66, 2, 48);
    tail.quadTo(12, 84, 50, 84);
    shape(p, tail, green);
    for (const qreal x : {44.0, 58.0, 72.0, 86.0})
        shape(p, polygon({{x - 8, 40}, {x, 24}, {x + 8, 40}}), plate);
    for (const qreal x : {40.0, 58.0, 76.0, 92.0})
        shape(p, roundRect(x - 7, 76, 14, 22, 6), green.darker(112));
    // The neck is built upright around the origin, then rotated 28 degrees and moved to (100, 44).
    // Because translate is called before rotate, each point is turned first and then moved.
    QTransform neckTurn;
    neckTurn.translate(100, 44);
    neckTurn.rotate(28);
    QPainterPath neck;
    neck.addRoundedRect(QRectF(-10, -26, 20, 44), 10, 10);
    // Body, neck and head are united into one silhouette so the belly patch and outline follow the
    // whole figure.
    const QPainterPath body =
        oval(66, 62, 36, 26).united(neckTurn.map(neck)).united(oval(114, 24, 20, 15));
    shape(p, body, green);
    patch(p, body, oval(68, 76, 24, 12), QColor(200, 240, 200));
    eye(p, 116, 19, 6.5);
    smile(p, 120, 30, 14, 3);
    // A small ink dot on the snout serves as a nostril.
    spot(p, circle(130, 21, 1.6), kInk);
    cheeks(p, {106, 30}, {106, 30}, 4);
}

void paintCaterpillar(QPainter &p) {
    const std::array<QColor, 2> greens{QColor(132, 210, 92), QColor(176, 232, 112)};
    const std::array<QPointF, 4> segments{{{18, 70}, {40, 62}, {62, 70}, {84, 62}}};
    // Four segments alternate between the two greens by i % 2, and each highlight uses the other
    // green. Every foot is drawn just before its segment, so only its lower part shows, and each
    // segment overlaps the one to its left.
    for (std::size_t i = 0; i < segments.size(); ++i) {
        const QPointF s = segments[i];
        shape(p, oval(s.x(), s.y() + 17, 4, 3), kInk);
        shape(p, circle(s.x(), s.y(), 17), greens[i % greens.size()]);
        spot(p, circle(s.x() - 4, s.y() - 6, 3.5), greens[(i + 1) % greens.size()]);
    }
    for (const QPointF tip : {QPointF(98, 8), QPointF(126, 8)}) {
        // Antenna bases depend on the tip: the tip at x 98 rises from x 104 and the one at 126
        // from x 120.
        limb(p, line({tip.x() < 110 ? 104.0 : 120.0, 30}, tip), greens[0].darker(110), 3.5);
        shape(p, circle(tip.x(), tip.y(), 4.5), QColor(255, 140, 170));
    }
    // The head's foot comes first so the head covers its top.
    shape(p, oval(112, 66, 4, 3), kInk);
    shape(p, circle(112, 48, 22), QColor(120, 200, 80));
    eye(p, 104, 43, 6.5);
    eye(p, 120, 43, 6.5);
    grin(p, 112, 56, 18, 8);
    cheeks(p, {96, 56}, {128, 56}, 4.5);
}

void paintMushroom(QPainter &p) {
    const QColor cream(255, 240, 214);
    // Feet, arms and stem come before the cap, so the cap covers the top of the stem.
    shape(p, oval(24, 94, 8, 4), QColor(170, 110, 70));
    shape(p, oval(46, 94, 8, 4), QColor(170, 110, 70));
    shape(p, oval(14, 68, 5, 8), cream);
    shape(p, oval(56, 68, 5, 8), cream);
    shape(p, roundRect(16, 38, 38, 56, 14), cream);
    QPainterPath cap({2, 44});
    cap.cubicTo(2, 10, 20, 2, 35, 2);
    cap.cubicTo(50, 2, 68, 10, 68, 44);
    // The underside curves back to the start and dips to y 49 in the middle, where it overlaps the
    // stem.
    cap.quadTo(35, 54, 2, 44);
    shape(p, cap, QColor(236, 80, 80));
    for (const QPointF dot :
         {QPointF(19, 24), QPointF(38, 13), QPointF(54, 28), QPointF(34, 34), QPointF(10, 38)})
        spot(p, circle(dot.x(), dot.y(), dot.y() < 20 ? 5 : 4.5), Qt::white);
    dotEye(p, 28, 62, 3.5);
    dotEye(p, 42, 62, 3.5);
    smile(p, 35, 70, 10, 3.5);
    cheeks(p, {22, 70}, {48, 70}, 4);
}

void paintPig(QPainter &p) {
    const QColor pink(255, 182, 196);
    shape(p, polygon({{22, 32}, {16, 4}, {46, 20}}), pink.darker(110));
    shape(p, polygon({{88, 32}, {94, 4}, {64, 20}}), pink.darker(110));
    shape(p, circle(55, 54, 40), pink);
    // A curl of hair on the crown; the snout follows over the face.
    stroke(p, curve({52, 16}, {56, 8}, {60, 14}), 2.4);
    shape(p, oval(55, 64, 16, 11), QColor(246, 142, 166));
    spot(p, oval(50, 64, 3, 4.5), kInk);
    spot(p, oval(60, 64, 3, 4.5), kInk);
    dotEye(p, 38, 44, 5);
    dotEye(p, 72, 44, 5);
    smile(p, 55, 80, 18, 4);
    cheeks(p, {28, 66}, {82, 66}, 6);
}

void paintBunny(QPainter &p) {
    const QColor fur(246, 240, 236);
    const QColor pink(255, 176, 190);
    // Ears are mirrored about x 43 and tilted by ±10 degrees. The pink inner ear is narrower, sits
    // 2 units lower and is turned the same way about its own centre.
    for (const qreal side : {-1.0, 1.0}) {
        shape(p, rotated(oval(43 + side * 13, 28, 10, 26), side * 10), fur);
        spot(p, rotated(oval(43 + side * 13, 30, 5, 18), side * 10), pink);
    }
    shape(p, circle(43, 66, 30), fur);
    dotEye(p, 32, 60, 4.5);
    dotEye(p, 54, 60, 4.5);
    // The white tooth and its centre line come before the mouth curve.
    shape(p, roundRect(39.5, 76, 7, 7, 1.5), Qt::white);
    stroke(p, line({43, 76}, {43, 83}), 1.2);
    QPainterPath mouth({36, 74});
    mouth.quadTo(40, 78, 43, 73);
    mouth.quadTo(46, 78, 50, 74);
    stroke(p, mouth, 2.2);
    // The nose is painted last so it covers where the two mouth curves meet.
    spot(p, oval(43, 71, 4.5, 3.2), pink.darker(115));
    for (const qreal side : {-1.0, 1.0}) {
        stroke(p, line({43 + side * 12, 72}, {43 + side * 30, 68}), 1.4);
        stroke(p, line({43 + side * 12, 76}, {43 + side * 30, 78}), 1.4);
    }
    cheeks(p, {25, 72}, {61, 72}, 5);
}

void paintCar(QPainter &p) {
    const QColor paint(255, 202, 64);
    const QColor glass(200, 236, 255);
    QPainterPath cabin({28, 48});
    cabin.lineTo(42, 16);
    cabin.quadTo(44, 12, 50, 12);
    cabin.lineTo(88, 12);
    cabin.quadTo(94, 12, 98, 16);
    cabin.lineTo(114, 48);
    cabin.closeSubpath();
    // The cabin and the body's rounded rectangle are united so the car has one outline.
    shape(p, cabin.united(roundRect(4, 46, 126, 34, 14)), paint);
    shape(p, polygon({{38, 44}, {48, 20}, {66, 20}, {66, 44}}), glass);
    shape(p, polygon({{72, 20}, {90, 20}, {104, 44}, {72, 44}}), glass);
    eye(p, 56, 33, 7.5);
    eye(p, 84, 33, 7.5);
    grin(p, 68, 60, 30, 9);
    cheeks(p, {44, 62}, {92, 62}, 6);
    shape(p, oval(124, 56, 4, 6), QColor(255, 250, 200));
    shape(p, roundRect(4, 52, 6, 8, 2), QColor(240, 80, 80));
    // The wheels come last so they overlap the bottom of the body.
    for (const qreal x : {34.0, 100.0}) {
        shape(p, circle(x, 82, 15), QColor(70, 70, 84));
        shape(p, circle(x, 82, 6), QColor(200, 204, 214));
    }
}

void paintSnowman(QPainter &p) {
    const QColor snow(250, 252, 255);
    const QColor twig(140, 92, 56);
    // The twig arms are drawn first so the lower ball covers their ends.
    limb(p, line({12, 70}, {2, 56}), twig, 2.5);
    limb(p, line({52, 70}, {62, 56}), twig, 2.5);
    shape(p, circle(32, 72, 26), snow);
    for (const qreal y : {66.0, 78.0, 90.0})
        spot(p, circle(32, y, 3), QColor(90, 100, 150));
    shape(p, circle(32, 32, 18), snow);
    shape(p, roundRect(14, 46, 36, 8, 4), QColor(236, 76, 84));
    shape(p, roundRect(38, 50, 8, 16, 3), QColor(236, 76, 84));
    const QColor hat(64, 74, 136);
    shape(p, roundRect(19, 1, 26, 15, 3), hat);
    // The band is clipped to the hat; its own outline is skipped and the hat's outline is redrawn
    // over it.
    patch(p, roundRect(19, 1, 26, 15, 3), roundRect(19, 8, 26, 4, 0), QColor(236, 76, 84));
    // The brim goes on after the band, across the bottom of the hat.
    shape(p, roundRect(11, 14, 42, 5, 2.5), hat);
    dotEye(p, 26, 29, 2.8);
    dotEye(p, 38, 29, 2.8);
    shape(p, polygon({{32, 33}, {46, 36.5}, {32, 39}}), QColor(255, 150, 60));
    smile(p, 32, 41, 12, 2.5);
    cheeks(p, {22, 37}, {42, 37}, 3.5);
}

void paintPenguin(QPainter &p) {
    const QColor navy(60, 72, 112);
    const QColor orange(255, 170, 60);
    shape(p, oval(34, 96, 10, 4), orange);
    shape(p, oval(54, 96, 10, 4), orange);
    shape(p, rotated(oval(14, 62, 8, 20), 22), navy.darker(110));
    shape(p, rotated(oval(74, 62, 8, 20), -22), navy.darker(110));
    shape(p, oval(44, 54, 32, 42), navy);
    // The face patches and belly are united into one white shape with a single outline.
    shape(p, circle(35, 40, 13).united(circle(53, 40, 13)).united(oval(44, 68, 24, 26)),
          QColor(250, 250, 255));
    dotEye(p, 36, 38, 4);
    dotEye(p, 52, 38, 4);
    shape(p, polygon({{38, 47}, {50, 47}, {44, 55}}), orange);
    cheeks(p, {28, 50}, {60, 50}, 4.5);
}

void paintGiraffe(QPainter &p) {
    const QColor coat(246, 196, 92);
    const QColor patchColour(200, 126, 60);
    // The thin tail comes first; the body drawn later covers its root.
    limb(p, curve({10, 72}, {4, 76}, {3, 86}), coat, 2);
    for (const qreal x : {16.0, 26.0, 42.0, 52.0}) {
        shape(p, roundRect(x - 3.5, 76, 7, 22, 2), coat);
        spot(p, roundRect(x - 3.5, 94, 7, 4, 1), kInk);
    }
    const QPainterPath body =
        oval(34, 74, 26, 12).united(polygon({{28, 70}, {44, 70}, {48, 26}, {36, 26}}));
    shape(p, body, coat);
    // The patches are clipped to the body so spots near the edge are cut off; the body outline is
    // stroked again afterwards.
    p.save();
    p.setClipPath(body);
    for (const QPointF s : {QPointF(41, 34), QPointF(40, 46), QPointF(43, 58), QPointF(18, 72),
                            QPointF(32, 70), QPointF(48, 76), QPointF(24, 82)})
        spot(p, rotated(oval(s.x(), s.y(), 4.5, 3.5), 20), patchColour);
    p.restore();
    stroke(p, body);
    // The two horns, mirrored about x 44, go on before the head so it covers their bases.
    for (const qreal side : {-1.0, 1.0}) {
        limb(p, line({44 + side * 4, 12}, {44 + side * 5, 3}), coat.darker(110), 3);
        shape(p, circle(44 + side * 5, 3, 3), patchColour);
    }
    shape(p, rotated(oval(29, 15, 6, 3), -20), coat);
    shape(p, oval(44, 20, 16, 11), coat);
    shape(p, oval(53, 24, 9, 7), QColor(255, 226, 170));
    spot(p, circle(57, 22, 1.3), kInk);
    dotEye(p, 40, 17, 2.8);
    smile(p, 52, 27, 7, 1.8);
    cheeks(p, {38, 24}, {38, 24}, 3);
}

void paintAlien(QPainter &p) {
    const QColor green(150, 226, 112);
    // Antennae and arms are mirrored about x 40 and drawn before the head and body that cover
    // their roots.
    for (const qreal side : {-1.0, 1.0}) {
        limb(p, curve({40 + side * 12, 18}, {40 + side * 16, 8}, {40 + side * 22, 4}),
             green.darker(110), 3.5);
        shape(p, circle(40 + side * 22, 4, 5), QColor(255, 214, 90));
        limb(p, curve({40 + side * 14, 80}, {40 + side * 24, 80}, {40 + side * 28, 70}),
             green.darker(108), 5);
    }
    shape(p, oval(32, 95, 7, 3.5), green.darker(125));
    shape(p, oval(48, 95, 7, 3.5), green.darker(125));
    shape(p, oval(40, 82, 17, 14), green.darker(108));
    shape(p, oval(40, 42, 34, 28), green);
    for (const qreal side : {-1.0, 1.0}) {
        // The eyes are solid ovals tilted by ±25 degrees, each with a white highlight.
        spot(p, rotated(oval(40 + side * 12, 42, 8, 11.5), side * 25), kInk);
        spot(p, circle(40 + side * 12 + 2.5, 37, 2.8), Qt::white);
    }
    smile(p, 40, 58, 14, 4);
    cheeks(p, {16, 54}, {64, 54}, 5);
}

void paintTurtle(QPainter &p) {
    const QColor skin(174, 222, 122);
    const QColor shell(84, 172, 104);
    // Tail, legs and head come before the shell, so the dome covers where they join.
    shape(p, polygon({{16, 60}, {4, 66}, {16, 70}}), skin);
    shape(p, oval(34, 76, 10, 11), skin);
    shape(p, oval(96, 76, 10, 11), skin);
    shape(p, roundRect(102, 46, 20, 18, 8).united(circle(120, 46, 16)), skin);
    eye(p, 124, 42, 5.5);
    smile(p, 124, 53, 10, 3);
    cheeks(p, {114, 52}, {114, 52}, 3.5);
    QPainterPath dome({14, 68});
    dome.cubicTo(16, 16, 114, 16, 116, 68);
    dome.closeSubpath();
    shape(p, dome, shell);
    // The plates are clipped to the dome, so the side plates are cut off at its curve; the dome
    // outline is stroked again afterwards.
    p.save();
    p.setClipPath(dome);
    const QColor plate = shell.lighter(125);
    shape(p, polygon({{54, 40}, {76, 40}, {84, 56}, {76, 70}, {54, 70}, {46, 56}}), plate);
    shape(p, polygon({{16, 56}, {34, 42}, {42, 56}, {36, 70}, {14, 70}}), plate);
    shape(p, polygon({{114, 56}, {96, 42}, {88, 56}, {94, 70}, {116, 70}}), plate);
    shape(p, polygon({{44, 24}, {86, 24}, {80, 34}, {50, 34}}), plate);
    p.restore();
    stroke(p, dome);
    // The rim band goes on last, over the dome's flat base.
    shape(p, roundRect(10, 64, 110, 10, 5), shell.darker(115));
}

// Heroes are matched to picture sizes by shape: long ones (fish, turtle) get
// the wide pictures, tall ones (rocket, giraffe, snowman) the narrow ones.
struct HeroDesign {
    // size is the finished picture in pixels, background is a packed colour used as the glow's
    // base, and paint draws the figure in design units.
    QSize size;
    QRgb background;
    void (*paint)(QPainter &);
};

// The order of this list fixes each hero's number: entry i is number i + 1, so reordering it
// renumbers the pictures.
constexpr std::array<HeroDesign, HeroPainter::kHeroCount> kDesigns{{
    {{127, 83}, 0xffd6f0ff, paintFish},        {{104, 78}, 0xfffff1c8, paintCrab},
    {{130, 105}, 0xffe4f7d4, paintBird},       {{114, 116}, 0xffd8f4ee, paintMonster},
    {{107, 138}, 0xffdde8ff, paintSuperhero},  {{81, 80}, 0xffffe0ea, paintFluffy},
    {{95, 109}, 0xffe2f4d8, paintBear},        {{123, 139}, 0xfffff0d6, paintRobot},
    {{96, 83}, 0xfffff4cc, paintFrog},         {{66, 122}, 0xff2f3f7a, paintRocketRider},
    {{96, 83}, 0xffe0f3d6, paintLadybug},      {{102, 123}, 0xffd9d4f2, paintGhost},
    {{125, 91}, 0xfffbe4f0, paintSnail},       {{113, 111}, 0xffd8ecff, paintCat},
    {{104, 104}, 0xfffff1d0, paintOwl},        {{138, 105}, 0xffdcefff, paintDinosaur},
    {{119, 89}, 0xfffde6d6, paintCaterpillar}, {{88, 124}, 0xffdff5e4, paintMushroom},
    {{124, 112}, 0xffd6f1ff, paintPig},        {{101, 117}, 0xffc9ebd0, paintBunny},
    {{137, 103}, 0xffcfe6ff, paintCar},        {{82, 129}, 0xffbcd6f2, paintSnowman},
    {{95, 108}, 0xffd0ecf8, paintPenguin},     {{100, 150}, 0xffd4f0ff, paintGiraffe},
    {{99, 122}, 0xffe9dcff, paintAlien},       {{134, 86}, 0xffcfeefa, paintTurtle},
}};

// Numbers start at 1. at() checks the index and throws std::out_of_range for a number past the
// list; 0 becomes a huge unsigned index after the cast and fails the same check.
const HeroDesign &design(int number) {
    return kDesigns.at(static_cast<std::size_t>(number - 1));
}

// Bounds, in design units, of what the figure actually paints: drawn once at a
// higher scale on a transparent probe and cropped to its non-transparent pixels.
QRectF inkBounds(const HeroDesign &hero) {
    // 220 by 200 units at scale 4 gives an 880 by 800 pixel probe, transparent until painted.
    const QSize probeSize = (kProbeArea.size() * kProbeScale).toSize();
    QImage probe(probeSize, QImage::Format_ARGB32);
    probe.fill(Qt::transparent);
    {
        // The painter lives only in this block, so painting has ended before the pixels are read
        // below.
        QPainter painter(&probe);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.scale(kProbeScale, kProbeScale);
        // Scale, then translate: a design point p lands at (p - kProbeArea.topLeft())·4, so design
        // (-30, -30) is pixel (0, 0).
        painter.translate(-kProbeArea.topLeft());
        hero.paint(painter);
    }
    // left and top start past the last pixel and right and bottom at -1, so the first inked pixel
    // sets all four. Any alpha above zero counts, antialiased fringes included.
    int left = probe.width();
    int right = -1;
    int top = probe.height();
    int bottom = -1;
    for (int y = 0; y < probe.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(probe.constScanLine(y));
        for (int x = 0; x < probe.width(); ++x) {
            if (qAlpha(line[x]) == 0)
                continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    // If no pixel is inked, right stays at -1; the whole probe area is returned so render still
    // gets a box of nonzero size to scale.
    if (right < 0)
        return kProbeArea;
    // The bounds are inclusive, hence the +1. For example, columns 120 to 719 give 600 pixels,
    // which map back to x = 120/4 - 30 = 0 with a width of 150 design units.
    const QRectF pixels(left, top, right - left + 1, bottom - top + 1);
    return QRectF(pixels.topLeft() / kProbeScale + kProbeArea.topLeft(),
                  pixels.size() / kProbeScale);
}

} // namespace

// Returns the size only, without painting; it uses the same numbering and range check as render.
QSize HeroPainter::pictureSize(int number) {
    return design(number).size;
}

// The picture is opaque (it ends up as a JPEG): a soft pastel glow behind a
// figure scaled to fill the picture minus a margin, whatever its proportions.
QImage HeroPainter::render(int number) {
    const HeroDesign &hero = design(number);
    const QSize size = hero.size;
    // RGB32 has no alpha channel, so the glow below must cover every pixel, which fillRect over
    // image.rect() does.
    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);

    const QColor background = QColor::fromRgb(hero.background);
    // The glow is centred, with a radius of 0.7 times the longer side; it is lighter at the centre
    // and slightly darker at the radius, and points beyond the radius keep the edge colour.
    QRadialGradient glow(QPointF(size.width() / 2.0, size.height() / 2.0),
                         std::max(size.width(), size.height()) * 0.7);
    glow.setColorAt(0.0, background.lighter(106));
    glow.setColorAt(1.0, background.darker(104));
    painter.fillRect(image.rect(), glow);

    // The same probe measurement runs on every render call.
    const QRectF ink = inkBounds(hero);
    // For a 127 by 83 picture, 83·0.07 = 5.81 is more than 4, so the margin is 5.81 on every side.
    const qreal margin = std::max(kMinMargin, std::min(size.width(), size.height()) * kMarginRatio);
    // The smaller factor wins so the ink fits both ways. An ink box of 150 by 96 units would give
    // min(115.38/150, 71.38/96) = min(0.769, 0.744) = 0.744, so height limits the scale and the
    // leftover width is split evenly left and right.
    const qreal scale = std::min((size.width() - 2 * margin) / ink.width(),
                                 (size.height() - 2 * margin) / ink.height());
    // Read from the last call to the first: a design point p maps to (p - ink centre)·scale +
    // picture centre, so the ink's centre lands on the picture's centre.
    painter.translate(size.width() / 2.0, size.height() / 2.0);
    painter.scale(scale, scale);
    painter.translate(-ink.center());
    // This is the same paint function the probe measured, so the figure matches the bounds used
    // for scaling.
    hero.paint(painter);
    return image;
}

} // namespace zorvel
