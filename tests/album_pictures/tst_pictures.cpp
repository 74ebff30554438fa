// The picture library: reading what people have (formats, orientation, sizes) and preparing
// the JPEG the program carries for each role. Every test picture is drawn here, or is the tiny
// generated CMYK file in fixtures/ (Qt cannot write CMYK JPEGs; made with ImageMagick:
// convert -size 40x60 "xc:rgb(0,0,200)" -fill "rgb(220,0,0)" -draw "rectangle 0,0 39,19"
//         -colorspace CMYK -quality 95 cmyk-red-top.jpg).

#include "HostileInputs.h"

#include <QBuffer>
#include <QFile>
#include <QImageWriter>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>
#include <QTransform>

#include <pictures/JpegSegments.h>
#include <pictures/Pictures.h>
#include <pictures/PreparedAlbum.h>

using namespace zorvel::pictures;

namespace {

constexpr auto kFixtures = ZORVEL_PICTURE_FIXTURES;
constexpr QRgb kTop = qRgb(220, 0, 0);
constexpr QRgb kBody = qRgb(0, 0, 200);
constexpr QRgb kSide = qRgb(0, 170, 0);
constexpr uchar kApp0 = 0xE0;
constexpr qsizetype kSoiSize = 2;
constexpr qsizetype kMarkerSize = 2;
// JPEG is lossy: a colour counts as itself within this distance per channel.
constexpr int kTolerance = 40;

// An upright test picture: a red band over the top third, blue below.
QImage upright(QSize size, QImage::Format format = QImage::Format_RGB32) {
    QImage image(size, format);
    image.fill(kBody);
    QPainter painter(&image);
    painter.fillRect(QRect(0, 0, size.width(), size.height() / 3), QColor(kTop));
    return image;
}

// Red in the middle, green to the left and right: what a centred cover crop keeps is red only.
QImage redCentre(QSize size, int centreWidth) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(kSide);
    QPainter painter(&image);
    painter.fillRect(QRect((size.width() - centreWidth) / 2, 0, centreWidth, size.height()),
                     QColor(kTop));
    return image;
}

QByteArray encoded(const QImage &image, const char *format, bool progressive = false) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setProgressiveScanWrite(progressive);
    writer.setQuality(95);
    if (!writer.write(image))
        qFatal("cannot encode a test picture as %s: %s", format, qPrintable(writer.errorString()));
    return bytes;
}

QByteArray withoutJfif(QByteArray jpeg) {
    const qsizetype at = kSoiSize;
    if (uchar(jpeg.at(at + 1)) == kApp0)
        jpeg.remove(at, kMarkerSize + ((uchar(jpeg.at(at + 2)) << 8) | uchar(jpeg.at(at + 3))));
    return jpeg;
}

// A JPEG as phones write it: no JFIF segment, an Exif segment saying how to turn the stored
// image to show it. Orientation 6: the stored image is the picture turned a quarter
// anticlockwise, and is shown turned a quarter clockwise.
QByteArray exifOriented(const QImage &shown, quint16 orientation) {
    QTransform stored;
    if (orientation == 6)
        stored.rotate(-90);
    const QByteArray jpeg = withoutJfif(encoded(shown.transformed(stored), "jpeg"));
    // Big-endian TIFF header, one IFD with one SHORT entry: tag 0x0112 (Orientation).
    const QByteArray tiff = QByteArray("MM\0\x2A\0\0\0\x08"
                                       "\0\x01"
                                       "\x01\x12\0\x03\0\0\0\x01",
                                       18) +
                            char(orientation >> 8) + char(orientation & 0xFF) +
                            QByteArray("\0\0"
                                       "\0\0\0\0",
                                       6);
    const QByteArray payload = QByteArray("Exif\0\0", 6) + tiff;
    const qsizetype length = payload.size() + 2;
    const QByteArray app1 =
        QByteArray("\xFF\xE1", 2) + char(length >> 8) + char(length & 0xFF) + payload;
    return jpeg.left(kSoiSize) + app1 + jpeg.mid(kSoiSize);
}

QByteArray fixture(const char *name) {
    QFile file(QString::fromUtf8(kFixtures) + u'/' + QLatin1StringView(name));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing fixture %s", name);
    return file.readAll();
}

