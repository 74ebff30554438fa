#include <pictures/PictureStructure.h>

namespace zorvel::pictures {

namespace {

constexpr QByteArrayView kPngSignature("\x89PNG\r\n\x1a\n", 8);
constexpr qsizetype kPngLengthSize = 4;
constexpr qsizetype kPngTypeSize = 4;
constexpr qsizetype kPngCrcSize = 4;
constexpr quint32 kPngMaxChunkLength = 0x7fffffff; // lengths have 31 bits
constexpr QByteArrayView kPngEnd("IEND");

constexpr uchar kMarkerPrefix = 0xFF;
constexpr uchar kSoi = 0xD8;
constexpr uchar kEoi = 0xD9;
constexpr uchar kSos = 0xDA;
constexpr uchar kTem = 0x01;
constexpr uchar kRst0 = 0xD0;
constexpr uchar kRst7 = 0xD7;
constexpr uchar kStuffedZero = 0x00; // FF 00 in image data is a data byte, not a marker
constexpr qsizetype kMarkerSize = 2;
constexpr qsizetype kLengthSize = 2;

uchar byteAt(const QByteArray &bytes, qsizetype i) {
    return static_cast<uchar>(bytes.at(i));
}

bool refuse(QString *why, const QString &text) {
    if (why)
        *why = text;
    return false;
}

bool plausiblePng(const QByteArray &bytes, QString *why) {
    const qsizetype size = bytes.size();
    qsizetype pos = kPngSignature.size();
    while (pos < size) {
        if (size - pos < kPngLengthSize + kPngTypeSize)
            return refuse(why,
                          QStringLiteral("PNG chunk at byte %1: its header is cut short").arg(pos));
        const quint32 length = (quint32(byteAt(bytes, pos)) << 24) |
                               (quint32(byteAt(bytes, pos + 1)) << 16) |
                               (quint32(byteAt(bytes, pos + 2)) << 8) | byteAt(bytes, pos + 3);
        const QByteArrayView type(bytes.constData() + pos + kPngLengthSize, kPngTypeSize);
        const qsizetype left = size - pos - kPngLengthSize - kPngTypeSize - kPngCrcSize;
        if (length > kPngMaxChunkLength || qsizetype(length) > left)
            return refuse(why, QStringLiteral("PNG chunk \"%1\" at byte %2 claims %3 bytes, but "
                                              "the file has %4 after its header")
                                   .arg(QString::fromLatin1(type.toByteArray().toPercentEncoding()))
                                   .arg(pos)
                                   .arg(length)
                                   .arg(std::max<qsizetype>(left, 0)));
        pos += kPngLengthSize + kPngTypeSize + qsizetype(length) + kPngCrcSize;
        if (type == kPngEnd)
            return true; // whatever follows the end is never read
    }
    return true; // no end chunk: the decoder reports what is missing
}

// After a scan's header comes its entropy-coded data, up to the next marker: FF followed by
// anything but a stuffed zero, a restart marker or another FF.
qsizetype nextMarkerAfterScan(const QByteArray &bytes, qsizetype pos) {
    const qsizetype size = bytes.size();
    for (; pos + 1 < size; ++pos) {
        if (byteAt(bytes, pos) != kMarkerPrefix)
            continue;
        const uchar next = byteAt(bytes, pos + 1);
        if (next != kStuffedZero && next != kMarkerPrefix && !(next >= kRst0 && next <= kRst7))
            return pos;
    }
    return size;
}

bool plausibleJpeg(const QByteArray &bytes, QString *why) {
    const qsizetype size = bytes.size();
    qsizetype pos = kMarkerSize;
    while (pos + kMarkerSize <= size) {
        if (byteAt(bytes, pos) != kMarkerPrefix)
            return true; // stray bytes: libjpeg warns about them, which counts as damage
        // Any number of FF fill bytes may precede a marker.
        while (pos + kMarkerSize <= size && byteAt(bytes, pos + 1) == kMarkerPrefix)
            ++pos;
        if (pos + kMarkerSize > size)
            return true;
        const uchar marker = byteAt(bytes, pos + 1);
        if (marker == kEoi)
            return true;
        pos += kMarkerSize;
        if (marker == kTem || marker == kSoi || (marker >= kRst0 && marker <= kRst7))
            continue; // markers without a segment
        if (pos + kLengthSize > size)
            return true; // cut short: the decoder finds no more data and says so
        const qsizetype length = (qsizetype(byteAt(bytes, pos)) << 8) | byteAt(bytes, pos + 1);
        if (length < kLengthSize || length > size - pos)
            return refuse(why, QStringLiteral("JPEG segment FF%1 at byte %2 claims %3 bytes, but "
                                              "the file has %4 from there")
                                   .arg(QString::number(marker, 16).toUpper())
                                   .arg(pos - kMarkerSize)
                                   .arg(length)
                                   .arg(size - pos));
        pos += length;
        if (marker == kSos)
            pos = nextMarkerAfterScan(bytes, pos);
    }
    return true;
}

} // namespace

bool plausibleStructure(const QByteArray &bytes, QString *why) {
    if (bytes.startsWith(kPngSignature))
        return plausiblePng(bytes, why);
    if (bytes.size() >= kMarkerSize && byteAt(bytes, 0) == kMarkerPrefix &&
        byteAt(bytes, 1) == kSoi)
        return plausibleJpeg(bytes, why);
    return true;
}

} // namespace zorvel::pictures
