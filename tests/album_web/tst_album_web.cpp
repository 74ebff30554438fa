// album_web as a teacher runs it: where it writes and what it refuses, the same bytes for the
// same album, the zip; and the pictures it makes (upright, never enlarged, nothing in them but
// pixels) on the small fixture album's pictures, drawn in every form phones and editors write,
// with a GPS position and a marker text planted in them. What the pages look like in a browser
// is tests/album_web/browser.sh's.

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImageReader>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <TestFiles.h>
#include <ToolRun.h>
#include <WebPictures.h>
#include <albumformat/AlbumJson.h>
#include <algorithm>
#include <memory>
#include <pictures/Pictures.h>
#include <sys/stat.h>
#include <zip.h>

using zorvel::web::Placement;
Q_DECLARE_METATYPE(Placement)

namespace {

constexpr int kToolTimeoutMs = 300'000;
constexpr auto kEpoch = "1700000000"; // 2023-11-14 22:13:20 UTC
// Planted in pictures' Exif, XMP and comment: none of it may reach the web album.
constexpr auto kMarker = "ZORVEL-PRIVATE-MARKER-7731";

using zorvel::testing::ToolRun;

ToolRun run(const QString &program, const QStringList &arguments,
            const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment()) {
    return zorvel::testing::runTool(program, arguments, {}, kToolTimeoutMs, environment);
}

ToolRun
albumWeb(const QStringList &arguments,
         const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment()) {
    return run(QStringLiteral(ZORVEL_ALBUM_WEB), arguments, environment);
}

QProcessEnvironment environmentWith(const QString &name, const QString &value) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(name, value);
    return environment;
}

// What a run said on stderr, for a failure's message.
QByteArray said(const ToolRun &run) {
    return run.err.join(u'\n').toUtf8();
}

using zorvel::testing::readFile;
using zorvel::testing::writeFile;

// Every file under dir (hidden ones too) with its bytes, by path relative to dir.
QMap<QString, QByteArray> tree(const QString &dir) {
    QMap<QString, QByteArray> files;
    QDirIterator it(dir, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        files.insert(QDir(dir).relativeFilePath(path), readFile(path));
    }
    return files;
}

// What a parent folder holds besides the given names: a run's leftovers.
QStringList entriesBeside(const QString &parent, const QStringList &expected) {
    QStringList entries =
        QDir(parent).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    for (const QString &name : expected)
        entries.removeAll(name);
    return entries;
}

struct ZipEntry {
    QString name;
    QByteArray bytes;
};

struct ZipCloser {
    void operator()(zip_t *archive) const { zip_discard(archive); }
};

// The zip's entries in the order it stores them, read back with libzip (which also checks the
// archive's consistency).
QList<ZipEntry> zipEntries(const QString &path) {
    int error = 0;
    std::unique_ptr<zip_t, ZipCloser> archive(
        zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &error));
    QList<ZipEntry> entries;
    if (!archive)
        return entries;
    for (zip_int64_t i = 0; i < zip_get_num_entries(archive.get(), 0); ++i) {
        zip_stat_t stat;
        zip_stat_index(archive.get(), zip_uint64_t(i), 0, &stat);
        ZipEntry entry{QString::fromUtf8(stat.name), QByteArray(qsizetype(stat.size), '\0')};
        zip_file_t *file = zip_fopen_index(archive.get(), zip_uint64_t(i), 0);
        if (!file || zip_fread(file, entry.bytes.data(), stat.size) != zip_int64_t(stat.size))
            entry.bytes = "(unreadable)";
        if (file)
            zip_fclose(file);
        entries.append(entry);
    }
    return entries;
}