bool near(QRgb a, QRgb b) {
    return qAbs(qRed(a) - qRed(b)) <= kTolerance && qAbs(qGreen(a) - qGreen(b)) <= kTolerance &&
           qAbs(qBlue(a) - qBlue(b)) <= kTolerance;
}

QString colourName(QRgb c) {
    return QStringLiteral("(%1, %2, %3)").arg(qRed(c)).arg(qGreen(c)).arg(qBlue(c));
}

// Checks the picture is upright: red at the top, blue at the bottom, both sampled away from
// the band's edge where JPEG blurs colours.
QString uprightProblem(const QImage &image) {
    const int x = image.width() / 2;
    const QRgb top = image.pixel(x, image.height() / 8);
    const QRgb bottom = image.pixel(x, image.height() * 7 / 8);
    if (!near(top, kTop) || !near(bottom, kBody))
        return QStringLiteral("top %1, bottom %2: not the upright picture")
            .arg(colourName(top), colourName(bottom));
    return {};
}

// The JPEG with a segment inserted after its JFIF header, where cameras and editors put theirs;
// marker 0 appends the payload after the end of the image instead.
QByteArray withSegment(const QByteArray &jpeg, int marker, const QByteArray &payload) {
    if (marker == 0)
        return jpeg + payload;
    const qsizetype jfifEnd =
        kSoiSize + kMarkerSize + ((uchar(jpeg.at(4)) << 8) | uchar(jpeg.at(5)));
    const qsizetype length = payload.size() + 2;
    return QByteArray(jpeg).insert(jfifEnd, QByteArray(1, char(0xFF)) + char(marker) +
                                                char(length >> 8) + char(length & 0xFF) + payload);
}

// An album folder being made: album.json and its pictures/ folder.
class AlbumSource {
public:
    AlbumSource() { QDir(m_dir.path()).mkdir(QStringLiteral("pictures")); }
    QString filePath(const QString &name) const { return m_dir.filePath(name); }
    bool write(const QString &name, const QByteArray &bytes) const {
        QFile file(filePath(name));
        return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
    }

private:
    QTemporaryDir m_dir;
};

QImage decodedJpeg(const QByteArray &bytes) {
    QImage image;
    image.loadFromData(bytes, "jpeg");
    return image;
}

Role roleFrom(const QString &name) {
    return name == u"photo" ? Role::Photo : name == u"hero" ? Role::Hero : Role::Archive;
}

} // namespace

class TestPictures : public QObject {
    Q_OBJECT

private slots:
    void readsPicturesAsPeopleHaveThem_data();
    void readsPicturesAsPeopleHaveThem();
    void readsFiftyMegapixels();
    void missingFile();
    void preparesForEachRole_data();
    void preparesForEachRole();
    void photoCropIsCentred_data();
    void keepsColoursOfPalettePictures_data();
    void keepsColoursOfPalettePictures();
    void photoCropIsCentred();
    void transparencyTakesTheBackground_data();
    void transparencyTakesTheBackground();
    void preparedAlbumNamesWhatItCarries();
    void preparedAlbumStopsAtPicturesItCannotRead();
    void stripsDescriptionKeepsPixels_data();
    void stripsDescriptionKeepsPixels();
    void findsTheColourProfileInItsSegment_data();
    void findsTheColourProfileInItsSegment();
    void walksEachSegmentOnce_data();
    void walksEachSegmentOnce();
    void refusesJpegsOfTooManyScans_data();
    void refusesJpegsOfTooManyScans();
};

void TestPictures::readsPicturesAsPeopleHaveThem_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QSize>("size");

    const QSize size(40, 60);
    const QImage picture = upright(size);
    QTest::newRow("baseline JPEG") << encoded(picture, "jpeg") << size;
    QTest::newRow("progressive JPEG") << encoded(picture, "jpeg", true) << size;
    QTest::newRow("JPEG without JFIF") << withoutJfif(encoded(picture, "jpeg")) << size;
    QTest::newRow("Exif only, orientation 6") << exifOriented(picture, 6) << size;
    QTest::newRow("Exif only, orientation 1") << exifOriented(picture, 1) << size;
    QTest::newRow("greyscale JPEG")
        << encoded(picture.convertToFormat(QImage::Format_Grayscale8), "jpeg") << size;
    QTest::newRow("CMYK JPEG") << fixture("cmyk-red-top.jpg") << size;
    QTest::newRow("PNG") << encoded(picture, "png") << size;
    QTest::newRow("16-bit PNG") << encoded(picture.convertToFormat(QImage::Format_RGBX64), "png")
                                << size;
    QTest::newRow("WebP") << encoded(picture, "webp") << size;
    QTest::newRow("TIFF") << encoded(picture, "tiff") << size;
    QTest::newRow("BMP") << encoded(picture, "bmp") << size;
}

