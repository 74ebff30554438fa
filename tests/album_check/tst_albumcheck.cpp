#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

#include <albumformat/AlbumCheck.h>
#include <pictures/Pictures.h>

using zorvel::albumformat::AlbumCheck;

namespace {

// The check as album_check runs it: pictures decoded by the build's own code.
AlbumCheck checkAlbum(const QString &jsonPath) {
    return zorvel::albumformat::checkAlbumFile(
        jsonPath, zorvel::pictures::fileInspector(QFileInfo(jsonPath).absolutePath()));
}

} // namespace

namespace {

constexpr auto kFixtures = ZORVEL_ALBUM_FIXTURES;
constexpr auto kFirstParticipant = R"(participants[0] ("Име01,Презиме01,Фамилия01"))";
constexpr auto kSecondParticipant = R"(participants[1] ("Име02,Презиме02,Фамилия02"))";

constexpr uchar kMarkerPrefix = 0xFF;
constexpr uchar kSof0 = 0xC0;
constexpr uchar kDqt = 0xDB;
constexpr uchar kSos = 0xDA;
constexpr uchar kApp0 = 0xE0;
constexpr qsizetype kSoiSize = 2;
constexpr qsizetype kMarkerSize = 2;
constexpr qsizetype kSofHeaderSize = 8; // length, precision, height, width, component count
constexpr qsizetype kSofComponentSize = 3;
constexpr qsizetype kSofDimensionsOffset = 5; // marker, length and precision come first
constexpr qsizetype kSofDimensionsSize = 4;
constexpr char kOneToOneSampling = 0x11;
constexpr int kBaselinePrecision = 8;
constexpr int kColourComponents = 3;

QString fixture(const QString &name) {
    return QString::fromUtf8(kFixtures) + u'/' + name;
}

QString lines(const QStringList &list) {
    return list.isEmpty() ? QStringLiteral("(none)") : list.join(u'\n');
}

// Returns node with the value at a slash-separated path ("participants/1/colour") replaced;
// an undefined value removes the key or element, an empty path replaces the whole node.
QJsonValue replaced(const QJsonValue &node, QStringView path, const QJsonValue &value) {
    if (path.isEmpty())
        return value;
    const qsizetype slash = path.indexOf(u'/');
    const QStringView step = path.left(slash);
    const QStringView rest = slash < 0 ? QStringView() : path.mid(slash + 1);
    if (node.isArray()) {
        QJsonArray array = node.toArray();
        const int index = step.toInt();
        const QJsonValue child = replaced(array.at(index), rest, value);
        if (child.isUndefined())
            array.removeAt(index);
        else
            array[index] = child;
        return array;
    }
    QJsonObject object = node.toObject();
    const QJsonValue child = replaced(object.value(step), rest, value);
    if (child.isUndefined())
        object.remove(step.toString());
    else
        object[step.toString()] = child;
    return object;
}

// A writable copy of the sound fixture, to break one thing at a time.
class AlbumCopy {
public:
    AlbumCopy() {
        QDir(m_dir.path()).mkdir(QStringLiteral("pictures"));
        for (const char *name : {"album.json", "pictures/photo.jpg", "pictures/hero.jpg"})
            QFile::copy(fixture(QStringLiteral("sound/%1").arg(QLatin1StringView(name))),
                        path(QLatin1StringView(name)));
    }

    QString path(const QString &relative) const { return m_dir.filePath(relative); }
    QString jsonPath() const { return path(QStringLiteral("album.json")); }

    // Each returns false, with a warning that says why, when the copy could
    // not be changed; tests wrap the call in QVERIFY so that they stop there
    // instead of checking an album that is not the one they meant.
    [[nodiscard]] bool change(const QString &location, const QJsonValue &value) {
        QFile file(jsonPath());
        if (!file.open(QIODevice::ReadOnly)) {
            qWarning("cannot read %s: %s", qPrintable(file.fileName()),
                     qPrintable(file.errorString()));
            return false;
        }
        const QJsonValue root =
            replaced(QJsonDocument::fromJson(file.readAll()).object(), location, value);
        file.close();
        return writeFile(QStringLiteral("album.json"),
                         root.isArray() ? QJsonDocument(root.toArray()).toJson()
                                        : QJsonDocument(root.toObject()).toJson());
    }