// The MS-DOS date and time of every entry, straight from the zip's central directory.
QList<std::pair<quint16, quint16>> zipDosTimes(const QByteArray &zip) {
    constexpr QByteArrayView kCentralHeader("PK\x01\x02", 4);
    constexpr qsizetype kTimeOffset = 12;
    QList<std::pair<quint16, quint16>> times;
    for (qsizetype at = zip.indexOf(kCentralHeader); at >= 0 && at + kTimeOffset + 4 <= zip.size();
         at = zip.indexOf(kCentralHeader, at + 4)) {
        const auto byte = [&zip](qsizetype i) { return quint16(quint8(zip.at(i))); };
        times.append({quint16(byte(at + kTimeOffset) | byte(at + kTimeOffset + 1) << 8),
                      quint16(byte(at + kTimeOffset + 2) | byte(at + kTimeOffset + 3) << 8)});
    }
    return times;
}

// Segments of a JPEG a picture of the class must not carry: Exif and XMP (APP1), IPTC (APP13),
// comments; and anything after its end. Names what it found, or an empty string.
QString metadataIn(const QByteArray &bytes) {
    if (bytes.contains(kMarker))
        return QStringLiteral("the marker text");
    if (bytes.startsWith("\x89PNG")) {
        for (const char *chunk : {"tEXt", "iTXt", "zTXt", "eXIf", "tIME"})
            if (bytes.contains(chunk))
                return QStringLiteral("a PNG %1 chunk").arg(QLatin1StringView(chunk));
        return {};
    }
    qsizetype at = 2;
    while (at + 4 <= bytes.size() && quint8(bytes.at(at)) == 0xFF) {
        const quint8 marker = quint8(bytes.at(at + 1));
        if (marker == 0xE1 || marker == 0xED || marker == 0xFE)
            return QStringLiteral("a JPEG segment FF%1").arg(marker, 2, 16);
        if (marker == 0xDA)
            break; // the scans follow; only metadata segments come before them
        at += 2 + (quint8(bytes.at(at + 2)) << 8 | quint8(bytes.at(at + 3)));
    }
    const qsizetype end = bytes.lastIndexOf(QByteArrayView("\xFF\xD9", 2));
    if (end != bytes.size() - 2)
        return QStringLiteral("data after the end of the image");
    return {};
}

QSize uprightSize(const QString &path) {
    QImageReader reader(path);
    reader.setAutoTransform(true);
    return reader.read().size();
}

} // namespace

class TestAlbumWeb : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();

    void refusedAlbumGetsTheCheckersLinesAndNothingWritten_data();
    void refusedAlbumGetsTheCheckersLinesAndNothingWritten();
    void occupiedOutputGetsOneLineAndIsLeftAlone_data();
    void occupiedOutputGetsOneLineAndIsLeftAlone();
    void usageOnAWrongCommandLine();
    void replacesTheFolderItMadeWhole();
    void failedRunLeavesThePreviousFolderWhole();
    void sameAlbumSameBytesAndTheZipHoldsTheFolder();
    void albumTextsEscaped_data();
    void albumTextsEscaped();

    void picturesAtTheSizeShownAndTwiceThat_data();
    void picturesAtTheSizeShownAndTwiceThat();
    void picturesUprightWithoutMetadata();

private:
    QString path(const QString &name) const { return m_dir.filePath(name); }

    QTemporaryDir m_dir;
    QString m_placeholder = QStringLiteral(ZORVEL_SOURCE_DIR "/album");
    QString m_small;   // the small fixture album, with metadata planted in its pictures
    QString m_hostile; // its texts replaced by markup and quotes
};