void TestPictures::readsPicturesAsPeopleHaveThem() {
    QFETCH(QByteArray, bytes);
    QFETCH(QSize, size);

    const Picture picture = decodePicture(bytes);
    QVERIFY2(picture.ok(), qPrintable(picture.problem));
    QCOMPARE(picture.image.size(), size);
    // Grey pictures are checked for light over dark; the rest for their colours.
    if (picture.image.isGrayscale()) {
        QVERIFY(qGray(picture.image.pixel(20, 5)) != qGray(picture.image.pixel(20, 55)));
    } else {
        const QString problem = uprightProblem(picture.image);
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
    }
}

// Phone and camera photos reach 48-50 megapixels; Qt's own allocation limit would refuse them.
void TestPictures::readsFiftyMegapixels() {
    const QSize size(8160, 6120); // 49.9 megapixels, as a 50 MP phone camera writes them
    const QByteArray bytes = encoded(upright(size), "jpeg");
    const Picture picture = decodePicture(bytes);
    QVERIFY2(picture.ok(), qPrintable(picture.problem));
    QCOMPARE(picture.image.size(), size);
    const QImage shown = decodedJpeg(prepared(picture, Role::Archive, kPanelBackground));
    QCOMPARE(shown.size(), QSize(257, 193));
}

void TestPictures::missingFile() {
    const Picture picture = readPicture(QStringLiteral("/nonexistent/photo.jpg"));
    QCOMPARE(picture.problem, QStringLiteral("no such file"));
}

void TestPictures::preparesForEachRole_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("role");
    QTest::addColumn<QSize>("shown");
    QTest::addColumn<bool>("carriedAsItIs");

    const auto jpeg = [](QSize size) { return encoded(upright(size), "jpeg"); };
    QTest::newRow("photo at its size") << jpeg({160, 205}) << "photo" << QSize(160, 205) << true;
    QTest::newRow("photo twice its size")
        << jpeg({320, 410}) << "photo" << QSize(160, 205) << false;
    QTest::newRow("photo 3000x4000") << jpeg({3000, 4000}) << "photo" << QSize(160, 205) << false;
    QTest::newRow("photo 4000x3000, landscape")
        << jpeg({4000, 3000}) << "photo" << QSize(160, 205) << false;
    // The panel is exactly 160 x 205, so a smaller photo is the one thing made larger.
    QTest::newRow("photo smaller than the panel")
        << jpeg({80, 100}) << "photo" << QSize(160, 205) << false;
    QTest::newRow("photo at its size, progressive")
        << encoded(upright({160, 205}), "jpeg", true) << "photo" << QSize(160, 205) << false;
    QTest::newRow("photo at its size, Exif orientation 6")
        << exifOriented(upright({160, 205}), 6) << "photo" << QSize(160, 205) << false;
    QTest::newRow("photo at its size, greyscale")
        << encoded(upright({160, 205}).convertToFormat(QImage::Format_Grayscale8), "jpeg")
        << "photo" << QSize(160, 205) << false;
    QTest::newRow("photo at its size, PNG")
        << encoded(upright({160, 205}), "png") << "photo" << QSize(160, 205) << false;
    QTest::newRow("hero within its box") << jpeg({100, 120}) << "hero" << QSize(100, 120) << true;
    QTest::newRow("hero filling its box") << jpeg({138, 150}) << "hero" << QSize(138, 150) << true;
    QTest::newRow("hero too tall") << jpeg({276, 600}) << "hero" << QSize(69, 150) << false;
    QTest::newRow("hero too wide") << jpeg({414, 300}) << "hero" << QSize(138, 100) << false;
    QTest::newRow("hero PNG within its box, not enlarged")
        << encoded(upright({60, 90}), "png") << "hero" << QSize(60, 90) << false;
    QTest::newRow("archive within its panel")
        << jpeg({457, 193}) << "archive" << QSize(457, 193) << true;
    QTest::newRow("archive 3000x4000")
        << jpeg({3000, 4000}) << "archive" << QSize(144, 193) << false;
    QTest::newRow("archive 4000x3000")
        << jpeg({4000, 3000}) << "archive" << QSize(257, 193) << false;
    QTest::newRow("archive panorama")
        << jpeg({4000, 1000}) << "archive" << QSize(457, 114) << false;
    QTest::newRow("archive CMYK") << fixture("cmyk-red-top.jpg") << "archive" << QSize(40, 60)
                                  << false;
}