    // The JSON text with one piece of it, found exactly once, replaced.
    [[nodiscard]] bool replaceInJson(const QByteArray &from, const QByteArray &to) {
        QFile file(jsonPath());
        if (!file.open(QIODevice::ReadOnly))
            return false;
        QByteArray json = file.readAll();
        file.close();
        if (json.count(from) != 1) {
            qWarning("\"%s\" is not in the album once", from.constData());
            return false;
        }
        return writeFile(QStringLiteral("album.json"), json.replace(from, to));
    }

    [[nodiscard]] bool writeFile(const QString &relative, const QByteArray &bytes) {
        QFile file(path(relative));
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            file.write(bytes) != bytes.size()) {
            qWarning("cannot write %s: %s", qPrintable(file.fileName()),
                     qPrintable(file.errorString()));
            return false;
        }
        return true;
    }

    AlbumCheck check() const { return checkAlbum(jsonPath()); }

private:
    QTemporaryDir m_dir;
};

QImage colourImage() {
    QImage image(16, 12, QImage::Format_RGB32);
    image.fill(qRgb(0, 204, 153));
    return image;
}

QByteArray encoded(const QImage &image, const char *format = "jpeg", bool progressive = false) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setProgressiveScanWrite(progressive);
    if (!writer.write(image))
        qFatal("cannot encode a test picture: %s", qPrintable(writer.errorString()));
    return bytes;
}

// Where the header segment with this marker starts, or -1.
qsizetype segmentAt(const QByteArray &jpeg, uchar marker) {
    qsizetype pos = kSoiSize;
    while (pos + 2 * kMarkerSize <= jpeg.size() && uchar(jpeg.at(pos)) == kMarkerPrefix) {
        if (uchar(jpeg.at(pos + 1)) == marker)
            return pos;
        pos += kMarkerSize + ((uchar(jpeg.at(pos + 2)) << 8) | uchar(jpeg.at(pos + 3)));
    }
    return -1;
}

qsizetype segmentSize(const QByteArray &jpeg, qsizetype at) {
    return kMarkerSize + ((uchar(jpeg.at(at + 2)) << 8) | uchar(jpeg.at(at + 3)));
}

QByteArray withoutSegments(QByteArray jpeg, uchar marker) {
    for (qsizetype at = segmentAt(jpeg, marker); at >= 0; at = segmentAt(jpeg, marker))
        jpeg.remove(at, segmentSize(jpeg, at));
    return jpeg;
}

// Says the picture is of another size, in the frame header only.
QByteArray withSize(QByteArray jpeg, int width, int height) {
    const qsizetype at = segmentAt(jpeg, kSof0) + kSofDimensionsOffset;
    jpeg[at] = char(height >> 8);
    jpeg[at + 1] = char(height & 0xFF);
    jpeg[at + 2] = char(width >> 8);
    jpeg[at + 3] = char(width & 0xFF);
    return jpeg;
}

// Swaps the baseline frame header for another kind, sample precision or component count. Only
// the header is consistent afterwards, which is all the checker reads of such a file.
QByteArray withFrame(QByteArray jpeg, uchar marker, int precision, int components) {
    const qsizetype at = segmentAt(jpeg, kSof0);
    const qsizetype length = kSofHeaderSize + kSofComponentSize * components;
    QByteArray frame;
    frame.append(char(kMarkerPrefix)).append(char(marker));
    frame.append(char(length >> 8)).append(char(length & 0xFF)).append(char(precision));
    frame.append(jpeg.mid(at + kSofDimensionsOffset, kSofDimensionsSize));
    frame.append(char(components));
    for (int id = 1; id <= components; ++id)
        frame.append(char(id)).append(kOneToOneSampling).append(char(0));
    return jpeg.replace(at, segmentSize(jpeg, at), frame);
}

} // namespace

class TestAlbumCheck : public QObject {
    Q_OBJECT

private slots:
    void soundAlbumPasses();
    void rejectsBrokenEntry_data();
    void rejectsBrokenEntry();
    void rejectsBadPicture_data();
    void rejectsBadPicture();
    void acceptsPicturesAsPeopleHaveThem_data();
    void acceptsPicturesAsPeopleHaveThem();
    void rejectsWhatTheParserLetsThrough_data();
    void rejectsWhatTheParserLetsThrough();
    void acceptsTextsThatBelong_data();
    void acceptsTextsThatBelong();
    void invalidJsonNamesLineAndColumn_data();
    void invalidJsonNamesLineAndColumn();
    void unreadableAlbumIsAnError();
    void reportsEveryProblemInOrder();
    void warnsAboutUnusedPictures();
};

