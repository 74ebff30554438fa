// The album format library: what reading album.json says about a faulty file, writing and
// reading back an album unchanged, the in-memory check saying exactly what the file check
// says about the written album, the names pictures get, and the picture files an album names.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <albumformat/AlbumCheck.h>
#include <albumformat/AlbumJson.h>
#include <albumformat/Format.h>

using namespace zorvel::albumformat;

Q_DECLARE_METATYPE(zorvel::albumformat::Album)

namespace {

const QString kFile = QStringLiteral("album.json");

// A small sound album; each test spoils a copy of it.
Album soundAlbum() {
    Album album;
    album.webAddress = QStringLiteral("www.example.org");
    album.introduction = QStringLiteral("Нашият зорвел.\r\nЗа спомен.\r\n");
    album.questions = {QStringLiteral("Любим виц?"), QStringLiteral("Къде?")};
    album.participants = {
        Participant{QStringLiteral("Ана"),
                    {QStringLiteral("Първи ред\r\nвтори ред"), QStringLiteral("-")},
                    Rgb{255, 0, 10},
                    QStringLiteral("pictures/photo-01.jpg"),
                    QStringLiteral("pictures/hero-01.jpg"),
                    QStringLiteral("Ана на двора"),
                    {},
                    QStringLiteral("червена")},
        Participant{
            QStringLiteral("Боян"),
            {QStringLiteral("\"в кавички\" и \\ наклонена"), QStringLiteral("😂❤️🎨")},
            Rgb{0, 153, 0},
            QStringLiteral("pictures/photo-02.jpg"),
            QStringLiteral("pictures/hero-02.jpg"),
            {},
            QStringLiteral("Котка")},
    };
    album.years = {SchoolYear{
        QStringLiteral("1. клас"),
        {ArchivePhoto{QStringLiteral("Есен"), QStringLiteral("pictures/archive-1-01.jpg"),
                      QStringLiteral("Класът в парка")},
         ArchivePhoto{QStringLiteral("Зима"), QStringLiteral("pictures/archive-1-02.jpg"), {}}}}};
    return album;
}

QString lines(const QStringList &list) {
    return list.isEmpty() ? QStringLiteral("(none)") : list.join(u'\n');
}

} // namespace

class TestAlbumFormat : public QObject {
    Q_OBJECT

private slots:
    void readingReportsEachFault_data();
    void readingReportsEachFault();
    void readingGivesTheAlbumOrItsFaults();
    void writtenAlbumReadsBackUnchanged_data();
    void writtenAlbumReadsBackUnchanged();
    void loneSurrogateSurvivesWritingAndIsNamed();
    void inMemoryCheckSaysWhatTheFileCheckSays_data();
    void inMemoryCheckSaysWhatTheFileCheckSays();
    void picturesAreNamedByEntry_data();
    void picturesAreNamedByEntry();
    void picturePathsNameEachFileOnce();
};

