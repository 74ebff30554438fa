#include "PrintPictures.h"

#include <QBuffer>
#include <QColorSpace>
#include <QCoreApplication>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <pictures/Pictures.h>

namespace zorvel::pdf {

namespace {

constexpr int kJpegSamplePrecision = 8;
constexpr int kGreyComponents = 1;
constexpr int kColourComponents = 3;
// Formats that hold drawings as often as photos, and lose nothing: kept without loss.
constexpr const char *kLosslessFormats[] = {"png", "gif", "bmp"};

// The file's own JPEG can go into the PDF when nothing needs doing to its pixels: upright
// already, at no more than print resolution, with samples every PDF reader decodes the same
// way. A colour profile is left to the conversion below, since PDF readers ignore it inside
// the JPEG and would show its colours wrong.
bool passable(const pictures::Picture &picture, QSize pixels) {
    const pictures::JpegHeader header = pictures::readJpegHeader(picture.bytes);
    return header.jpeg && header.precision == kJpegSamplePrecision &&
           (header.components == kGreyComponents || header.components == kColourComponents) &&
           !picture.rotated && picture.image.size() == pixels && !header.iccProfile;
}

bool losslessSource(const QByteArray &bytes) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    const QByteArray format = QImageReader::imageFormat(&buffer);
    return std::any_of(std::begin(kLosslessFormats), std::end(kLosslessFormats),
                       [&format](const char *name) { return format == QByteArrayView(name); });
}

// A fresh canvas holds the pixels and nothing else: no text chunks or comments the source
// carried, no colour profile, no density.
QImage canvasFor(const QImage &source, bool keepAlpha) {
    QImage image = source;
    if (image.colorSpace().isValid() && image.colorSpace() != QColorSpace(QColorSpace::SRgb))
        image.convertToColorSpace(QColorSpace(QColorSpace::SRgb));
    const bool alpha = keepAlpha && image.hasAlphaChannel();
    QImage canvas(image.size(), alpha ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    canvas.fill(alpha ? Qt::transparent : Qt::white);
    QPainter painter(&canvas);
    painter.drawImage(0, 0, image);
    painter.end();
    return canvas;
}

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
    const bool lossless = losslessSource(source.bytes);
    if (!lossless && passable(source, picture.pixels)) {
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
    QImage image = canvasFor(scaled, lossless);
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