void TestPictures::preparesForEachRole() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, role);
    QFETCH(QSize, shown);
    QFETCH(bool, carriedAsItIs);

    const Picture picture = decodePicture(bytes);
    QVERIFY2(picture.ok(), qPrintable(picture.problem));
    QCOMPARE(conforms(picture, roleFrom(role)), carriedAsItIs);
    const QByteArray out = prepared(picture, roleFrom(role), kPanelBackground);
    QCOMPARE(out == bytes, carriedAsItIs);

    const JpegHeader header = readJpegHeader(out);
    QVERIFY(header.jpeg);
    QVERIFY(header.jfif);
    QVERIFY(header.baseline);
    QCOMPARE(header.precision, 8);
    QCOMPARE(header.components, 3);
    const QImage image = decodedJpeg(out);
    QCOMPARE(image.size(), shown);
    if (!picture.image.isGrayscale()) {
        const QString problem = uprightProblem(image);
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
    }
    // What the build writes is carried as it is when prepared again.
    const Picture again = decodePicture(out);
    QVERIFY(conforms(again, roleFrom(role)));
}

// A one-colour image saved by an image editor is often a 1-bit palette PNG; scaling such an
// image as it is loses its palette and turns it into black-and-white noise.
void TestPictures::keepsColoursOfPalettePictures_data() {
    QTest::addColumn<QImage::Format>("format");
    QTest::addColumn<QString>("role");
    QTest::newRow("1-bit palette, archive scaled down") << QImage::Format_Mono << "archive";
    QTest::newRow("1-bit palette, photo cropped") << QImage::Format_Mono << "photo";
    QTest::newRow("1-bit palette, hero scaled down") << QImage::Format_MonoLSB << "hero";
    QTest::newRow("8-bit palette, archive scaled down") << QImage::Format_Indexed8 << "archive";
}

void TestPictures::keepsColoursOfPalettePictures() {
    QFETCH(QImage::Format, format);
    QFETCH(QString, role);
    QImage source(900, 1200, format);
    source.setColorTable({kBody, kSide});
    source.fill(0);
    const Picture picture = decodePicture(encoded(source, "png"));
    QVERIFY2(picture.ok(), qPrintable(picture.problem));
    const QImage image = decodedJpeg(prepared(picture, roleFrom(role), kPanelBackground));
    QVERIFY(!image.isNull());
    for (int y = 0; y < image.height(); y += 7) {
        for (int x = 0; x < image.width(); x += 7) {
            QVERIFY2(near(image.pixel(x, y), kBody),
                     qPrintable(QStringLiteral("at (%1, %2): %3")
                                    .arg(x)
                                    .arg(y)
                                    .arg(colourName(image.pixel(x, y)))));
        }
    }
}

void TestPictures::photoCropIsCentred_data() {
    QTest::addColumn<QImage>("source");
    // Wide: the red middle is just as wide as the panel's proportions allow.
    QTest::newRow("wide, crop at the sides") << redCentre({1000, 410}, 320);
    QTest::newRow("odd sizes") << redCentre({999, 411}, 321);
    // Tall: top and bottom are cut; red band in the middle third of the height.
    QImage tall(320, 1000, QImage::Format_RGB32);
    tall.fill(kSide);
    QPainter(&tall).fillRect(QRect(0, 295, 320, 410), QColor(kTop));
    QTest::newRow("tall, crop at top and bottom") << tall;
}

void TestPictures::photoCropIsCentred() {
    QFETCH(QImage, source);
    const Picture picture = decodePicture(encoded(source, "png"));
    QVERIFY2(picture.ok(), qPrintable(picture.problem));
    const QImage image = decodedJpeg(prepared(picture, Role::Photo, kPanelBackground));
    QCOMPARE(image.size(), kPhotoSize);
    // Every edge of the result is red: nothing of the green margins is kept.
    for (const QPoint p : {QPoint(2, 102), QPoint(157, 102), QPoint(80, 2), QPoint(80, 202)})
        QVERIFY2(near(image.pixel(p), kTop), qPrintable(QStringLiteral("at (%1, %2): %3")
                                                            .arg(p.x())
                                                            .arg(p.y())
                                                            .arg(colourName(image.pixel(p)))));
}