// album.json text with one fault each, and the line the check gives for it.
void TestAlbumFormat::readingReportsEachFault_data() {
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("expected");

    const QByteArray sound = writeAlbum(soundAlbum());
    const auto edited = [&sound](const char *from, const char *to) {
        QByteArray json = sound;
        const qsizetype at = json.indexOf(from);
        if (at < 0)
            qFatal("no %s in the sound album", from);
        return json.replace(at, qstrlen(from), to);
    };
    QTest::newRow("invalid JSON, with its line and column")
        << QByteArray("{\n  \"webAddress\": \"x\",\n  \"questions\": [1,]\n}\n")
        << QStringLiteral("album.json:3:20: invalid JSON: object is missing after a comma");
    QTest::newRow("not an object") << QByteArray("[]")
                                   << QStringLiteral("album.json: top level: expected an object, "
                                                     "found an array");
    QTest::newRow("duplicate key")
        << edited("\"webAddress\": \"www.example.org\",",
                  "\"webAddress\": \"a\",\n  \"webAddress\": \"b\",")
        << QStringLiteral("album.json: top level: \"webAddress\" is given twice (lines 2 and "
                          "3); the second would silently replace the first");
    QTest::newRow("unknown key, with a near one")
        << edited("\"hero\": \"pictures/hero-01.jpg\"", "\"heroe\": \"pictures/hero-01.jpg\"")
        << QStringLiteral("album.json: participants[0] (\"Ана\"): unknown key \"heroe\"; did you "
                          "mean \"hero\"?");
    QTest::newRow("unknown key, with none near")
        << edited("\"webAddress\":", "\"zzzzzzzzzz\": 1, \"webAddress\":")
        << QStringLiteral("album.json: top level: unknown key \"zzzzzzzzzz\"; the keys here are "
                          "webAddress, introduction, questions, participants, years");
    QTest::newRow("answers against questions")
        << edited(",\n        \"-\"", "")
        << QStringLiteral("album.json: participants[0] (\"Ана\"): 1 answer, but there are 2 "
                          "questions");
    QTest::newRow("colour out of range")
        << edited("255,\n", "256,\n")
        << QStringLiteral("album.json: participants[0] (\"Ана\").colour[0]: 256 is outside "
                          "0..255");
    QTest::newRow("blank text") << edited("\"Къде?\"", "\"   \"")
                                << QStringLiteral("album.json: questions[1]: empty text");
    QTest::newRow("invisible characters only")
        << edited("\"Къде?\"", "\"\\u200b\\u2800\"")
        << QStringLiteral("album.json: questions[1]: only invisible characters; write the text "
                          "itself");
    QTest::newRow("tab in an answer")
        << edited("\"-\"", "\"a\\tb\"")
        << QStringLiteral("album.json: participants[0] (\"Ана\").answers[1]: a tab (U+0009) at "
                          "character 2; remove it");
    QTest::newRow("line break in a caption")
        << edited("\"Есен\"", "\"Е\\nсен\"")
        << QStringLiteral("album.json: years[0] (\"1. клас\").photos[0].caption: a line break "
                          "(U+000A) at character 2; remove it");
    QTest::newRow("classmate caption over 40")
        << edited("\"Ана\"", QByteArray("\"" + QByteArray(41, 'a') + "\"").constData())
        << QStringLiteral(
               "album.json: participants[0] (\"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa\")"
               ".caption: 41 characters; a menu caption "
               "here may have at most 40, or the menus no longer fit a 1024×768 "
               "screen");
    QTest::newRow("archive caption over 30")
        << edited("\"Зима\"", QByteArray("\"" + QByteArray(31, 'z') + "\"").constData())
        << QStringLiteral("album.json: years[0] (\"1. клас\").photos[1] "
                          "(\"zzzzzzzzzzzzzzzzzzzzzzzzzzzzzzz\").caption: 31 characters; "
                          "a menu caption here may have at most 30, or the menus no longer fit "
                          "a 1024×768 screen");
    QTest::newRow("colour's word not a string")
        << edited("\"червена\"", "7")
        << QStringLiteral("album.json: participants[0] (\"Ана\").colourName: expected a string, "
                          "found a number");
    QTest::newRow("colour's word over two lines")
        << edited("\"червена\"", "\"червена\\nчервено\"")
        << QStringLiteral("album.json: participants[0] (\"Ана\").colourName: a line break "
                          "(U+000A) at character 8; remove it");
    QTest::newRow("colour's word under a misspelt key")
        << edited("\"colourName\"", "\"colorName\"")
        << QStringLiteral("album.json: participants[0] (\"Ана\"): unknown key \"colorName\"; did "
                          "you mean \"colourName\"?");
    QTest::newRow("missing key") << edited("\"webAddress\": \"www.example.org\",", "")
                                 << QStringLiteral("album.json: webAddress: missing");
    QTest::newRow("absolute picture path")
        << edited("\"pictures/hero-01.jpg\"", "\"/tmp/hero.jpg\"")
        << QStringLiteral("album.json: participants[0] (\"Ана\").hero: \"/tmp/hero.jpg\" is "
                          "absolute; pictures are named relative to the album folder");
}

void TestAlbumFormat::readingReportsEachFault() {
    QFETCH(QByteArray, json);
    QFETCH(QString, expected);
    const AlbumCheck check = checkAlbumJson(json, kFile);
    QVERIFY2(check.errors.contains(expected), qPrintable(lines(check.errors)));
    QVERIFY(!check.passed());
}