void TestAlbumWeb::initTestCase() {
    QVERIFY(m_dir.isValid());
    // The usual one, whatever the test was started with: the tools run inherit it.
    ::umask(022);
    m_small = path(QStringLiteral("small"));
    ToolRun made = run(
        QStringLiteral("bash"),
        {QStringLiteral(ZORVEL_SOURCE_DIR "/tests/fixtures/album-small/make-album.sh"), m_small});
    QVERIFY2(made.exitCode == 0, said(made).constData());
    // A picture the pages show as it is (a JPEG exactly at its size) and ones they make anew.
    for (const char *picture :
         {"hero-baseline.jpg", "camera-3000x4000.jpg", "phone-exif-rotated.jpg"}) {
        made = run(QStringLiteral("exiftool"),
                   {QStringLiteral("-q"), QStringLiteral("-overwrite_original"),
                    QStringLiteral("-GPSLatitude=42.6977"), QStringLiteral("-GPSLatitudeRef=N"),
                    QStringLiteral("-Comment=") + QLatin1StringView(kMarker),
                    QStringLiteral("-Artist=") + QLatin1StringView(kMarker),
                    QStringLiteral("-XMP-dc:Creator=") + QLatin1StringView(kMarker),
                    m_small + QStringLiteral("/pictures/") + QLatin1StringView(picture)});
        QVERIFY2(made.exitCode == 0, said(made).constData());
        QVERIFY(readFile(m_small + QStringLiteral("/pictures/") + QLatin1StringView(picture))
                    .contains(kMarker));
    }
    m_hostile = path(QStringLiteral("hostile"));
    made = run(QStringLiteral("bash"),
               {QStringLiteral(ZORVEL_SOURCE_DIR "/tests/fixtures/album-hostile/make-album.sh"),
                m_hostile});
    QVERIFY2(made.exitCode == 0, said(made).constData());
}

void TestAlbumWeb::refusedAlbumGetsTheCheckersLinesAndNothingWritten_data() {
    QTest::addColumn<QString>("language");
    QTest::newRow("in English") << QStringLiteral("en");
    QTest::newRow("in Bulgarian under a Bulgarian locale") << QStringLiteral("bg");
}

void TestAlbumWeb::refusedAlbumGetsTheCheckersLinesAndNothingWritten() {
    QFETCH(QString, language);
    // A wrong number of answers, a HEIC hero and a missing archive photo.
    const QString broken = QStringLiteral(ZORVEL_SOURCE_DIR "/tests/album_check/fixtures/broken");
    const QString parent = path(QStringLiteral("refused-") + language);
    QVERIFY(QDir().mkpath(parent));
    const QProcessEnvironment environment = environmentWith(QStringLiteral("LANGUAGE"), language);
    const ToolRun web = albumWeb({broken, parent + QStringLiteral("/web")}, environment);
    const ToolRun check = run(QStringLiteral(ZORVEL_ALBUM_CHECK),
                              {broken + QStringLiteral("/album.json")}, environment);
    QCOMPARE(check.exitCode, 1);
    QCOMPARE(web.exitCode, 1);
    QVERIFY(said(check).contains("missing.jpg") && check.err.size() == 3);
    QCOMPARE(web.err, check.err);
    QCOMPARE(entriesBeside(parent, {}), QStringList());
}

void TestAlbumWeb::occupiedOutputGetsOneLineAndIsLeftAlone_data() {
    QTest::addColumn<QString>("setUp"); // what is in the way
    QTest::addColumn<QString>("out");   // OUT_DIR, relative to the case's folder
    QTest::addColumn<bool>("zip");
    // The line: %1 is OUT_DIR as given, %2 the other path the line names.
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("language");

    const QString notOurs = QStringLiteral("%1: not empty, and not an album this tool made; "
                                           "choose a new or empty folder (nothing was written)");
    const QString notMade = QStringLiteral("%1/%2: album_web did not make this, and running it "
                                           "again replaces all of %1; move it out of %1 first "
                                           "(nothing was written)");
    const QString inside = QStringLiteral("%1: inside the album folder %2; choose a folder "
                                          "outside it (nothing was written)");
    QTest::newRow("a file") << "file"
                            << "web" << false
                            << "%1: exists and is not a folder; choose a new folder for the album"
                            << "en";
    QTest::newRow("a folder of someone's files") << "foreign"
                                                 << "web" << false << notOurs << "en";
    QTest::newRow("an earlier web album with a file added") << "earlier+added"
                                                            << "web" << false << notMade << "en";
    QTest::newRow("an earlier web album with a symbolic link added")
        << "earlier+link"
        << "web" << false << notMade << "en";
    QTest::newRow("a symbolic link to a folder")
        << "link"
        << "web" << false
        << "%1: a symbolic link (to %2); give the folder itself, or a new folder (nothing was "
           "written)"
        << "en";
    QTest::newRow("inside the album folder") << "album"
                                             << "album/web" << false << inside << "en";
    QTest::newRow("the album folder itself") << "album"
                                             << "album" << false << inside << "en";
    QTest::newRow("under a file, so it cannot be made")
        << "file"
        << "web/site" << false << "%1: cannot make the folder %2"
        << "en";
    QTest::newRow("a zip that is not the tool's")
        << "foreign zip"
        << "web" << true
        << "%1.zip: not a zip album_web made; move it away or choose another OUT_DIR (nothing "
           "was written)"
        << "en";
    QTest::newRow("a zip that is not the tool's, in Bulgarian")
        << "foreign zip"
        << "web" << true
        << QStringLiteral("%1.zip: това не е zip файл, направен от album_web; преместете го или "
                          "изберете друга ИЗХОДНА_ПАПКА (нищо не е записано)")
        << "bg";
}