// A cut-out hero (a cartoon on a transparent background) is laid onto the colour given, the one
// its panel shows, whatever the role; what is opaque keeps its own colour, what is half
// transparent is blended, and a soft edge scaled down blends towards that colour, not black.
void TestPictures::transparencyTakesTheBackground_data() {
    QTest::addColumn<QString>("role");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QRgb>("background");
    QTest::newRow("hero at its size, on the panel colour")
        << "hero" << QSize(100, 120) << kPanelBackground;
    QTest::newRow("hero scaled down, on the panel colour")
        << "hero" << QSize(400, 480) << kPanelBackground;
    QTest::newRow("hero on another colour") << "hero" << QSize(100, 120) << qRgb(250, 200, 0);
    QTest::newRow("photo cropped, on the panel colour")
        << "photo" << QSize(320, 410) << kPanelBackground;
    QTest::newRow("archive photo, on the panel colour")
        << "archive" << QSize(200, 100) << kPanelBackground;
}

void TestPictures::transparencyTakesTheBackground() {
    QFETCH(QString, role);
    QFETCH(QSize, size);
    QFETCH(QRgb, background);
    // Transparent all round a red figure in the middle third; across the top row, a strip
    // half transparent.
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    const QRect figure(size.width() / 3, size.height() / 3, size.width() / 3, size.height() / 3);
    painter.fillRect(figure, QColor(kTop));
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(QRect(0, 0, size.width(), size.height() / 10), QColor(0, 0, 200, 128));
    painter.end();

    const Picture picture = decodePicture(encoded(image, "png"));
    QVERIFY2(picture.ok(), qPrintable(picture.problem));
    const QImage shown = decodedJpeg(prepared(picture, roleFrom(role), background));
    QVERIFY(!shown.isNull());
    const int w = shown.width();
    const int h = shown.height();
    const auto check = [&](QPoint at, QRgb expected) {
        QVERIFY2(near(shown.pixel(at), expected),
                 qPrintable(QStringLiteral("at (%1, %2): %3, expected %4")
                                .arg(at.x())
                                .arg(at.y())
                                .arg(colourName(shown.pixel(at)), colourName(expected))));
    };
    // Blue at alpha 128 over the background: halfway between the two.
    const QRgb half =
        qRgb(qRed(background) / 2, qGreen(background) / 2, (qBlue(background) + 200) / 2);
    check({w / 2, h / 2}, kTop);            // the figure
    check({w / 2, h * 9 / 10}, background); // below it
    check({w / 10, h / 2}, background);     // beside it
    check({w / 2, h / 20}, half);           // the half-transparent strip
}