void TestAlbumCheck::soundAlbumPasses() {
    const AlbumCheck check = checkAlbum(fixture(QStringLiteral("sound/album.json")));
    QVERIFY2(check.passed(), qPrintable(lines(check.errors)));
    QVERIFY2(check.warnings.isEmpty(), qPrintable(lines(check.warnings)));
}

void TestAlbumCheck::rejectsBrokenEntry_data() {
    QTest::addColumn<QString>("location");
    QTest::addColumn<QJsonValue>("value");
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("problem");

    const QString first = QString::fromUtf8(kFirstParticipant);
    const QString second = QString::fromUtf8(kSecondParticipant);
    const QJsonValue removed(QJsonValue::Undefined);
    const QString outside = fixture(QStringLiteral("sound/pictures/photo.jpg"));

    QTest::newRow("top level is an array") << "" << QJsonValue(QJsonArray{1}) << "top level"
                                           << "expected an object, found an array";
    QTest::newRow("web address missing") << "webAddress" << removed << "webAddress"
                                         << "missing";
    QTest::newRow("web address a number") << "webAddress" << QJsonValue(5) << "webAddress"
                                          << "expected a string, found a number";
    QTest::newRow("introduction a string")
        << "introduction" << QJsonValue("Въведение") << "introduction"
        << "expected an array, found a string";
    QTest::newRow("introduction line blank")
        << "introduction/1" << QJsonValue("  ") << "introduction[1]"
        << "empty text";
    QTest::newRow("no questions") << "questions" << QJsonValue(QJsonArray()) << "questions"
                                  << "no questions";
    QTest::newRow("question null")
        << "questions/0" << QJsonValue(QJsonValue::Null) << "questions[0]"
        << "expected a string, found null";
    QTest::newRow("participants missing") << "participants" << removed << "participants"
                                          << "missing";
    QTest::newRow("no participants") << "participants" << QJsonValue(QJsonArray()) << "participants"
                                     << "no participants";
    QTest::newRow("participant not an object")
        << "participants/1" << QJsonValue("Име02") << "participants[1]"
        << "expected an object, found a string";
    QTest::newRow("participant caption empty")
        << "participants/1/caption" << QJsonValue("") << "participants[1].caption"
        << "empty text";
    QTest::newRow("one answer too few")
        << "participants/1/answers" << QJsonValue(QJsonArray{"Червен"}) << second
        << "1 answer, but there are 2 questions";
    QTest::newRow("one answer too many")
        << "participants/1/answers" << QJsonValue(QJsonArray{"а", "б", "в"}) << second
        << "3 answers, but there are 2 questions";
    QTest::newRow("answer a number")
        << "participants/1/answers/0" << QJsonValue(7) << second + ".answers[0]"
        << "found a number";
    QTest::newRow("colour not an array")
        << "participants/0/colour" << QJsonValue("#00cc99") << first + ".colour"
        << "expected an array";
    QTest::newRow("colour with 2 components")
        << "participants/0/colour" << QJsonValue(QJsonArray{0, 204}) << first + ".colour"
        << "2 components, expected 3";
    QTest::newRow("colour with 4 components")
        << "participants/0/colour" << QJsonValue(QJsonArray{0, 204, 153, 255}) << first + ".colour"
        << "4 components, expected 3";
    QTest::newRow("colour component fractional")
        << "participants/0/colour/1" << QJsonValue(12.5) << first + ".colour[1]"
        << "12.5 is not a whole";
    QTest::newRow("colour component a string")
        << "participants/0/colour/1" << QJsonValue("12") << first + ".colour[1]"
        << "expected a whole number from 0 to 255, found a string";
    QTest::newRow("colour component 256")
        << "participants/0/colour/2" << QJsonValue(256) << first + ".colour[2]"
        << "256 is outside 0..255";
    QTest::newRow("colour component -1")
        << "participants/0/colour/0" << QJsonValue(-1) << first + ".colour[0]"
        << "-1 is outside 0..255";
    QTest::newRow("photo missing") << "participants/0/photo" << removed << first + ".photo"
                                   << "missing";
    QTest::newRow("hero empty") << "participants/0/hero" << QJsonValue("") << first + ".hero"
                                << "empty text";
    // The file exists and is sound; only its path is wrong.
    QTest::newRow("picture path absolute")
        << "participants/0/photo" << QJsonValue(outside) << first + ".photo"
        << "is absolute";
    QTest::newRow("picture path climbs out")
        << "participants/0/photo" << QJsonValue("../sound/pictures/photo.jpg") << first + ".photo"
        << R"(contains "..")";
    QTest::newRow("picture path climbs out and back")
        << "participants/0/photo" << QJsonValue("pictures/../pictures/photo.jpg")
        << first + ".photo"
        << R"(contains "..")";
    QTest::newRow("picture with a backslash")
        << "participants/0/photo" << QJsonValue("pictures\\photo.jpg") << first + ".photo"
        << R"("pictures\photo.jpg" contains "\"; separate folders with "/")";
    QTest::newRow("picture does not exist")
        << "participants/0/photo" << QJsonValue("pictures/nobody.jpg") << first + ".photo"
        << R"("pictures/nobody.jpg": no such file)";
    QTest::newRow("photo description a number")
        << "participants/1/photoDescription" << QJsonValue(3) << second + ".photoDescription"
        << "expected a string, found a number";
    QTest::newRow("hero description null")
        << "participants/0/heroDescription" << QJsonValue(QJsonValue::Null)
        << first + ".heroDescription"
        << "expected a string, found null";
    QTest::newRow("archive description an array")
        << "years/1/photos/0/description" << QJsonValue(QJsonArray{"Класът"})
        << R"(years[1] ("2. година").photos[0] ("B 01").description)"
        << "expected a string, found an array";
    QTest::newRow("no years") << "years" << QJsonValue(QJsonArray()) << "years"
                              << "no years";
    QJsonArray sixYears;
    for (int i = 0; i < 6; ++i)
        sixYears.append(
            QJsonObject{{QStringLiteral("caption"), QStringLiteral("%1. година").arg(i + 1)},
                        {QStringLiteral("photos"),
                         QJsonArray{QJsonObject{
                             {QStringLiteral("caption"), QStringLiteral("A 01")},
                             {QStringLiteral("picture"), QStringLiteral("pictures/photo.jpg")}}}}});
    QTest::newRow("more years than photo menus") << "years" << QJsonValue(sixYears) << "years"
                                                 << "room for at most 5";
    QTest::newRow("year caption missing") << "years/1/caption" << removed << "years[1].caption"
                                          << "missing";
    QTest::newRow("year without photos")
        << "years/0/photos" << QJsonValue(QJsonArray()) << R"(years[0] ("1. година").photos)"
        << "no photos";
    QTest::newRow("year photos not an array")
        << "years/0/photos" << QJsonValue(QJsonObject()) << R"(years[0] ("1. година").photos)"
        << "expected an array, found an object";
    QTest::newRow("year photo caption a number") << "years/1/photos/1/caption" << QJsonValue(2)
                                                 << R"(years[1] ("2. година").photos[1].caption)"
                                                 << "expected a string, found a number";
    QTest::newRow("year photo picture missing")
        << "years/1/photos/0/picture" << removed
        << R"(years[1] ("2. година").photos[0] ("B 01").picture)"
        << "missing";
}

