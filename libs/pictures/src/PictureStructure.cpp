#include <pictures/JpegSegments.h>
#include <pictures/PictureStructure.h>

namespace zorvel::pictures {

namespace {

constexpr QByteArrayView kPngSignature("\x89PNG\r\n\x1a\n", 8);
constexpr qsizetype kPngLengthSize = 4;
constexpr qsizetype kPngTypeSize = 4;
constexpr qsizetype kPngCrcSize = 4;
constexpr quint32 kPngMaxChunkLength = 0x7fffffff; // lengths have 31 bits
constexpr QByteArrayView kPngEnd("IEND");

uchar byteAt(const QByteArray &bytes, qsizetype i) {
    return static_cast<uchar>(bytes.at(i));
}

Structure refuse(QString *why, Structure fault, const QString &text) {
    if (why)
        *why = text;
    return fault;
}

Structure pngStructure(const QByteArray &bytes, QString *why) {
    const qsizetype size = bytes.size();
    qsizetype pos = kPngSignature.size();
    while (pos < size) {
        if (size - pos < kPngLengthSize + kPngTypeSize)
            return refuse(why, Structure::Overrun,
                          QStringLiteral("PNG chunk at byte %1: its header is cut short").arg(pos));
        const quint32 length = (quint32(byteAt(bytes, pos)) << 24) |
                               (quint32(byteAt(bytes, pos + 1)) << 16) |
                               (quint32(byteAt(bytes, pos + 2)) << 8) | byteAt(bytes, pos + 3);
        const QByteArrayView type(bytes.constData() + pos + kPngLengthSize, kPngTypeSize);
        const qsizetype left = size - pos - kPngLengthSize - kPngTypeSize - kPngCrcSize;
        if (length > kPngMaxChunkLength || qsizetype(length) > left)
            return refuse(why, Structure::Overrun,
                          QStringLiteral("PNG chunk \"%1\" at byte %2 claims %3 bytes, but "
                                         "the file has %4 after its header")
                              .arg(QString::fromLatin1(type.toByteArray().toPercentEncoding()))
                              .arg(pos)
                              .arg(length)
                              .arg(std::max<qsizetype>(left, 0)));
        pos += kPngLengthSize + kPngTypeSize + qsizetype(length) + kPngCrcSize;
        if (type == kPngEnd)
            return Structure::Plausible; // whatever follows the end is never read
    }
    return Structure::Plausible; // no end chunk: the decoder reports what is missing
}

// A walk that stops short of the end of the image is left to the decoder, which finds no more
// data, or stray bytes, and says so; what matters here is that nothing claims more than is there.
Structure jpegStructure(const QByteArray &bytes, QString *why) {
    jpeg::SegmentWalk walk(bytes);
    int scans = 0;
    while (walk.next()) {
        const jpeg::Segment &segment = walk.segment();
        if (segment.marker == jpeg::kSos && ++scans > kMaxJpegScans)
            return refuse(why, Structure::TooManyScans,
                          QStringLiteral("JPEG scan %1 at byte %2: more than %3 scans")
                              .arg(scans)
                              .arg(segment.markerAt)
                              .arg(kMaxJpegScans));
    }
    if (walk.ended() == jpeg::WalkEnd::Overrun) {
        const jpeg::Segment &segment = walk.segment();
        return refuse(why, Structure::Overrun,
                      QStringLiteral("JPEG segment FF%1 at byte %2 claims %3 bytes, but the file "
                                     "has %4 from there")
                          .arg(QString::number(segment.marker, 16).toUpper())
                          .arg(segment.markerAt)
                          .arg(walk.claimedLength())
                          .arg(bytes.size() - walk.stopAt()));
    }
    return Structure::Plausible;
}

} // namespace

Structure checkStructure(const QByteArray &bytes, QString *why) {
    if (bytes.startsWith(kPngSignature))
        return pngStructure(bytes, why);
    if (jpeg::startsJpeg(bytes))
        return jpegStructure(bytes, why);
    return Structure::Plausible;
}

} // namespace zorvel::pictures
