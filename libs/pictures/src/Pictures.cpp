#include <QBuffer>
#include <QColorSpace>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <pictures/JpegSegments.h>
#include <pictures/PictureStructure.h>
#include <pictures/Pictures.h>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <unistd.h>
#endif

namespace zorvel::pictures {

namespace {

struct Text {
    Q_DECLARE_TR_FUNCTIONS(Pictures)
};

// Enough for the largest picture accepted, decoded at 16 bits per channel with alpha.
constexpr int kAllocationLimitMiB = int(kMaxPixels * 8 / (1024 * 1024)) + 1;
constexpr double kPixelsPerMegapixel = 1'000'000.0;

constexpr qsizetype kSofFixedSize = 6; // precision, height, width, component count
constexpr QByteArrayView kJfifIdentifier("JFIF\0", 5);
constexpr QByteArrayView kIccIdentifier("ICC_PROFILE\0", 12);
constexpr QByteArrayView kAdobeIdentifier("Adobe");
constexpr int kBaselinePrecision = 8;
constexpr int kBaselineComponents = 3;

// ISO base media files (HEIC, AVIF) name their kind right after "ftyp" at byte 4.
constexpr qsizetype kFtypOffset = 4;
constexpr qsizetype kBrandOffset = 8;
constexpr qsizetype kBrandSize = 4;
constexpr QByteArrayView kFtyp("ftyp");
constexpr const char *kHeifBrands[] = {"heic", "heix", "hevc", "hevx", "heim",
                                       "heis", "hevm", "hevs", "mif1", "msf1"};
constexpr const char *kAvifBrands[] = {"avif", "avis"};

constexpr auto kJpegLogCategory = "qt.gui.imageio.jpeg";
constexpr QByteArrayView kImageLogCategories[] = {"qt.gui.imageio", "qt.gui.icc"};

// libjpeg reports damaged data (a truncated file, corrupt entropy data) only as a warning and
// still returns an image, grey where data is missing, so its warnings count as damage.
// Per thread: album_pdf's workers write JPEGs while the next picture is decoded, and a
// warning of theirs is neither this picture's damage nor safe to append from another thread.
thread_local QStringList *g_decoderMessages = nullptr;
QtMessageHandler g_previousHandler = nullptr;

void collectDecoderMessage(QtMsgType type, const QMessageLogContext &context, const QString &text) {
    const QByteArrayView category = context.category ? context.category : "";
    if (g_decoderMessages && category == kJpegLogCategory)
        g_decoderMessages->append(text.trimmed());
    else if (g_decoderMessages &&
             std::any_of(std::begin(kImageLogCategories), std::end(kImageLogCategories),
                         [&](QByteArrayView image) { return category.startsWith(image); }))
        return;
    else if (g_previousHandler)
        g_previousHandler(type, context, text);
}

// A sanitizer's report of a fault inside a decoder goes to stderr too: in the fuzzing and
// stress builds stderr is left alone, or the report would be lost with libtiff's lines.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(undefined_behavior_sanitizer) ||             \
    __has_feature(memory_sanitizer) || __has_feature(thread_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

// While a picture is decoded, the decoders' own lines stay out of the tool's output, which
// speaks to a teacher: libjpeg's are collected (they mean damage), and Qt's other image and
// colour-profile warnings, and what libtiff writes straight to stderr ("Unknown field with
// tag ..."), are dropped. They say nothing she can act on: the picture is taken or refused,
// with a line of the tool's own, on what the decoder made of it.
class QuietDecoders {
public:
    explicit QuietDecoders(QStringList *jpegMessages) {
        g_decoderMessages = jpegMessages;
        g_previousHandler = qInstallMessageHandler(collectDecoderMessage);
#ifdef Q_OS_UNIX
        if (kSanitized)
            return;
        std::fflush(stderr);
        m_savedStderr = ::dup(STDERR_FILENO);
        const int nowhere = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (m_savedStderr >= 0 && nowhere >= 0)
            ::dup2(nowhere, STDERR_FILENO);
        if (nowhere >= 0)
            ::close(nowhere);
#endif
    }
    ~QuietDecoders() {
#ifdef Q_OS_UNIX
        if (m_savedStderr >= 0) {
            std::fflush(stderr);
            ::dup2(m_savedStderr, STDERR_FILENO);
            ::close(m_savedStderr);
        }
#endif
        qInstallMessageHandler(g_previousHandler);
        g_decoderMessages = nullptr;
    }
    QuietDecoders(const QuietDecoders &) = delete;
    QuietDecoders &operator=(const QuietDecoders &) = delete;

private:
    int m_savedStderr = -1;
};

QString isoMediaKind(const QByteArray &bytes) {
    if (bytes.size() < kBrandOffset + kBrandSize ||
        QByteArrayView(bytes).sliced(kFtypOffset, kFtyp.size()) != kFtyp)
        return {};
    const QByteArrayView brand = QByteArrayView(bytes).sliced(kBrandOffset, kBrandSize);
    const auto is = [brand](const char *candidate) { return brand == QByteArrayView(candidate); };
    if (std::any_of(std::begin(kHeifBrands), std::end(kHeifBrands), is))
        return QStringLiteral("HEIC");
    if (std::any_of(std::begin(kAvifBrands), std::end(kAvifBrands), is))
        return QStringLiteral("AVIF");
    return {};
}

QString sizeText(QSize size) {
    return QStringLiteral("%1×%2").arg(size.width()).arg(size.height());
}

bool overLimit(QSize size) {
    return qint64(size.width()) * qint64(size.height()) > kMaxPixels;
}

QString overLimitText(QSize size) {
    return Text::tr("%1 is over the %2-megapixel limit")
        .arg(sizeText(size))
        .arg(double(kMaxPixels) / kPixelsPerMegapixel);
}

// The picture on a plain RGB32 canvas: transparent parts laid onto the background (a JPEG has
// no transparency), colours in sRGB, and none of the source's metadata (text chunks, comments,
// density) carried into the JPEG.
QImage opaqueRgb(const QImage &source, QRgb background) {
    QImage image = source;
    if (image.colorSpace().isValid() && image.colorSpace() != QColorSpace(QColorSpace::SRgb))
        image.convertToColorSpace(QColorSpace(QColorSpace::SRgb));
    QImage canvas(image.size(), QImage::Format_RGB32);
    canvas.fill(background);
    QPainter painter(&canvas);
    painter.drawImage(0, 0, image);
    painter.end();
    return canvas;
}

// The centred part of the picture with the photo panel's proportions.
QRect coverCrop(QSize size) {
    const qint64 w = size.width();
    const qint64 h = size.height();
    if (w * kPhotoSize.height() > h * kPhotoSize.width()) {
        const int cropWidth =
            std::max(1, int(std::lround(double(h) * kPhotoSize.width() / kPhotoSize.height())));
        return QRect(int((w - cropWidth) / 2), 0, cropWidth, int(h));
    }
    const int cropHeight =
        std::max(1, int(std::lround(double(w) * kPhotoSize.height() / kPhotoSize.width())));
    return QRect(0, int((h - cropHeight) / 2), int(w), cropHeight);
}

QByteArray encodedJpeg(const QImage &image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(kJpegQuality);
    if (!writer.write(image))
        return {};
    return bytes;
}

// How much of the picture a caller needs.
enum class Decoding {
    Full,      // the picture itself
    CheckOnly, // only whether it is sound: a JPEG is decoded at an eighth of its size, which
               // still reads and checks every byte of its data but skips most of the work
};

Picture decode(const QByteArray &bytes, Decoding decoding);

} // namespace

Picture decodePicture(const QByteArray &bytes) {
    return decode(bytes, Decoding::Full);
}

QString pictureFileProblem(const QString &path) {
    QFile file(path);
    if (!QFileInfo(file).isFile())
        return Text::tr("no such file");
    if (!file.open(QIODevice::ReadOnly))
        return Text::tr("cannot be read: %1").arg(file.errorString());
    return decode(file.readAll(), Decoding::CheckOnly).problem;
}

namespace {

Picture decode(const QByteArray &bytes, Decoding decoding) {
    Picture picture;
    picture.bytes = bytes;
    if (bytes.isEmpty()) {
        picture.problem = Text::tr("the file is empty");
        return picture;
    }
    if (const QString kind = isoMediaKind(bytes); !kind.isEmpty()) {
        picture.problem = Text::tr("%1 is not supported: export the photo as JPEG").arg(kind);
        return picture;
    }
    const QString damaged = Text::tr("the picture data is cut short or damaged: copy the file "
                                     "again from where it came from");
    // Checked before any decoder runs: decoders allocate what a file's parts claim to hold,
    // and go over the whole picture once for each scan a JPEG has.
    switch (checkStructure(bytes)) {
    case Structure::Plausible:
        break;
    case Structure::Overrun:
        picture.problem = damaged;
        return picture;
    case Structure::TooManyScans:
        picture.problem =
            Text::tr("a JPEG stored in more than %1 scans (a camera's has about ten), "
                     "which would take minutes to read: open it in a picture editor "
                     "and save it again as JPEG")
                .arg(kMaxJpegScans);
        return picture;
    }

    // From the first look at the header to the last row: libtiff and Qt's colour profiles speak
    // up as soon as the header is read.
    QStringList messages;
    const QuietDecoders quiet(&messages);
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    reader.setAllocationLimit(kAllocationLimitMiB);
    if (!reader.canRead()) {
        picture.problem = Text::tr("not a picture the build can read (JPEG, PNG, WebP, TIFF, GIF "
                                   "or BMP): export it as JPEG");
        return picture;
    }
    if (const JpegHeader header = readJpegHeader(bytes);
        header.jpeg && header.precision != kBaselinePrecision) {
        picture.problem = Text::tr("%1-bit JPEG samples are not supported: export the photo as "
                                   "an ordinary 8-bit JPEG")
                              .arg(header.precision);
        return picture;
    }
    const QSize stored = reader.size();
    if (stored.isValid() && overLimit(stored)) {
        picture.problem = overLimitText(stored);
        return picture;
    }
    constexpr int kCheckScale = 8; // the smallest libjpeg decodes to
    if (decoding == Decoding::CheckOnly && reader.format() == "jpeg" && stored.isValid())
        reader.setScaledSize(QSize((stored.width() + kCheckScale - 1) / kCheckScale,
                                   (stored.height() + kCheckScale - 1) / kCheckScale));

    // What libjpeg says of the header alone was always left aside; from here on it is damage.
    messages.clear();
    QImage image = reader.read();

    if (image.isNull() || !messages.isEmpty()) {
        picture.problem = damaged;
        return picture;
    }
    if (overLimit(image.size())) {
        picture.problem = overLimitText(image.size());
        return picture;
    }
    picture.rotated = reader.transformation() != QImageIOHandler::TransformationNone;
    picture.image = std::move(image);
    return picture;
}

} // namespace

Picture readPicture(const QString &path) {
    QFile file(path);
    if (!QFileInfo(file).isFile()) {
        Picture picture;
        picture.problem = Text::tr("no such file");
        return picture;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        Picture picture;
        picture.problem = Text::tr("cannot be read: %1").arg(file.errorString());
        return picture;
    }
    return decodePicture(file.readAll());
}

albumformat::PictureInspector fileInspector(const QString &albumDir) {
    return [dir = QDir(albumDir)](const QString &path) {
        return readPicture(dir.filePath(path)).problem;
    };
}

QSize shownSize(QSize source, Role role) {
    if (role == Role::Photo)
        return kPhotoSize;
    const QSize box = role == Role::Hero ? kHeroBox : kArchiveBox;
    if (source.width() <= box.width() && source.height() <= box.height())
        return source;
    const QSize fitted = source.scaled(box, Qt::KeepAspectRatio);
    return fitted.expandedTo(QSize(1, 1));
}

bool conforms(const Picture &picture, Role role) {
    if (!picture.ok() || picture.rotated)
        return false;
    const JpegHeader header = readJpegHeader(picture.bytes);
    return header.jpeg && header.jfif && header.baseline &&
           header.precision == kBaselinePrecision && header.components == kBaselineComponents &&
           picture.image.size() == shownSize(picture.image.size(), role);
}

QByteArray prepared(const Picture &picture, Role role, QRgb background) {
    if (!picture.ok())
        return {};
    // A JPEG the decoder read cleanly can still be one the segment walk gives up on (a fuzzer
    // found one): then it is encoded afresh like any other picture, never carried empty.
    if (conforms(picture, role))
        if (QByteArray stripped = stripMetadataSegments(picture.bytes); !stripped.isEmpty())
            return stripped;
    // Flattened before scaling: smooth scaling of a palette image (a 1-bit PNG, say) drops its
    // colours, and transparent edges would otherwise blend towards black.
    const QImage source = opaqueRgb(picture.image, background);
    const QSize target = shownSize(source.size(), role);
    QImage shown;
    if (role == Role::Photo) {
        shown = source.copy(coverCrop(source.size()))
                    .scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    } else if (target != source.size()) {
        shown = source.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    } else {
        shown = source;
    }
    return encodedJpeg(shown);
}

JpegHeader readJpegHeader(const QByteArray &bytes) {
    JpegHeader header;
    if (!jpeg::startsJpeg(bytes))
        return header;

    bool haveFrame = false;
    jpeg::SegmentWalk walk(bytes);
    while (walk.next()) {
        const jpeg::Segment &segment = walk.segment();
        const uchar marker = segment.marker;
        if (marker == jpeg::kSos) {
            header.jpeg = haveFrame;
            break;
        }
        if (marker == jpeg::kApp0 && segment.payload.startsWith(kJfifIdentifier))
            header.jfif = true;
        if (marker == jpeg::kApp2 && segment.payload.startsWith(kIccIdentifier))
            header.iccProfile = true;
        if (jpeg::startsFrame(marker) && !haveFrame && segment.payload.size() >= kSofFixedSize) {
            haveFrame = true;
            header.baseline = marker == jpeg::kSof0;
            header.precision = static_cast<uchar>(segment.payload.at(0));
            header.components = static_cast<uchar>(segment.payload.at(kSofFixedSize - 1));
        }
    }
    return header;
}

namespace {

// Segments that only say how to decode: the JFIF header (not its thumbnail extension), the ICC
// profile and Adobe's colour transform flag. Every other application segment and every comment
// is description, and description is where GPS positions, device names and times live.
bool keptSegment(uchar marker, QByteArrayView payload) {
    if (marker == jpeg::kCom)
        return false;
    if (marker < jpeg::kApp0 || marker > jpeg::kAppLast)
        return true;
    return (marker == jpeg::kApp0 && payload.startsWith(kJfifIdentifier)) ||
           (marker == jpeg::kApp2 && payload.startsWith(kIccIdentifier)) ||
           (marker == jpeg::kApp14 && payload.startsWith(kAdobeIdentifier));
}

} // namespace

QByteArray stripMetadataSegments(const QByteArray &bytes) {
    if (!jpeg::startsJpeg(bytes))
        return {};

    // Kept spans of the original, in order; the output is only built when something is dropped.
    QList<std::pair<qsizetype, qsizetype>> kept{{0, jpeg::kMarkerSize}};
    bool dropped = false;
    jpeg::SegmentWalk walk(bytes);
    while (walk.next()) {
        const jpeg::Segment &segment = walk.segment();
        const qsizetype end = walk.segmentEnd();
        if (keptSegment(segment.marker, segment.payload))
            kept.append({segment.start, end - segment.start});
        else
            dropped = true;
        if (segment.marker == jpeg::kEoi)
            dropped = dropped || end != bytes.size();
    }
    // Only a file walked to its end of image is known whole.
    if (walk.ended() != jpeg::WalkEnd::EndOfImage)
        return {};
    if (!dropped)
        return bytes;
    QByteArray stripped;
    stripped.reserve(bytes.size());
    for (const auto &[from, size] : kept)
        stripped.append(bytes.constData() + from, size);
    return stripped;
}

bool jpegPassesAsIs(const Picture &picture, QSize pixels) {
    constexpr int kSamplePrecision = 8;
    constexpr int kGreyComponents = 1;
    constexpr int kColourComponents = 3;
    const JpegHeader header = readJpegHeader(picture.bytes);
    return header.jpeg && header.precision == kSamplePrecision &&
           (header.components == kGreyComponents || header.components == kColourComponents) &&
           !picture.rotated && picture.image.size() == pixels && !header.iccProfile;
}

bool losslessSource(const QByteArray &bytes) {
    static constexpr const char *kLosslessFormats[] = {"png", "gif", "bmp"};
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    const QByteArray format = QImageReader::imageFormat(&buffer);
    return std::any_of(std::begin(kLosslessFormats), std::end(kLosslessFormats),
                       [&format](const char *name) { return format == QByteArrayView(name); });
}

QImage metadataFreeCanvas(const QImage &source, bool keepAlpha) {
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

} // namespace zorvel::pictures