void TestAlbumWeb::occupiedOutputGetsOneLineAndIsLeftAlone() {
    QFETCH(QString, setUp);
    QFETCH(QString, out);
    QFETCH(bool, zip);
    QFETCH(QString, expected);
    QFETCH(QString, language);

    const QString dir =
        path(QStringLiteral("occupied/") + QString::fromLatin1(QTest::currentDataTag()));
    QVERIFY(QDir().mkpath(dir));
    const QString web = dir + QStringLiteral("/web");
    const QString named = dir + u'/' + out;
    QString album = m_placeholder;
    QString other; // the line's %2
    if (setUp == u"file") {
        writeFile(web, "the teacher's notes\n");
        other = web;
    } else if (setUp == u"foreign") {
        QVERIFY(QDir().mkpath(web));
        writeFile(web + QStringLiteral("/notes.txt"), "the teacher's notes\n");
    } else if (setUp.startsWith(u"earlier")) {
        QCOMPARE(albumWeb({m_placeholder, web}).exitCode, 0);
        if (setUp.endsWith(u"added")) {
            other = QStringLiteral("pictures/mine.jpg");
            writeFile(web + u'/' + other, "a photo of mine");
        } else {
            other = QStringLiteral("home");
            QVERIFY(QFile::link(QDir::homePath(), web + u'/' + other));
        }
    } else if (setUp == u"link") {
        other = dir + QStringLiteral("/elsewhere");
        QVERIFY(QDir().mkpath(other));
        QVERIFY(QFile::link(other, web));
    } else if (setUp == u"album") {
        album = dir + QStringLiteral("/album");
        other = album;
        QCOMPARE(run(QStringLiteral("cp"), {QStringLiteral("-r"), m_placeholder, album}).exitCode,
                 0);
    } else if (setUp == u"foreign zip") {
        writeFile(web + QStringLiteral(".zip"), "PK not ours");
    }
    const QMap<QString, QByteArray> before = tree(dir);
    const QStringList beforeEntries = entriesBeside(dir, {});

    QStringList arguments{album, named};
    if (zip)
        arguments.prepend(QStringLiteral("--zip"));
    const ToolRun made = albumWeb(arguments, environmentWith(QStringLiteral("LANGUAGE"), language));
    QCOMPARE(made.exitCode, 1);
    QString line = expected.arg(named);
    if (line.contains(u"%2"))
        line = line.arg(other);
    QCOMPARE(made.err, QStringList{line});
    // Nothing changed, nothing left beside it.
    QCOMPARE(entriesBeside(dir, {}), beforeEntries);
    QVERIFY(tree(dir) == before);
}