void TestAlbumCheck::rejectsBrokenEntry() {
    QFETCH(QString, location);
    QFETCH(QJsonValue, value);
    QFETCH(QString, entry);
    QFETCH(QString, problem);

    AlbumCopy album;
    QVERIFY(album.change(location, value));
    const AlbumCheck check = album.check();

    QVERIFY2(check.errors.size() == 1, qPrintable(lines(check.errors)));
    QVERIFY2(check.errors.first().startsWith(album.jsonPath() + ": " + entry + ": "),
             qPrintable(check.errors.first()));
    QVERIFY2(check.errors.first().contains(problem), qPrintable(check.errors.first()));
}

void TestAlbumCheck::rejectsBadPicture_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("problem");

    const QByteArray baseline = encoded(colourImage());
    const qsizetype scan = segmentAt(baseline, kSos);
    const QString damaged = QStringLiteral("the picture data is cut short or damaged: copy the "
                                           "file again from where it came from");

    QTest::newRow("empty file") << QByteArray() << "the file is empty";
    QTest::newRow("HEIC from a phone") << QByteArray("\0\0\0\x18"
                                                     "ftypheic"
                                                     "\0\0\0\0"
                                                     "mif1heic"
                                                     "\0\0\0\x08"
                                                     "meta",
                                                     32)
                                       << "HEIC is not supported: export the photo as JPEG";
    QTest::newRow("AVIF") << QByteArray("\0\0\0\x14"
                                        "ftypavif"
                                        "\0\0\0\0"
                                        "avif"
                                        "\0\0\0\x08"
                                        "meta",
                                        28)
                          << "AVIF is not supported: export the photo as JPEG";
    QTest::newRow("a text file") << QByteArray("Име,Любим цвят\n")
                                 << "not a picture the build can read (JPEG, PNG, WebP, TIFF, "
                                    "GIF or BMP): export it as JPEG";
    QTest::newRow("12000x9000, over the limit")
        << withSize(baseline, 12000, 9000) << "12000×9000 is over the 50-megapixel limit";
    QTest::newRow("12-bit samples")
        << withFrame(baseline, kSof0, 12, kColourComponents)
        << "12-bit JPEG samples are not supported: export the photo as an ordinary 8-bit JPEG";
    QTest::newRow("JPEG header cut before the image data") << baseline.left(scan) << damaged;
    QTest::newRow("no quantisation tables") << withoutSegments(baseline, kDqt) << damaged;
    QTest::newRow("JPEG image data cut off")
        << baseline.left(scan + segmentSize(baseline, scan)) << damaged;
    const QByteArray png = encoded(colourImage(), "png");
    QTest::newRow("PNG cut off") << png.left(png.size() / 2) << damaged;
}

