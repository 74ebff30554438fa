#include "StandInPicture.h"

#include <QBuffer>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QPainterPath>

#include <pictures/Pictures.h>

namespace zorvel::import {
namespace {

using albumformat::PictureKind;

// Greys that read as "nothing here" beside real photos, with enough contrast to see the figure.
constexpr QRgb kGround = 0xffe4e4e4;
constexpr QRgb kFigure = 0xffa8a8a8;
constexpr QRgb kFrame = 0xff8c8c8c;
constexpr qreal kFrameWidth = 2.0;

// A head and shoulders, as forms and address books show a person without a picture, fitted
// into the picture's lower middle.
void drawFigure(QPainter &painter, QSizeF size) {
    const qreal w = size.width();
    const qreal h = size.height();
    const qreal headRadius = std::min(w, h) * 0.17;
    const QPointF head(w / 2, h * 0.40);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgb(kFigure));
    painter.drawEllipse(head, headRadius, headRadius);
    QPainterPath shoulders;
    const qreal top = head.y() + headRadius * 1.25;
    const qreal halfWidth = std::min(w, h) * 0.34;
    shoulders.moveTo(w / 2 - halfWidth, h);
    shoulders.cubicTo(w / 2 - halfWidth, top, w / 2 + halfWidth, top, w / 2 + halfWidth, h);
    shoulders.closeSubpath();
    painter.drawPath(shoulders);
}

} // namespace

QByteArray standInPicture(PictureKind kind) {
    const QSize size = kind == PictureKind::Hero ? pictures::kHeroBox : pictures::kPhotoSize;
    // RGB32 makes Qt's JPEG writer produce a baseline JFIF file.
    QImage image(size, QImage::Format_RGB32);
    image.fill(kGround);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    drawFigure(painter, QSizeF(size));
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor::fromRgb(kFrame), kFrameWidth));
    painter.drawRect(QRectF(QPointF(0, 0), QSizeF(size)).adjusted(1, 1, -1, -1));
    painter.end();

    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(pictures::kJpegQuality);
    if (!writer.write(image))
        return {};
    return bytes;
}

QString standInFileName(PictureKind kind) {
    return kind == PictureKind::Hero ? QStringLiteral("no-hero.jpg")
                                     : QStringLiteral("no-photo.jpg");
}

QString standInDescription(PictureKind kind) {
    // Album text, not a message of the tool: the album is Bulgarian whatever the locale.
    return kind == PictureKind::Hero ? QStringLiteral("без рисунка на любим герой")
                                     : QStringLiteral("без снимка");
}

} // namespace zorvel::import