void TestAlbumWeb::usageOnAWrongCommandLine() {
    for (const QStringList &arguments :
         {QStringList{}, QStringList{m_placeholder},
          QStringList{m_placeholder, path(QStringLiteral("a")), path(QStringLiteral("b"))},
          QStringList{QStringLiteral("--web"), m_placeholder, path(QStringLiteral("a"))}}) {
        const ToolRun web = albumWeb(arguments);
        QCOMPARE(web.exitCode, 2);
        QCOMPARE(web.err,
                 QStringList{QStringLiteral("usage: album_web [--zip] ALBUM_DIR OUT_DIR")});
    }
}

void TestAlbumWeb::replacesTheFolderItMadeWhole() {
    const QString dir = path(QStringLiteral("replaced"));
    const QString album = dir + QStringLiteral("/album");
    QVERIFY(QDir().mkpath(dir));
    QCOMPARE(run(QStringLiteral("cp"), {QStringLiteral("-r"), m_small, album}).exitCode, 0);
    const QString web = dir + QStringLiteral("/web");
    QCOMPARE(albumWeb({album, web}).exitCode, 0);
    QVERIFY(QFile::exists(web + QStringLiteral("/year-2.html")));
    const QStringList firstFiles = tree(web).keys();
    // Readable by a web server once copied to a site as it is, as any folder the user makes.
    struct stat made {};
    QCOMPARE(::stat(QFile::encodeName(web).constData(), &made), 0);
    QCOMPARE(made.st_mode & 0777, mode_t(0755));

    // The second year goes: its page and its photos' files must go with it.
    QByteArray json = readFile(album + QStringLiteral("/album.json"));
    const qsizetype second = json.indexOf("\"caption\": \"2. година\"");
    QVERIFY(second > 0);
    const qsizetype open = json.lastIndexOf(",", json.lastIndexOf("{", second));
    const qsizetype close = json.indexOf("}\n  ]", second);
    QVERIFY(open > 0 && close > second);
    json.remove(open, close + 2 - open);
    writeFile(album + QStringLiteral("/album.json"), json);
    const ToolRun again = albumWeb({album, web});
    QVERIFY2(again.exitCode == 0, said(again).constData());
    QVERIFY(!QFile::exists(web + QStringLiteral("/year-2.html")));
    const QStringList secondFiles = tree(web).keys();
    for (const QString &file : secondFiles)
        QVERIFY2(firstFiles.contains(file), qPrintable(file));
    QVERIFY(secondFiles.size() < firstFiles.size());
    QCOMPARE(entriesBeside(dir, {QStringLiteral("album"), QStringLiteral("web")}), QStringList());
}

void TestAlbumWeb::failedRunLeavesThePreviousFolderWhole() {
    const QString dir = path(QStringLiteral("kept"));
    const QString album = dir + QStringLiteral("/album");
    QVERIFY(QDir().mkpath(dir));
    QCOMPARE(run(QStringLiteral("cp"), {QStringLiteral("-r"), m_placeholder, album}).exitCode, 0);
    const QString web = dir + QStringLiteral("/web");
    QCOMPARE(albumWeb({album, web}).exitCode, 0);
    const QMap<QString, QByteArray> before = tree(web);
    QVERIFY(QFile::remove(album + QStringLiteral("/pictures/photo-07.jpg")));
    const ToolRun broken = albumWeb({album, web});
    QCOMPARE(broken.exitCode, 1);
    QVERIFY2(said(broken).contains("photo-07.jpg"), said(broken).constData());
    QVERIFY(tree(web) == before);
    QCOMPARE(entriesBeside(dir, {QStringLiteral("album"), QStringLiteral("web")}), QStringList());
}

