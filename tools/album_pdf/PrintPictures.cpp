#include "PrintPictures.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QImageWriter>

#include <algorithm>
#include <cmath>
#include <pictures/Pictures.h>

namespace zorvel::pdf {

namespace {

QByteArray encodedJpeg(const QImage &image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(kPrintJpegQuality);
    writer.setOptimizedWrite(true);
    const QImage encoded =
        image.allGray() ? image.convertToFormat(QImage::Format_Grayscale8) : image;
    if (!writer.write(encoded))
        return {};
    return bytes;
}

} // namespace

QSizeF fittedSize(QSize upright, QSizeF box) {
    if (upright.isEmpty() || box.isEmpty())
        return {};
    return QSizeF(upright).scaled(box, Qt::KeepAspectRatio);
}

QSize printPixels(QSize upright, QSizeF printed) {
    if (upright.isEmpty() || printed.isEmpty())
        return {};
    const double most = printed.width() / kPointsPerInch * kPrintDpi;
    if (upright.width() <= most)
        return upright;
    const double scale = most / upright.width();
    return QSize(std::max(1, int(std::lround(upright.width() * scale))),
                 std::max(1, int(std::lround(upright.height() * scale))));
}

PrintPicture printPicture(const pictures::Picture &source, QSizeF box) {
    PrintPicture picture;
    if (!source.ok()) {
        picture.problem = source.problem;
        return picture;
    }
    picture.upright = source.image.size();
    picture.pixels = printPixels(picture.upright, fittedSize(picture.upright, box));
    const bool lossless = pictures::losslessSource(source.bytes);
    if (!lossless && pictures::jpegPassesAsIs(source, picture.pixels)) {
        picture.jpeg = pictures::stripMetadataSegments(source.bytes);
        if (!picture.jpeg.isEmpty()) {
            picture.passedThrough = true;
            return picture;
        }
    }
    // Made smaller first, so the rest works on print-sized pixels, not a phone's 12 megapixels.
    const QImage scaled =
        source.image.size() == picture.pixels
            ? source.image
            : source.image.scaled(picture.pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QImage image = pictures::metadataFreeCanvas(scaled, lossless);
    if (lossless) {
        picture.image = std::move(image);
        return picture;
    }
    picture.jpeg = encodedJpeg(image);
    if (picture.jpeg.isEmpty())
        picture.problem =
            QCoreApplication::translate("AlbumPdf", "could not be turned into a JPEG");
    return picture;
}

QString pictureKey(const QString &path, QSizeF box) {
    return QStringLiteral("%1|%2x%3").arg(path).arg(box.width()).arg(box.height());
}

PrintQueue::~PrintQueue() {
    for (std::future<Batch> &pending : m_pending)
        pending.wait();
}

void PrintQueue::add(const QString &path, const pictures::Picture &picture,
                     const QList<QSizeF> &boxes) {
    if (boxes.isEmpty())
        return;
    while (m_pending.size() >= kInFlight)
        collectOldest();
    // The copy shares the decoded pixels; the worker keeps them alive until it is done.
    m_pending.push_back(std::async(std::launch::async, [path, picture, boxes] {
        Batch batch;
        for (const QSizeF box : boxes)
            batch.append({pictureKey(path, box), printPicture(picture, box)});
        return batch;
    }));
}

void PrintQueue::collectOldest() {
    for (auto &[key, print] : m_pending.front().get())
        m_done.insert(key, std::move(print));
    m_pending.pop_front();
}

PrintPictures PrintQueue::take() {
    while (!m_pending.empty())
        collectOldest();
    return std::exchange(m_done, {});
}

} // namespace zorvel::pdf