void TestAlbumFormat::readingGivesTheAlbumOrItsFaults() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(kFile);
    const auto write = [&path](const QByteArray &bytes) {
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
    };

    QVERIFY(write(writeAlbum(soundAlbum())));
    ReadAlbum read = readAlbum(path);
    QVERIFY2(read.check.passed(), qPrintable(lines(read.check.errors)));
    QVERIFY(read.album.has_value());
    QCOMPARE(*read.album, soundAlbum());

    // Every picture the album names goes through the inspector once, and its word is the
    // fault, named by the entry.
    QStringList asked;
    read = readAlbum(path, [&asked](const QString &picture) {
        asked << picture;
        return picture.endsWith(u"hero-02.jpg") ? QStringLiteral("no such file") : QString();
    });
    QVERIFY(!read.album.has_value());
    QCOMPARE(read.check.errors,
             QStringList{path + QStringLiteral(": participants[1] (\"Боян\").hero: "
                                               "\"pictures/hero-02.jpg\": no such file")});
    QCOMPARE(asked.size(), 6);

    Album tooMany = soundAlbum();
    for (int y = 0; y < 5; ++y)
        tooMany.years.append(tooMany.years.first());
    QVERIFY(write(writeAlbum(tooMany)));
    read = readAlbum(path);
    QVERIFY(!read.album.has_value());
    QCOMPARE(read.check.errors,
             QStringList{path + QStringLiteral(": years: 6 years, but the archive menu has room "
                                               "for at most 5")});

    QFile::remove(path);
    read = readAlbum(path);
    QVERIFY(!read.album.has_value());
    QCOMPARE(read.check.errors.size(), 1);
    QVERIFY2(read.check.errors.first().startsWith(path + QStringLiteral(": cannot be read: ")),
             qPrintable(read.check.errors.first()));
}

void TestAlbumFormat::writtenAlbumReadsBackUnchanged_data() {
    QTest::addColumn<int>("layout");
    QTest::newRow("as album_import writes it") << int(JsonLayout::HandKept);
    QTest::newRow("as the build carries it") << int(JsonLayout::Sorted);
}

void TestAlbumFormat::writtenAlbumReadsBackUnchanged() {
    QFETCH(int, layout);
    const Album album = soundAlbum();
    const QByteArray json = writeAlbum(album, JsonLayout(layout));
    Album read;
    QString error;
    QVERIFY2(parseAlbum(json, &read, &error), qPrintable(error));
    QCOMPARE(read, album);
    // A sound album written passes the check as it is.
    const AlbumCheck check = checkAlbumJson(json, kFile);
    QVERIFY2(check.passed(), qPrintable(lines(check.errors)));
    // Empty descriptions and colour words are left out, given ones kept.
    QVERIFY(json.contains("\"photoDescription\""));
    QCOMPARE(json.count("Description\""), 2);
    QCOMPARE(json.count("\"colourName\""), 1);
    if (JsonLayout(layout) == JsonLayout::HandKept) {
        QVERIFY(json.startsWith("{\n  \"webAddress\": \"www.example.org\",\n  \"introduction\": [\n"
                                "    \"Нашият зорвел.\",\n"));
        QVERIFY(json.contains("\"\\\"в кавички\\\" и \\\\ наклонена\""));
        QVERIFY(json.contains("\"Първи ред\\r\\nвтори ред\""));
        // A colour's word comes right after its colour.
        QVERIFY(json.contains("\"colourName\": \"червена\",\n      \"photo\""));
    }
}

void TestAlbumFormat::loneSurrogateSurvivesWritingAndIsNamed() {
    Album album = soundAlbum();
    album.participants[1].answers[1] = QStringLiteral("ок") + QChar(0xD83D);
    const QByteArray json = writeAlbum(album);
    QVERIFY2(json.contains("\"ок\\ud83d\""), json.constData());
    Album read;
    QString error;
    QVERIFY2(parseAlbum(json, &read, &error), qPrintable(error));
    QCOMPARE(read.participants[1].answers[1], album.participants[1].answers[1]);
    QCOMPARE(checkAlbum(album, kFile).errors,
             QStringList{QStringLiteral("album.json: participants[1] (\"Боян\").answers[1]: a "
                                        "lone UTF-16 surrogate (U+D83D) at character 3: the text "
                                        "is broken there; type it again")});
}

