#include "WebPictures.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QImageWriter>

#include <algorithm>
#include <cmath>
#include <pictures/Pictures.h>

namespace zorvel::web {

namespace {

constexpr int kScales[] = {1, 2};

QByteArray encoded(const QImage &image, bool lossless, int quality) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, lossless ? "png" : "jpeg");
    const bool grey = !image.hasAlphaChannel() && image.allGray();
    const QImage written = grey ? image.convertToFormat(QImage::Format_Grayscale8) : image;
    if (!lossless) {
        // Progressive: a phone on a slow line shows the whole photo early, then sharpens it.
        writer.setQuality(quality);
        writer.setOptimizedWrite(true);
        writer.setProgressiveScanWrite(true);
    }
    if (!writer.write(written))
        return {};
    return bytes;
}

// How much smaller than the source the largest file of any placement is: the source can be
// made that much smaller once, and every file made from the smaller copy.
double workingScale(QSize upright, const QList<Placement> &placements) {
    double scale = 0;
    for (const Placement &placement : placements) {
        const QRect region = shownRegion(upright, placement);
        if (region.isEmpty())
            return 1;
        const QSize largest = filePixels(upright, placement, kScales[std::size(kScales) - 1]);
        scale = std::max(scale, double(largest.width()) / region.width());
        scale = std::max(scale, double(largest.height()) / region.height());
    }
    return std::min(scale, 1.0);
}

// The source in a form smooth scaling is fast on, made smaller by scale.
QImage workingImage(const QImage &source, double scale) {
    const QImage::Format format =
        source.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32;
    QImage image = source.format() == format ? source : source.convertToFormat(format);
    // Within a pixel of the source's size, the source itself: it keeps all it has.
    const QSize smaller(int(std::ceil(source.width() * scale)),
                        int(std::ceil(source.height() * scale)));
    if (smaller.width() >= source.width() - 1 && smaller.height() >= source.height() - 1)
        return image;
    return image.scaled(smaller, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

WebPicture webPictureFrom(const pictures::Picture &source, const QImage &working,
                          const Placement &placement) {
    WebPicture picture;
    const bool lossless = pictures::losslessSource(source.bytes);
    const QSize upright = source.image.size();
    const QRect region = shownRegion(working.size(), placement);
    QSize previous;
    for (const int scale : kScales) {
        const QSize pixels = filePixels(upright, placement, scale);
        if (pixels == previous)
            break; // the source has no more to give: never enlarged
        previous = pixels;
        PictureFile file{
            {}, pixels, lossless ? QStringLiteral(".png") : QStringLiteral(".jpg"), false};
        if (!lossless && shownRegion(upright, placement).size() == upright &&
            pictures::jpegPassesAsIs(source, pixels)) {
            file.bytes = pictures::stripMetadataSegments(source.bytes);
            file.passedThrough = !file.bytes.isEmpty();
        }
        if (file.bytes.isEmpty()) {
            const QImage cut = region.size() == working.size() ? working : working.copy(region);
            const QImage scaled = cut.size() == pixels ? cut
                                                       : cut.scaled(pixels, Qt::IgnoreAspectRatio,
                                                                    Qt::SmoothTransformation);
            file.bytes = encoded(pictures::metadataFreeCanvas(scaled, lossless), lossless,
                                 scale == 1 ? kJpegQuality : kJpegQualityDense);
        }
        if (file.bytes.isEmpty()) {
            picture.problem =
                QCoreApplication::translate("AlbumWeb", "could not be made ready for the pages");
            picture.files.clear();
            return picture;
        }
        picture.files.append(std::move(file));
    }
    return picture;
}

} // namespace

QRect shownRegion(QSize upright, const Placement &placement) {
    if (upright.isEmpty() || placement.fit == Fit::Contain)
        return QRect(QPoint(0, 0), upright);
    const qint64 w = upright.width();
    const qint64 h = upright.height();
    const qint64 boxW = placement.box.width();
    const qint64 boxH = placement.box.height();
    if (w * boxH > h * boxW) {
        const int cut = std::max(1, int(std::lround(double(h) * boxW / boxH)));
        return QRect(int((w - cut) / 2), 0, cut, int(h));
    }
    const int cut = std::max(1, int(std::lround(double(w) * boxH / boxW)));
    return QRect(0, int((h - cut) / 2), int(w), cut);
}

QSize filePixels(QSize upright, const Placement &placement, int scale) {
    const QSize region = shownRegion(upright, placement).size();
    const QSize box = placement.box * scale;
    if (region.width() <= box.width() && region.height() <= box.height())
        return region;
    // A cut region has the box's proportions, but for rounding: it fills the box exactly.
    if (placement.fit == Fit::Cover)
        return box;
    return region.scaled(box, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
}

WebPicture webPicture(const pictures::Picture &picture, const Placement &placement) {
    if (!picture.ok())
        return {{}, picture.problem};
    const QImage working =
        workingImage(picture.image, workingScale(picture.image.size(), {placement}));
    return webPictureFrom(picture, working, placement);
}

QString pictureKey(const QString &path, const Placement &placement) {
    return path + u'|' + QLatin1StringView(placement.name);
}

void makeReady(PictureQueue &queue, const QString &path, const pictures::Picture &picture,
               const QList<Placement> &placements) {
    if (placements.isEmpty())
        return;
    // The copy shares the decoded pixels; the worker keeps them alive until it is done.
    queue.add([path, picture, placements] {
        PictureQueue::Results results;
        if (!picture.ok()) {
            for (const Placement &placement : placements)
                results.append({pictureKey(path, placement), WebPicture{{}, picture.problem}});
            return results;
        }
        // A phone's photo is made smaller once, to what the largest file needs, and every file
        // cut from that: most of the work is that one pass over its twelve megapixels.
        const QImage working =
            workingImage(picture.image, workingScale(picture.image.size(), placements));
        for (const Placement &placement : placements)
            results.append(
                {pictureKey(path, placement), webPictureFrom(picture, working, placement)});
        return results;
    });
}

} // namespace zorvel::web