void TestAlbumWeb::sameAlbumSameBytesAndTheZipHoldsTheFolder() {
    QProcessEnvironment environment =
        environmentWith(QStringLiteral("SOURCE_DATE_EPOCH"), QLatin1StringView(kEpoch));
    const QString one = path(QStringLiteral("same/one/class-3a"));
    const QString two = path(QStringLiteral("same/two/class-3a"));
    QVERIFY(QDir().mkpath(QFileInfo(one).path()) && QDir().mkpath(QFileInfo(two).path()));
    ToolRun made = albumWeb({QStringLiteral("--zip"), m_small, one}, environment);
    QVERIFY2(made.exitCode == 0, said(made).constData());
    // Another time zone, and a run much later: the same bytes.
    environment.insert(QStringLiteral("TZ"), QStringLiteral("Pacific/Kiritimati"));
    QTest::qSleep(2100);
    made = albumWeb({QStringLiteral("--zip"), m_small, two}, environment);
    QVERIFY2(made.exitCode == 0, said(made).constData());
    const QByteArray zip = readFile(one + QStringLiteral(".zip"));
    QVERIFY(!zip.isEmpty());
    QCOMPARE(zip, readFile(two + QStringLiteral(".zip")));
    const QMap<QString, QByteArray> files = tree(one);
    QVERIFY(files == tree(two));

    // The zip holds the folder under its name, file by file, in the order of their names,
    // each dated SOURCE_DATE_EPOCH (2023-11-14 22:13:20 UTC, in MS-DOS fields).
    QMap<QString, QByteArray> expected = files;
    expected.remove(QStringLiteral(".album_web"));
    const QList<ZipEntry> entries = zipEntries(one + QStringLiteral(".zip"));
    QCOMPARE(entries.size(), expected.size());
    auto wanted = expected.cbegin();
    for (const ZipEntry &entry : entries) {
        QCOMPARE(entry.name, QStringLiteral("class-3a/") + wanted.key());
        QVERIFY2(entry.bytes == wanted.value(), qPrintable(entry.name));
        ++wanted;
    }
    constexpr quint16 kDosDate = ((2023 - 1980) << 9) | (11 << 5) | 14;
    constexpr quint16 kDosTime = (22 << 11) | (13 << 5) | (20 / 2);
    const QList<std::pair<quint16, quint16>> times = zipDosTimes(zip);
    QCOMPARE(times.size(), entries.size());
    for (const auto &[time, date] : times) {
        QCOMPARE(time, kDosTime);
        QCOMPARE(date, kDosDate);
    }
}

void TestAlbumWeb::albumTextsEscaped_data() {
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("written"); // as album.json holds it
    QTest::addColumn<QString>("escaped"); // as the page must carry it

    QTest::newRow("a script's end tag in an answer")
        << "classmate-01.html"
        << "</script><script>alert('x')</script>"
        << "&lt;/script&gt;&lt;script&gt;alert(&#39;x&#39;)&lt;/script&gt;";
    QTest::newRow("markup, an ampersand and quotes in a name, on the class page")
        << "index.html"
        << "<b>Анна</b> & \"Ани\" 'П'"
        << "&lt;b&gt;Анна&lt;/b&gt; &amp; &quot;Ани&quot; &#39;П&#39;";
    QTest::newRow("a name that closes the title") << "classmate-02.html"
                                                  << "Борис </title><title>"
                                                  << "Борис &lt;/title&gt;&lt;title&gt;";
    QTest::newRow("a description that would end the alt attribute")
        << "classmate-01.html"
        << "Снимка\" onerror=\"alert(1)\" data-x=\"<>&"
        << "Снимка&quot; onerror=&quot;alert(1)&quot; data-x=&quot;&lt;&gt;&amp;";
    QTest::newRow("a single quote in a description") << "classmate-02.html"
                                                     << "Герой ' onload='alert(1)"
                                                     << "Герой &#39; onload=&#39;alert(1)";
    QTest::newRow("an entity already written, in the introduction") << "index.html"
                                                                    << "& &amp; и"
                                                                    << "&amp; &amp;amp; и";
    QTest::newRow("a comment's start in the introduction") << "index.html"
                                                           << "<!-- не коментар -->"
                                                           << "&lt;!-- не коментар --&gt;";
    QTest::newRow("markup in a year's caption, on its page")
        << "year-1.html"
        << "1. <година> & 'клас'"
        << "1. &lt;година&gt; &amp; &#39;клас&#39;";
    QTest::newRow("tags that close the figure, in a description")
        << "year-1.html"
        << "</figcaption></figure><h1>две</h1>"
        << "&lt;/figcaption&gt;&lt;/figure&gt;&lt;h1&gt;две&lt;/h1&gt;";
}