// An album as the import builds it, with faults the import's own reading might let through:
// the in-memory check must name each as the build's check of the written file does.
void TestAlbumFormat::inMemoryCheckSaysWhatTheFileCheckSays_data() {
    QTest::addColumn<Album>("album");
    QTest::addColumn<QString>("expected");

    Album album = soundAlbum();
    album.years[0].photos[0].caption = QStringLiteral("Посещение в Националния исторически музей");
    QTest::newRow("archive caption too long")
        << album
        << QStringLiteral("@: years[0] (\"1. клас\").photos[0] (\"Посещение в Националния "
                          "исторически музей\").caption: 41 characters; a menu "
                          "caption here may have at most 30, or the menus no longer fit a "
                          "1024×768 screen");
    album = soundAlbum();
    album.participants[0].answers[1] = QStringLiteral("a\tb");
    QTest::newRow("tab in an answer")
        << album
        << QStringLiteral("@: participants[0] (\"Ана\").answers[1]: a tab (U+0009) at character "
                          "2; remove it");
    album = soundAlbum();
    album.participants[1].colour = Rgb{0, 300, 0};
    QTest::newRow("colour out of range")
        << album
        << QStringLiteral("@: participants[1] (\"Боян\").colour[1]: 300 is outside 0..255");
    album = soundAlbum();
    album.participants[1].answers.removeLast();
    QTest::newRow("an answer short")
        << album
        << QStringLiteral("@: participants[1] (\"Боян\"): 1 answer, but there are 2 questions");
    album = soundAlbum();
    album.years.append(SchoolYear{QStringLiteral("2. клас"), {}});
    QTest::newRow("a year without photos")
        << album
        << QStringLiteral("@: years[1] (\"2. клас\").photos: no photos; a year needs at least one");
    album = soundAlbum();
    while (album.years.size() < 6)
        album.years.append(album.years.first());
    QTest::newRow("six years")
        << album
        << QStringLiteral("@: years: 6 years, but the archive menu has room for at most 5");
    album = soundAlbum();
    album.participants.clear();
    QTest::newRow("no participants")
        << album << QStringLiteral("@: participants: no participants; at least one is needed");
    album = soundAlbum();
    album.webAddress = QStringLiteral(" ");
    QTest::newRow("blank web address") << album << QStringLiteral("@: webAddress: empty text");
    album = soundAlbum();
    album.participants[0].hero = QStringLiteral("pictures\\hero-01.jpg");
    QTest::newRow("backslash in a picture path")
        << album
        << QStringLiteral("@: participants[0] (\"Ана\").hero: \"pictures\\hero-01.jpg\" contains "
                          "\"\\\"; separate folders with \"/\"");
}

void TestAlbumFormat::inMemoryCheckSaysWhatTheFileCheckSays() {
    QFETCH(Album, album);
    QFETCH(QString, expected);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(kFile);

    const AlbumCheck inMemory = checkAlbum(album, path);
    QVERIFY2(inMemory.errors.contains(QString(expected).replace(u'@', path)),
             qPrintable(lines(inMemory.errors)));

    QFile file(path);
    const QByteArray json = writeAlbum(album);
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write(json) == json.size());
    file.close();
    const AlbumCheck onDisk = checkAlbumFile(path);
    QCOMPARE(inMemory.errors, onDisk.errors);
}

void TestAlbumFormat::picturesAreNamedByEntry_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("year");
    QTest::addColumn<QString>("expected");
    QTest::newRow("first photo") << int(PictureKind::Photo) << 0 << 0 << "photo-01";
    QTest::newRow("tenth hero") << int(PictureKind::Hero) << 9 << 0 << "hero-10";
    QTest::newRow("hundredth photo") << int(PictureKind::Photo) << 99 << 0 << "photo-100";
    QTest::newRow("archive") << int(PictureKind::Archive) << 2 << 1 << "archive-2-03";
}

void TestAlbumFormat::picturesAreNamedByEntry() {
    QFETCH(int, kind);
    QFETCH(int, index);
    QFETCH(int, year);
    QFETCH(QString, expected);
    QCOMPARE(pictureBaseName(PictureKind(kind), index, year), expected);
}

// What the build lists as the album's files: every picture once, in album.json's order, however
// many entries share it.
void TestAlbumFormat::picturePathsNameEachFileOnce() {
    QCOMPARE(picturePaths(soundAlbum()),
             (QStringList{"pictures/photo-01.jpg", "pictures/hero-01.jpg", "pictures/photo-02.jpg",
                          "pictures/hero-02.jpg", "pictures/archive-1-01.jpg",
                          "pictures/archive-1-02.jpg"}));

    Album shared = soundAlbum();
    shared.participants[1].hero = shared.participants[0].hero;
    shared.years[0].photos[1].picture = shared.participants[0].photo;
    shared.years.append(SchoolYear{
        QStringLiteral("2. клас"),
        {ArchivePhoto{QStringLiteral("Пролет"), QStringLiteral("снимка 2; [клас].png"), {}}}});
    QCOMPARE(picturePaths(shared),
             (QStringList{"pictures/photo-01.jpg", "pictures/hero-01.jpg", "pictures/photo-02.jpg",
                          "pictures/archive-1-01.jpg", QStringLiteral("снимка 2; [клас].png")}));
}

QTEST_GUILESS_MAIN(TestAlbumFormat)
#include "tst_albumformat.moc"