// A name the build could trip over never reaches it; a file in two roles that need different
// pictures gets one per role; one that serves both as it is stays one file under its own name.
void TestPictures::preparedAlbumNamesWhatItCarries() {
    AlbumSource source;
    QTemporaryDir out;
    const auto write = [&](const QString &name, const QByteArray &bytes) {
        QVERIFY2(source.write(name, bytes), qPrintable(name));
    };
    const QString oddName = QStringLiteral("pictures/Мария; [1 .jpg");
    write(oddName, encoded(upright({160, 205}), "jpeg"));
    write(QStringLiteral("pictures/big.png"), encoded(upright({600, 600}), "png"));
    write(QStringLiteral("pictures/small.jpg"), encoded(upright({100, 100}), "jpeg"));
    const auto participant = [](const QString &photo, const QString &hero) {
        return QJsonObject{{QStringLiteral("photo"), photo}, {QStringLiteral("hero"), hero}};
    };
    const QJsonObject album{
        {QStringLiteral("participants"),
         QJsonArray{participant(oddName, QStringLiteral("pictures/big.png")),
                    participant(oddName, QStringLiteral("pictures/small.jpg"))}},
        {QStringLiteral("years"),
         QJsonArray{QJsonObject{
             {QStringLiteral("photos"),
              QJsonArray{
                  QJsonObject{{QStringLiteral("picture"), QStringLiteral("pictures/big.png")}},
                  QJsonObject{
                      {QStringLiteral("picture"), QStringLiteral("pictures/small.jpg")}}}}}}}};
    write(QStringLiteral("album.json"), QJsonDocument(album).toJson());

    const QStringList problems =
        prepareAlbum(source.filePath(QStringLiteral("album.json")), out.path());
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u'\n')));

    QFile json(out.filePath(QStringLiteral("album.json")));
    QVERIFY(json.open(QIODevice::ReadOnly));
    const QJsonObject built = QJsonDocument::fromJson(json.readAll()).object();
    const QJsonArray participants = built.value(u"participants").toArray();
    const QJsonArray photos =
        built.value(u"years").toArray().at(0).toObject().value(u"photos").toArray();
    const QStringList paths = {
        participants.at(0).toObject().value(u"photo").toString(),
        participants.at(0).toObject().value(u"hero").toString(),
        participants.at(1).toObject().value(u"photo").toString(),
        participants.at(1).toObject().value(u"hero").toString(),
        photos.at(0).toObject().value(u"picture").toString(),
        photos.at(1).toObject().value(u"picture").toString(),
    };
    const QStringList expected = {
        QStringLiteral("converted/photo-01.jpg"),     QStringLiteral("converted/hero-01.jpg"),
        QStringLiteral("converted/photo-01.jpg"),     QStringLiteral("pictures/small.jpg"),
        QStringLiteral("converted/archive-1-01.jpg"), QStringLiteral("pictures/small.jpg"),
    };
    QCOMPARE(paths, expected);
    QCOMPARE(QImage(out.filePath(expected.at(1))).size(), QSize(138, 138));
    QCOMPARE(QImage(out.filePath(expected.at(4))).size(), QSize(193, 193));

    QFile qrc(out.filePath(QStringLiteral("album.qrc")));
    QVERIFY(qrc.open(QIODevice::ReadOnly));
    const QByteArray resources = qrc.readAll();
    for (const QString &path : QSet<QString>(expected.cbegin(), expected.cend()))
        QVERIFY2(
            resources.contains(QStringLiteral("<file alias=\"%1\">%1</file>").arg(path).toUtf8()),
            qPrintable(path));
    QCOMPARE(resources.count("<file "), 4);
}

// Every picture that cannot be read is named, and no album is written that would name a
// picture the program does not carry.
void TestPictures::preparedAlbumStopsAtPicturesItCannotRead() {
    AlbumSource source;
    QTemporaryDir out;
    const auto write = [&](const QString &name, const QByteArray &bytes) {
        QVERIFY2(source.write(name, bytes), qPrintable(name));
    };
    write(QStringLiteral("pictures/small.jpg"), encoded(upright({100, 100}), "jpeg"));
    write(QStringLiteral("pictures/bad.jpg"), QByteArray("\xFF\xD8\xFF\xFE\xFF\xFF"
                                                         "comment",
                                                         13));
    const QJsonObject album{
        {QStringLiteral("participants"),
         QJsonArray{QJsonObject{{QStringLiteral("photo"), QStringLiteral("pictures/missing.jpg")},
                                {QStringLiteral("hero"), QStringLiteral("pictures/small.jpg")}}}},
        {QStringLiteral("years"),
         QJsonArray{QJsonObject{{QStringLiteral("photos"),
                                 QJsonArray{QJsonObject{{QStringLiteral("picture"),
                                                         QStringLiteral("pictures/bad.jpg")}}}}}}}};
    write(QStringLiteral("album.json"), QJsonDocument(album).toJson());

    const QString json = source.filePath(QStringLiteral("album.json"));
    QCOMPARE(prepareAlbum(json, out.path()),
             QStringList({json + QStringLiteral(": pictures/missing.jpg: no such file"),
                          json + QStringLiteral(": pictures/bad.jpg: the picture data is cut "
                                                "short or damaged: copy the file again from "
                                                "where it came from")}));
    QVERIFY(!QFile::exists(out.filePath(QStringLiteral("album.json"))));
    QVERIFY(!QFile::exists(out.filePath(QStringLiteral("album.qrc"))));
}