void TestAlbumCheck::rejectsBadPicture() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, problem);

    AlbumCopy album;
    QVERIFY(album.writeFile(QStringLiteral("pictures/bad.jpg"), bytes));
    QVERIFY(
        album.change(QStringLiteral("participants/1/hero"), QStringLiteral("pictures/bad.jpg")));
    const AlbumCheck check = album.check();

    const QString expected = album.jsonPath() + ": " + QString::fromUtf8(kSecondParticipant) +
                             R"(.hero: "pictures/bad.jpg": )" + problem;
    QCOMPARE(check.errors, QStringList{expected});
    QVERIFY2(check.warnings.isEmpty(), qPrintable(lines(check.warnings)));
}

// What phones, cameras and editors write is taken as it is and converted by the build.
void TestAlbumCheck::acceptsPicturesAsPeopleHaveThem_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QByteArray>("bytes");

    const QByteArray baseline = encoded(colourImage());
    QTest::newRow("progressive JPEG") << "pictures/p.jpg" << encoded(colourImage(), "jpeg", true);
    QTest::newRow("JPEG without JFIF") << "pictures/p.jpg" << withoutSegments(baseline, kApp0);
    QTest::newRow("greyscale JPEG")
        << "pictures/p.jpg" << encoded(colourImage().convertToFormat(QImage::Format_Grayscale8));
    QTest::newRow("PNG") << "pictures/p.png" << encoded(colourImage(), "png");
    QTest::newRow("PNG named .jpg") << "pictures/p.jpg" << encoded(colourImage(), "png");
    QTest::newRow("outside pictures/") << "p.jpg" << baseline;
    QTest::newRow("name with ; [ and spaces") << "pictures/a;b [1 .jpg" << baseline;
    QTest::newRow("Cyrillic name") << "pictures/Мария Иванова.jpeg" << baseline;
}

void TestAlbumCheck::acceptsPicturesAsPeopleHaveThem() {
    QFETCH(QString, path);
    QFETCH(QByteArray, bytes);

    AlbumCopy album;
    QVERIFY(album.writeFile(path, bytes));
    QVERIFY(album.change(QStringLiteral("participants/1/photo"), path));
    const AlbumCheck check = album.check();
    QVERIFY2(check.passed(), qPrintable(lines(check.errors)));
}

// The sound album's JSON text with one piece of it replaced, for faults a JSON value cannot
// hold (a key given twice) or that are clearest written as JSON.
using Edit = QPair<QByteArray, QByteArray>;