void TestAlbumWeb::albumTextsEscaped() {
    QFETCH(QString, page);
    QFETCH(QString, written);
    QFETCH(QString, escaped);
    const QString web = path(QStringLiteral("hostile-web"));
    if (!QFile::exists(web)) {
        const ToolRun made = albumWeb({m_hostile, web});
        QVERIFY2(made.exitCode == 0, said(made).constData());
    }
    const QString html = QString::fromUtf8(readFile(web + u'/' + page));
    QVERIFY(!html.isEmpty());
    QVERIFY2(html.contains(escaped), qPrintable(escaped));
    QVERIFY2(!html.contains(written), qPrintable(written));
    // The page's own markup is all there is: one h1, and never a script.
    QCOMPARE(html.count(QStringLiteral("<h1")), 1);
    QVERIFY(!html.contains(QStringLiteral("<script")));
}

void TestAlbumWeb::picturesAtTheSizeShownAndTwiceThat_data() {
    QTest::addColumn<QString>("picture");
    QTest::addColumn<Placement>("placement");
    QTest::addColumn<QSize>("shown"); // the first file, the size the page shows
    QTest::addColumn<QSize>("dense"); // the second, for dense screens; none when invalid
    QTest::addColumn<bool>("asItIs"); // the source's own JPEG data, only its metadata left out

    const Placement card = zorvel::web::kCard;
    const Placement portrait = zorvel::web::kPortrait;
    const Placement archive = zorvel::web::kArchive;
    QTest::newRow("a 12-megapixel camera photo, on a classmate's page")
        << "camera-3000x4000.jpg" << portrait << QSize(300, 400) << QSize(600, 800) << false;
    QTest::newRow("the same photo cut for the class page's card")
        << "camera-3000x4000.jpg" << card << QSize(160, 205) << QSize(320, 410) << false;
    QTest::newRow("a phone photo stored sideways, turned upright")
        << "phone-exif-rotated.jpg" << portrait << QSize(300, 400) << QSize(600, 800) << false;
    QTest::newRow("a panorama as a year's photo, wider than the page is never made wider")
        << "panorama.tiff" << archive << QSize(960, 480) << QSize(1000, 500) << false;
    QTest::newRow("a small JPEG exactly as shown, carried as it is, never enlarged")
        << "hero-baseline.jpg" << portrait << QSize(100, 120) << QSize() << true;
    QTest::newRow("a small JPEG on the card, cut, never enlarged")
        << "hero-baseline.jpg" << card << QSize(94, 120) << QSize() << false;
    QTest::newRow("a drawing with transparency, kept without loss")
        << "hero-transparent.png" << portrait << QSize(220, 320) << QSize() << false;
}

void TestAlbumWeb::picturesAtTheSizeShownAndTwiceThat() {
    QFETCH(QString, picture);
    QFETCH(Placement, placement);
    QFETCH(QSize, shown);
    QFETCH(QSize, dense);
    QFETCH(bool, asItIs);
    const QString file = m_small + QStringLiteral("/pictures/") + picture;
    const zorvel::web::WebPicture made =
        zorvel::web::webPicture(zorvel::pictures::readPicture(file), placement);
    QVERIFY2(made.ok(), qPrintable(made.problem));
    QCOMPARE(made.files.size(), dense.isValid() ? 2 : 1);
    QCOMPARE(made.shown(), shown);
    QCOMPARE(made.files.first().passedThrough, asItIs);
    if (dense.isValid())
        QCOMPARE(made.files.at(1).size, dense);
    const QSize source = uprightSize(file);
    for (const zorvel::web::PictureFile &made : made.files) {
        const QImage image = QImage::fromData(made.bytes);
        QCOMPARE(image.size(), made.size);
        QVERIFY(made.size.width() <= source.width() && made.size.height() <= source.height());
        QCOMPARE(made.suffix, picture.endsWith(u".png") ? u".png" : u".jpg");
    }
}