// Where a photo was taken, with what and when, lives in segments beside the image data; what
// decodes the pixels lives in others. Only the first kind is dropped, and the pixels decode the
// same either way.
void TestPictures::stripsDescriptionKeepsPixels_data() {
    QTest::addColumn<int>("marker"); // 0: bytes after the end of the image instead
    QTest::addColumn<QByteArray>("payload");
    QTest::addColumn<bool>("kept");
    const QByteArray secret("GPS 42.6977N 23.3219E");
    QTest::newRow("Exif with GPS (APP1)") << 0xE1 << QByteArray("Exif\0\0", 6) + secret << false;
    QTest::newRow("XMP (APP1)") << 0xE1 << QByteArray("http://ns.adobe.com/xap/1.0/\0", 29) + secret
                                << false;
    QTest::newRow("IPTC (APP13)") << 0xED << QByteArray("Photoshop 3.0\0", 14) + secret << false;
    QTest::newRow("comment (COM)") << 0xFE << secret << false;
    QTest::newRow("JFIF thumbnail (APP0 JFXX)")
        << 0xE0 << QByteArray("JFXX\0\x10", 6) + secret << false;
    QTest::newRow("multi-picture index (APP2 MPF)")
        << 0xE2 << QByteArray("MPF\0", 4) + secret << false;
    QTest::newRow("preview after the image") << 0 << QByteArray("\xFF\xD8", 2) + secret << false;
    QTest::newRow("ICC profile (APP2)")
        << 0xE2 << QByteArray("ICC_PROFILE\0\1\1", 14) + secret << true;
    QTest::newRow("Adobe colour transform (APP14)")
        << 0xEE << QByteArray("Adobe\0\x64\0\0\0\0\1", 12) + secret << true;
}

void TestPictures::stripsDescriptionKeepsPixels() {
    QFETCH(int, marker);
    QFETCH(QByteArray, payload);
    QFETCH(bool, kept);

    const QByteArray plain = encoded(upright({100, 120}), "jpeg");
    // Nothing to drop: the very same bytes.
    QCOMPARE(stripMetadataSegments(plain), plain);

    const QByteArray planted = withSegment(plain, marker, payload);
    QVERIFY(!decodePicture(planted).image.isNull());

    const QByteArray stripped = stripMetadataSegments(planted);
    QCOMPARE(stripped.contains("GPS 42.6977N"), kept);
    QCOMPARE(stripped == planted, kept);
    const JpegHeader header = readJpegHeader(stripped);
    QVERIFY(header.jpeg && header.jfif && header.baseline);
    QCOMPARE(QImage::fromData(stripped, "jpeg"), QImage::fromData(planted, "jpeg"));
    // A conforming picture is carried without them too.
    const Picture picture = decodePicture(planted);
    QVERIFY(conforms(picture, Role::Hero));
    QCOMPARE(prepared(picture, Role::Hero, kPanelBackground), stripped);
}

// Only an ICC profile segment before the image data counts, not the words anywhere in the file.
void TestPictures::findsTheColourProfileInItsSegment_data() {
    QTest::addColumn<int>("marker"); // 0: bytes after the end of the image instead
    QTest::addColumn<QByteArray>("payload");
    QTest::addColumn<bool>("profile");
    const QByteArray icc("ICC_PROFILE\0\1\1 profile data", 26);
    QTest::newRow("an ICC profile segment (APP2)") << 0xE2 << icc << true;
    QTest::newRow("none") << 0xFE << QByteArray("a comment") << false;
    QTest::newRow("the words in a comment") << 0xFE << icc << false;
    // Phones keep a small preview in Exif, and a second picture after the end of the image.
    QTest::newRow("a preview's profile inside Exif")
        << 0xE1 << QByteArray("Exif\0\0", 6) + QByteArray("\xFF\xD8\xFF\xE2\x00\x1C", 6) + icc
        << false;
    QTest::newRow("a picture with a profile after the end of the image")
        << 0 << QByteArray("\xFF\xD8\xFF\xE2\x00\x1C", 6) + icc << false;
}

void TestPictures::findsTheColourProfileInItsSegment() {
    QFETCH(int, marker);
    QFETCH(QByteArray, payload);
    QFETCH(bool, profile);
    const QByteArray jpeg = withSegment(encoded(upright({40, 60}), "jpeg"), marker, payload);
    const JpegHeader header = readJpegHeader(jpeg);
    QVERIFY(header.jpeg);
    QCOMPARE(header.iccProfile, profile);
}