void TestAlbumCheck::rejectsWhatTheParserLetsThrough_data() {
    QTest::addColumn<QByteArray>("from");
    QTest::addColumn<QByteArray>("to");
    QTest::addColumn<QStringList>("errors");

    const QString first = QString::fromUtf8(kFirstParticipant);
    const QString second = QString::fromUtf8(kSecondParticipant);
    const QByteArray firstAnswers = R"("answers": ["Син", "Под игото"],)";
    const QByteArray firstCaption = R"("caption": "Име01,Презиме01,Фамилия01",)";
    const auto tooLong = [](int length, int limit) {
        return QStringLiteral("%1 characters; a menu caption here may have at most %2, or the "
                              "menus no longer fit a 1024×768 screen")
            .arg(length)
            .arg(limit);
    };

    QTest::newRow("second participants list replacing the first")
        << QByteArray(R"("years": [)") << QByteArray("\"participants\": [],\n  \"years\": [")
        << QStringList{R"(top level: "participants" is given twice (lines 11 and 29); the second )"
                       "would silently replace the first",
                       "participants: no participants; at least one is needed"};
    QTest::newRow("answers given twice")
        << firstAnswers << firstAnswers + "\n      " + firstAnswers
        << QStringList{first + R"(: "answers" is given twice (lines 14 and 15); the second )"
                               "would silently replace the first"};
    QTest::newRow("key given twice, spelt with an escape")
        << QByteArray(R"("hero": "pictures/hero.jpg",)")
        << QByteArray(R"("hero": "pictures/hero.jpg", "h\u0065ro": "pictures/hero.jpg",)")
        << QStringList{first + R"(: "hero" is given twice (lines 17 and 17); the second would )"
                               "silently replace the first"};
    QTest::newRow("answer for answers")
        << QByteArray(R"("answers": ["Червен")") << QByteArray(R"("answer": ["Червен")")
        << QStringList{second + R"(: unknown key "answer"; did you mean "answers"?)",
                       second + ".answers: missing"};
    QTest::newRow("color for colour")
        << QByteArray(R"("colour": [255, 0, 255])") << QByteArray(R"("color": [255, 0, 255])")
        << QStringList{second + R"(: unknown key "color"; did you mean "colour"?)",
                       second + ".colour: missing"};
    QTest::newRow("Questions with a capital")
        << QByteArray(R"("questions")") << QByteArray(R"("Questions")")
        << QStringList{R"(top level: unknown key "Questions"; did you mean "questions"?)",
                       "questions: missing"};
    QTest::newRow("key that is no slip")
        << firstCaption << firstCaption + R"( "nickname": "Ники",)"
        << QStringList{first + R"(: unknown key "nickname"; the keys here are caption, answers, )"
                               "colour, colourName, photo, hero, photoDescription, "
                               "heroDescription"};
    QTest::newRow("unknown key in an archive photo")
        << QByteArray(R"("caption": "A 01",)")
        << QByteArray(R"("caption": "A 01", "descripton": "",)")
        << QStringList{R"(years[0] ("1. година").photos[0] ("A 01"): unknown key )"
                       R"("descripton"; did you mean "description"?)"};
    QTest::newRow("NUL in a caption")
        << firstCaption << QByteArray(R"("caption": "Име01\u0000",)")
        << QStringList{"participants[0].caption: a NUL character (U+0000) at character 6; "
                       "remove it"};
    QTest::newRow("tab in an answer")
        << QByteArray(R"(["Син",)") << QByteArray(R"(["Син\tи зелен",)")
        << QStringList{first + ".answers[0]: a tab (U+0009) at character 4; remove it"};
    QTest::newRow("line break in a caption")
        << firstCaption << QByteArray(R"("caption": "Име01\nФамилия01",)")
        << QStringList{"participants[0].caption: a line break (U+000A) at character 6; remove it"};
    QTest::newRow("line break in the web address")
        << QByteArray(R"("www.example.org")") << QByteArray(R"("www.example.org\r\n")")
        << QStringList{"webAddress: a carriage return (U+000D) at character 16; remove it"};
    QTest::newRow("C1 control in a question")
        << QByteArray(R"("01. Любим цвят?")") << QByteArray(R"("01. Любим\u0085цвят?")")
        << QStringList{"questions[0]: a control character (U+0085) at character 10; remove it"};
    QTest::newRow("caption of zero-width spaces")
        << firstCaption << QByteArray(R"("caption": "\u200b\u200b",)")
        << QStringList{"participants[0].caption: only invisible characters; write the text "
                       "itself"};
    QTest::newRow("caption of a byte order mark and a no-break space")
        << firstCaption << QByteArray(R"("caption": "\ufeff\u00a0",)")
        << QStringList{"participants[0].caption: only invisible characters; write the text "
                       "itself"};
    QTest::newRow("question of ideographic spaces")
        << QByteArray(R"("01. Любим цвят?")") << QByteArray(R"("\u3000\u3000")")
        << QStringList{"questions[0]: empty text"};
    QTest::newRow("lone surrogate in an answer")
        << QByteArray(R"("Под игото")") << QByteArray(R"("Под \ud800игото")")
        << QStringList{first + ".answers[1]: a lone UTF-16 surrogate (U+D800) at character 5: "
                               "the text is broken there; type it again"};
    QTest::newRow("participant caption of 41 characters")
        << firstCaption << "\"caption\": \"" + QByteArray(41, 'W') + "\","
        << QStringList{
               QStringLiteral(R"(participants[0] ("%1").caption: )").arg(QString(41, u'W')) +
               tooLong(41, 40)};
    QTest::newRow("year caption of 31 characters")
        << QByteArray(R"("caption": "1. година")") << "\"caption\": \"" + QByteArray(31, 'W') + "\""
        << QStringList{QStringLiteral(R"(years[0] ("%1").caption: )").arg(QString(31, u'W')) +
                       tooLong(31, 30)};
    QTest::newRow("archive photo caption of 31 characters")
        << QByteArray(R"("caption": "A 01")") << "\"caption\": \"" + QByteArray(31, 'W') + "\""
        << QStringList{QStringLiteral(R"(years[0] ("1. година").photos[0] ("%1").caption: )")
                           .arg(QString(31, u'W')) +
                       tooLong(31, 30)};
    QTest::newRow("description with a tab")
        << QByteArray(R"("heroDescription": "")") << QByteArray(R"("heroDescription": "а\tб")")
        << QStringList{first + ".heroDescription: a tab (U+0009) at character 2; remove it"};
}