void TestAlbumWeb::picturesUprightWithoutMetadata() {
    const QString web = path(QStringLiteral("small-web"));
    const ToolRun made = albumWeb({m_small, web});
    QVERIFY2(made.exitCode == 0, said(made).constData());

    // Which album picture each file was made from, by the name it was given.
    zorvel::albumformat::Album album;
    QString error;
    QVERIFY(zorvel::albumformat::parseAlbum(readFile(m_small + QStringLiteral("/album.json")),
                                            &album, &error));
    QHash<QString, QString> sources;
    using zorvel::albumformat::PictureKind;
    for (qsizetype k = 0; k < album.participants.size(); ++k) {
        sources.insert(zorvel::albumformat::pictureBaseName(PictureKind::Photo, k),
                       album.participants.at(k).photo);
        sources.insert(zorvel::albumformat::pictureBaseName(PictureKind::Hero, k),
                       album.participants.at(k).hero);
    }
    for (qsizetype y = 0; y < album.years.size(); ++y)
        for (qsizetype n = 0; n < album.years.at(y).photos.size(); ++n)
            sources.insert(zorvel::albumformat::pictureBaseName(PictureKind::Archive, n, y),
                           album.years.at(y).photos.at(n).picture);

    QStringList made_;
    for (const QString &name : QDir(web + QStringLiteral("/pictures")).entryList(QDir::Files)) {
        const QString file = web + QStringLiteral("/pictures/") + name;
        made_ << file;
        const QByteArray bytes = readFile(file);
        const QString found = metadataIn(bytes);
        QVERIFY2(found.isEmpty(), qPrintable(name + QStringLiteral(": ") + found));

        // Upright: the source as Qt's reader turns it by its Exif orientation, against the
        // file made from it, at the fixtures' red top band and blue or green body.
        QString base = QFileInfo(name).completeBaseName();
        base.remove(QStringLiteral("-2x"));
        base = base.section(u'-', 0, -2);
        QVERIFY2(sources.contains(base), qPrintable(name));
        QImageReader reader(m_small + u'/' + sources.value(base));
        reader.setAutoTransform(true);
        const QImage source = reader.read().convertToFormat(QImage::Format_RGB32);
        const QImage image = QImage::fromData(bytes).convertToFormat(QImage::Format_RGB32);
        QVERIFY2(!image.isNull() && !source.isNull(), qPrintable(name));
        for (const double y : {0.125, 0.875}) {
            const QColor want = source.pixelColor(source.width() / 2, int(source.height() * y));
            const QColor got = image.pixelColor(image.width() / 2, int(image.height() * y));
            const int difference =
                std::max({std::abs(want.red() - got.red()), std::abs(want.green() - got.green()),
                          std::abs(want.blue() - got.blue())});
            QVERIFY2(difference < 48, qPrintable(QStringLiteral("%1 at %2 of its height: %3, the "
                                                                "source has %4")
                                                     .arg(name)
                                                     .arg(y)
                                                     .arg(got.name(), want.name())));
        }
    }
    QVERIFY(made_.size() >= 10);
    // exiftool, on every file at once, finds nothing of what was planted.
    const ToolRun tags = run(QStringLiteral("exiftool"),
                             QStringList{QStringLiteral("-s"), QStringLiteral("-GPS:all"),
                                         QStringLiteral("-Comment"), QStringLiteral("-Artist"),
                                         QStringLiteral("-XMP:all"), QStringLiteral("-IPTC:all")} +
                                 made_);
    const QByteArray found = tags.out.join(u'\n').toUtf8();
    QVERIFY2(tags.exitCode == 0 && !found.contains("GPS") && !found.contains(kMarker),
             found.constData());
}

QTEST_GUILESS_MAIN(TestAlbumWeb)
#include "tst_album_web.moc"
