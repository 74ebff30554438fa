/*
 * Encodes images in memory as JPEG, PNG or multi-size ICO with QImageWriter and stores them under
 * the root folder through toolkit::writeFileSafely. encode is the single encoding path: on failure
 * it records an error and returns an empty array, which every writer checks. writeIco gathers one
 * directory entry and one payload per image. Small bitmaps are taken apart from Qt's single-image
 * ICO output, while 256 px entries are built by hand around PNG data. It then lays out header,
 * directory and payloads with computed offsets. Successes go to writtenFiles and messages to
 * errors, so a caller reads both after a run.
 */
#include "PictureWriter.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageWriter>
#include <QtEndian>

#include <algorithm>
#include <toolkit/SafeFile.h>

namespace zorvel {

namespace {

// 72 dpi, stated explicitly so the files do not depend on the screen the
// generator happens to run on.
constexpr int kDotsPerMeter = 2835;

constexpr int kIcoHeaderSize = 6;
constexpr int kIcoEntrySize = 16;
constexpr int kIcoEntryFieldsBeforeOffset = 12;
constexpr quint16 kIcoTypeIcon = 1;
constexpr int kIcoLargestBitmapSide = 255; // the directory stores 256 as 0
constexpr quint16 kIcoPlanes = 1;
constexpr quint16 kIcoBitsPerPixel = 32;
constexpr int kBmpInfoHeaderSize = 40;
constexpr int kBmpPaletteEntrySize = 4;
constexpr int kBmpMaxIndexedBits = 8;

// Bytes in one bitmap row, padded to a multiple of four. Example: 20 pixels at 1 bit gives 20 + 31
// = 51, divided by 32 is 1, times 4 is 4 bytes. At 32 bits the same width gives 80 bytes.
int strideOf(int width, int bitsPerPixel) {
    return (width * bitsPerPixel + 31) / 32 * 4;
}

// Qt's ICO writer leaves the padding at the end of each transparency-mask row
// uninitialised, so the same icon would come out different on every run.
// Clears the padding and the unused bits of each row's last byte.
bool clearMaskPadding(QByteArray &bitmap) {
    if (bitmap.size() < kBmpInfoHeaderSize)
        return false;
    // Fields are read at their BITMAPINFOHEADER offsets: width at 4, height at 8, bits per pixel
    // at 14 and colours used at 32.
    const auto *header = reinterpret_cast<const uchar *>(bitmap.constData());
    const quint32 headerSize = qFromLittleEndian<quint32>(header);
    const qint32 width = qFromLittleEndian<qint32>(header + 4);
    const qint32 height = qFromLittleEndian<qint32>(header + 8) / 2; // colour rows + mask rows
    const quint16 bitsPerPixel = qFromLittleEndian<quint16>(header + 14);
    quint32 coloursUsed = qFromLittleEndian<quint32>(header + 32);
    if (headerSize != kBmpInfoHeaderSize || width <= 0 || height <= 0)
        return false;
    // An indexed bitmap that leaves the count at zero carries a full 2^bits palette. A deeper
    // bitmap carries no palette here.
    if (bitsPerPixel <= kBmpMaxIndexedBits && coloursUsed == 0)
        coloursUsed = 1u << bitsPerPixel;
    if (bitsPerPixel > kBmpMaxIndexedBits)
        coloursUsed = 0;

    const qsizetype maskStart = headerSize + coloursUsed * kBmpPaletteEntrySize +
                                qsizetype(strideOf(width, bitsPerPixel)) * height;
    const int maskStride = strideOf(width, 1);
    // Any size other than exactly header, palette, colour rows and mask rows is treated as an
    // unknown layout and left untouched.
    if (maskStart + qsizetype(maskStride) * height != bitmap.size())
        return false;

    // Example: width 20 uses 3 bytes of a 4-byte mask row. spareBits is 4, so the mask 0xf0 keeps
    // the high bits holding pixels 16 to 19, and byte 3 is zeroed. Width 16 keeps its last byte
    // whole and zeroes bytes 2 and 3.
    const int usedBytes = (width + 7) / 8;
    const int spareBits = usedBytes * 8 - width;
    const auto lastByteMask = static_cast<char>(0xff << spareBits);
    for (int row = 0; row < height; ++row) {
        char *line = bitmap.data() + maskStart + qsizetype(row) * maskStride;
        line[usedBytes - 1] = static_cast<char>(line[usedBytes - 1] & lastByteMask);
        std::fill(line + usedBytes, line + maskStride, char(0));
    }
    return true;
}

void putLe16(QByteArray &out, quint16 value) {
    char bytes[2];
    qToLittleEndian(value, bytes);
    out.append(bytes, sizeof bytes);
}

void putLe32(QByteArray &out, quint32 value) {
    char bytes[4];
    qToLittleEndian(value, bytes);
    out.append(bytes, sizeof bytes);
}

QImage withFixedDensity(QImage image) {
    image.setDotsPerMeterX(kDotsPerMeter);
    image.setDotsPerMeterY(kDotsPerMeter);
    return image;
}

} // namespace

PictureWriter::PictureWriter(const QString &rootPath)
    : m_root(rootPath) {}

// A negative quality leaves the writer's default in place.
QByteArray PictureWriter::encode(const QImage &image, const char *format, int quality) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    if (quality >= 0)
        writer.setQuality(quality);
    if (qstrcmp(format, "jpeg") == 0) {
        // Requests optimised encoding and turns progressive scans off, giving a baseline file.
        writer.setOptimizedWrite(true);
        writer.setProgressiveScanWrite(false);
    }
    if (!writer.write(withFixedDensity(image))) {
        fail(QStringLiteral("cannot encode %1: %2")
                 .arg(QLatin1String(format), writer.errorString()));
        return {};
    }
    return bytes;
}