void TestAlbumCheck::rejectsWhatTheParserLetsThrough() {
    QFETCH(QByteArray, from);
    QFETCH(QByteArray, to);
    QFETCH(QStringList, errors);

    AlbumCopy album;
    QVERIFY(album.replaceInJson(from, to));

    QStringList expected;
    for (const QString &line : errors)
        expected << album.jsonPath() + ": " + line;
    QCOMPARE(album.check().errors, expected);
}

void TestAlbumCheck::acceptsTextsThatBelong_data() {
    QTest::addColumn<QByteArray>("from");
    QTest::addColumn<QByteArray>("to");

    QTest::newRow("line breaks in an answer")
        << QByteArray(R"("Под игото")") << QByteArray(R"("Под\nигото\r\nот Вазов")");
    QTest::newRow("line break in a question")
        << QByteArray(R"("01. Любим цвят?")") << QByteArray(R"("01. Любим\nцвят?")");
    // Forty letters, each with a combining accent: 80 UTF-16 units, 40 characters.
    QByteArray accented;
    for (int i = 0; i < 40; ++i)
        accented += "\\u0438\\u0300";
    QTest::newRow("caption of 40 accented letters")
        << QByteArray(R"("caption": "Име01,Презиме01,Фамилия01")")
        << "\"caption\": \"" + accented + "\"";
    QTest::newRow("caption with a zero-width joiner among letters")
        << QByteArray(R"("caption": "Име01,Презиме01,Фамилия01")")
        << QByteArray(R"("caption": "Име01\u200dПрезиме01")");
    QTest::newRow("characters outside the BMP")
        << QByteArray(R"("Под игото")") << QByteArray(R"("Под игото \ud83d\ude00")");
    QTest::newRow("empty description")
        << QByteArray(R"("heroDescription": "")") << QByteArray(R"("heroDescription": "")");
}

void TestAlbumCheck::acceptsTextsThatBelong() {
    QFETCH(QByteArray, from);
    QFETCH(QByteArray, to);

    AlbumCopy album;
    QVERIFY(album.replaceInJson(from, to));
    const AlbumCheck check = album.check();
    QVERIFY2(check.passed(), qPrintable(lines(check.errors)));
}