// Every reader of JPEG segments walks them the same way: each segment from the fill bytes before
// its marker to its end, a scan together with its entropy-coded data, and the reason the walk
// ended. Segments read "marker start-end" in hexadecimal and bytes.
void TestPictures::walksEachSegmentOnce_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("segments");
    QTest::addColumn<int>("ended");
    const auto hex = [](const char *text) { return QByteArray::fromHex(text); };
    const auto ended = [](jpeg::WalkEnd why) { return int(why); };
    QTest::newRow("fill bytes go with the marker after them")
        << hex("FFD8 FFFFFE0004ABCD FFD9") << QStringList{"FE 2-9", "D9 9-11"}
        << ended(jpeg::WalkEnd::EndOfImage);
    QTest::newRow("a scan runs past stuffed zeros and restart markers to the next marker")
        << hex("FFD8 FFDA000301 11FF0022FFD033 FFD9") << QStringList{"DA 2-14", "D9 14-16"}
        << ended(jpeg::WalkEnd::EndOfImage);
    QTest::newRow("fill bytes after a scan stay with the scan")
        << hex("FFD8 FFDA000211 FFFFD9") << QStringList{"DA 2-8", "D9 8-10"}
        << ended(jpeg::WalkEnd::EndOfImage);
    QTest::newRow("a second start of image stands alone")
        << hex("FFD8 FFD8 FF01 FFD9") << QStringList{"D8 2-4", "1 4-6", "D9 6-8"}
        << ended(jpeg::WalkEnd::EndOfImage);
    QTest::newRow("a scan with no marker after it")
        << hex("FFD8 FFDA000211 2233") << QStringList{"DA 2-9"} << ended(jpeg::WalkEnd::CutShort);
    QTest::newRow("no end of image")
        << hex("FFD8 FFFE000200") << QStringList{"FE 2-6"} << ended(jpeg::WalkEnd::CutShort);
    QTest::newRow("a stray byte where a marker belongs")
        << hex("FFD8 FFFE0002 00FFD9") << QStringList{"FE 2-6"} << ended(jpeg::WalkEnd::StrayByte);
    QTest::newRow("a length past the end")
        << hex("FFD8 FFE10009AA") << QStringList() << ended(jpeg::WalkEnd::Overrun);
    QTest::newRow("a length shorter than itself")
        << hex("FFD8 FFE10001 FFD9") << QStringList() << ended(jpeg::WalkEnd::Overrun);
    QTest::newRow("the file ends inside a length")
        << hex("FFD8 FFE100") << QStringList() << ended(jpeg::WalkEnd::CutShort);
}

void TestPictures::walksEachSegmentOnce() {
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, segments);
    QFETCH(int, ended);
    QVERIFY(jpeg::startsJpeg(bytes));
    jpeg::SegmentWalk walk(bytes);
    QStringList walked;
    while (walk.next())
        walked << QStringLiteral("%1 %2-%3")
                      .arg(QString::number(walk.segment().marker, 16).toUpper())
                      .arg(walk.segment().start)
                      .arg(walk.segmentEnd());
    QCOMPARE(walked, segments);
    QCOMPARE(int(walk.ended()), ended);
}

// A progressive JPEG is read in one pass over the picture per scan: one of too many scans is
// refused before any decoder sees it.
void TestPictures::refusesJpegsOfTooManyScans_data() {
    QTest::addColumn<int>("scans");
    QTest::addColumn<QString>("problem");
    QTest::newRow("the ten a camera writes") << 10 << QString();
    // Scans repeated past the tenth refine what is already whole, which the decoder calls
    // damage; but it is the decoder that reads them.
    QTest::newRow("a hundred, read") << 100 << zorvel::hostile::kDamaged;
    QTest::newRow("a hundred and one, refused") << 101 << zorvel::hostile::kTooManyScans;
}

void TestPictures::refusesJpegsOfTooManyScans() {
    QFETCH(int, scans);
    QFETCH(QString, problem);
    const Picture picture = decodePicture(zorvel::hostile::jpegWithScans(scans, QSize(64, 64)));
    QCOMPARE(picture.problem, problem);
    QCOMPARE(picture.image.isNull(), !problem.isEmpty());
}

QTEST_GUILESS_MAIN(TestPictures)
#include "tst_pictures.moc"