bool PictureWriter::writeJpeg(const QString &relativePath, const QImage &image) {
    // RGB888 is never mistaken for grayscale by the JPEG encoder, so the file
    // always has three components even for a grey picture.
    const QByteArray bytes =
        encode(image.convertToFormat(QImage::Format_RGB888), "jpeg", kJpegQuality);
    return !bytes.isEmpty() && save(relativePath, bytes);
}

bool PictureWriter::writePng(const QString &relativePath, const QImage &image) {
    const QByteArray bytes = encode(image, "png");
    return !bytes.isEmpty() && save(relativePath, bytes);
}

// Qt's ICO writer stores a single image per file; this takes its one bitmap
// and directory entry so several sizes can be gathered into one icon.
QByteArray PictureWriter::icoEntryBitmap(const QImage &image, QByteArray &directoryEntry) {
    const QByteArray single = encode(image, "ico");
    if (single.size() < kIcoHeaderSize + kIcoEntrySize)
        return {};
    const auto *data = reinterpret_cast<const uchar *>(single.constData());
    // ICONDIR is 6 bytes: reserved, type at 2 and image count at 4. The first 16-byte entry
    // follows it, with the bitmap size at 8 and the file offset at 12.
    const quint16 type = qFromLittleEndian<quint16>(data + 2);
    const quint16 count = qFromLittleEndian<quint16>(data + 4);
    const auto *entry = data + kIcoHeaderSize;
    const quint32 size = qFromLittleEndian<quint32>(entry + 8);
    const quint32 offset = qFromLittleEndian<quint32>(entry + 12);
    if (type != kIcoTypeIcon || count != 1 || qint64(offset) + size > single.size()) {
        fail(QStringLiteral("unexpected ICO layout from the image writer"));
        return {};
    }
    // Only the first 12 bytes are kept, because writeIco appends a fresh offset for the combined
    // file.
    directoryEntry = single.mid(kIcoHeaderSize, kIcoEntryFieldsBeforeOffset);
    QByteArray bitmap = single.mid(offset, size);
    if (!clearMaskPadding(bitmap)) {
        fail(QStringLiteral("unexpected bitmap layout from the ICO writer"));
        return {};
    }
    return bitmap;
}

bool PictureWriter::writeIco(const QString &relativePath, const QList<QImage> &images) {
    QList<QByteArray> entries;
    QList<QByteArray> payloads;
    for (const QImage &image : images) {
        QByteArray entry;
        QByteArray payload;
        // Only the width is tested. Anything over 255 is recorded as 256 in the directory because
        // both size bytes are 0.
        if (image.width() > kIcoLargestBitmapSide) {
            payload = encode(image, "png");
            entry.append(char(0)); // width 256
            entry.append(char(0)); // height 256
            entry.append(char(0)); // no colour table
            entry.append(char(0)); // reserved
            putLe16(entry, kIcoPlanes);
            putLe16(entry, kIcoBitsPerPixel);
            putLe32(entry, static_cast<quint32>(payload.size()));
        } else {
            payload = icoEntryBitmap(image, entry);
        }
        if (payload.isEmpty())
            return fail(QStringLiteral("cannot encode %1 px icon for %2")
                            .arg(image.width())
                            .arg(relativePath));
        entries.append(entry);
        payloads.append(payload);
    }

    QByteArray out;
    // Reserved field, written as 0.
    putLe16(out, 0);
    putLe16(out, kIcoTypeIcon);
    putLe16(out, static_cast<quint16>(images.size()));
    // Payloads start after the 6-byte header and one 16-byte entry per image. With three images
    // the first sits at 54, and each later offset adds the previous payload's size.
    quint32 offset = kIcoHeaderSize + kIcoEntrySize * images.size();
    for (qsizetype i = 0; i < entries.size(); ++i) {
        out.append(entries[i]);
        putLe32(out, offset);
        offset += payloads[i].size();
    }
    for (const QByteArray &payload : payloads)
        out.append(payload);
    return save(relativePath, out);
}

// Paths are resolved against the root, and only files that were written are added to writtenFiles.
bool PictureWriter::save(const QString &relativePath, const QByteArray &bytes) {
    QString error;
    if (!toolkit::writeFileSafely(m_root.filePath(relativePath), bytes, &error))
        return fail(error);
    m_written.append(relativePath);
    return true;
}

// Returns false so callers can record an error and return in one statement.
bool PictureWriter::fail(const QString &message) {
    m_errors.append(message);
    return false;
}

} // namespace zorvel