void TestAlbumCheck::invalidJsonNamesLineAndColumn_data() {
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<int>("line");
    QTest::addColumn<int>("column");

    QTest::newRow("missing comma between members")
        << QByteArray("{\n  \"webAddress\": \"x\"\n  \"questions\": []\n}") << 3 << 4;
    // Columns count characters: in bytes this one would be 24.
    QTest::newRow("stray word after Cyrillic text")
        << QByteArray("{\n  \"caption\": \"Име\" x\n}") << 2 << 21;
    QTest::newRow("trailing comma in a list")
        << QByteArray("{\n  \"questions\": [\"a\",]\n}") << 2 << 22;
    QTest::newRow("string runs to the end of the file")
        << QByteArray("{\n  \"caption\": \"Име\n") << 2 << 18;
    QTest::newRow("empty file") << QByteArray() << 1 << 1;
}

void TestAlbumCheck::invalidJsonNamesLineAndColumn() {
    QFETCH(QByteArray, json);
    QFETCH(int, line);
    QFETCH(int, column);

    AlbumCopy album;
    QVERIFY(album.writeFile(QStringLiteral("album.json"), json));
    const AlbumCheck check = album.check();

    QVERIFY2(check.errors.size() == 1, qPrintable(lines(check.errors)));
    const QString start =
        QStringLiteral("%1:%2:%3: invalid JSON: ").arg(album.jsonPath()).arg(line).arg(column);
    QVERIFY2(check.errors.first().startsWith(start), qPrintable(check.errors.first()));
}

void TestAlbumCheck::unreadableAlbumIsAnError() {
    const QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("album.json"));
    const AlbumCheck check = checkAlbum(path);
    QVERIFY2(check.errors.size() == 1, qPrintable(lines(check.errors)));
    QVERIFY2(check.errors.first().startsWith(path + ": cannot be read: "),
             qPrintable(check.errors.first()));
}

// Several faults at once: each is reported on its own line, in album order, and a broken
// picture once for every entry that uses it.
void TestAlbumCheck::reportsEveryProblemInOrder() {
    AlbumCopy album;
    QVERIFY(album.change(QStringLiteral("participants/0/answers"), QJsonArray{"Син"}));
    QVERIFY(album.change(QStringLiteral("participants/1/colour/0"), 300));
    QVERIFY(album.change(QStringLiteral("years/0/photos"), QJsonArray()));
    QVERIFY(album.writeFile(QStringLiteral("pictures/hero.jpg"), QByteArray()));
    const AlbumCheck check = album.check();

    const QString file = album.jsonPath() + ": ";
    const QString empty = QStringLiteral(R"("pictures/hero.jpg": the file is empty)");
    const QStringList expected = {
        file + kFirstParticipant + ": 1 answer, but there are 2 questions",
        file + kFirstParticipant + ".hero: " + empty,
        file + kSecondParticipant + ".colour[0]: 300 is outside 0..255",
        file + kSecondParticipant + ".hero: " + empty,
        file + R"(years[0] ("1. година").photos: no photos; a year needs at least one)",
        file + R"(years[1] ("2. година").photos[0] ("B 01").picture: )" + empty,
    };
    QCOMPARE(check.errors, expected);
}

void TestAlbumCheck::warnsAboutUnusedPictures() {
    AlbumCopy album;
    const QByteArray picture = encoded(colourImage());
    QVERIFY(album.writeFile(QStringLiteral("pictures/spare.jpg"), picture));
    // None of these is built into the program, so none is worth a warning.
    QVERIFY(album.writeFile(QStringLiteral("pictures/notes.txt"), "бележки"));
    QVERIFY(album.writeFile(QStringLiteral("pictures/SPARE.JPG"), picture));
    QVERIFY(album.writeFile(QStringLiteral("spare.jpg"), picture));
    const AlbumCheck check = album.check();

    QVERIFY2(check.passed(), qPrintable(lines(check.errors)));
    QCOMPARE(check.warnings, QStringList{album.jsonPath() +
                                         ": warning: pictures/spare.jpg is not used by any entry"});
}

QTEST_GUILESS_MAIN(TestAlbumCheck)
#include "tst_albumcheck.moc"
