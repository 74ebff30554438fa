// album_pdf run as a teacher runs it, on the placeholder album, the small fixture album (pictures
// in every form phones and editors write), an album made by album_import, a copy of the small
// album with a GPS position, a marker text and emoji planted in it, one with thirty different
// emoji on every classmate's page, and one whose classmate answers twenty questions at length.
// Each PDF is read back with the tools a person would use: pdftotext, pdffonts, pdfimages,
// pdfinfo, mutool and qpdf.

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <albumformat/AlbumJson.h>
#include <algorithm>

using zorvel::albumformat::Album;

namespace {

constexpr int kToolTimeoutMs = 300'000;
constexpr auto kEpoch = "1700000000";
constexpr double kPrintDpi = 300;
constexpr double kPointsPerMm = 72.0 / 25.4;
constexpr double kMinMarginMm = 15;
// Planted in a picture's Exif and comment: neither may reach the PDF or the build's pictures.
constexpr auto kMarker = "ZORVEL-PRIVATE-MARKER-7731";
constexpr auto kLatitude = "42.6977";
constexpr auto kEmojiAnswer = "Математика 🎉 и 😀";
constexpr auto kEmojiCaption = "Георги 🌻 Стоянов";
constexpr int kLongAnswerLines = 120;
// Thirty different emoji as children write them: a skin tone, flags, sequences joined by ZWJ,
// and characters asking for emoji presentation (U+FE0F).
const QStringList kThirtyEmoji =
    (QStringLiteral("😀 🦄 ⚽️ ❤️ 🇧🇬 ") +
     QStringLiteral("👍🏽 👨‍👩‍👧 🎉 ") + QStringLiteral("😂 🐱 🎨 🌈 🍕 🚀 ") +
     QStringLiteral("📚 🎸 🏀 🌻 🐶 🍦 ") + QStringLiteral("✈️ 🎮 🦋 🍎 ⭐ 🎂 ") +
     QStringLiteral("🐢 👩🏻‍🚀 🏳️‍🌈 🤖"))
        .split(u' ');
constexpr auto kEmojiSentence =
    "Обичам футбол ⚽️, еднорози 🦄 и България 🇧🇬!";
constexpr auto kEmojiRun = "😀🦄⚽️❤️🇧🇬👍🏽";
// The classmate who answers at length: twenty questions, this many words each.
constexpr int kLongQuestions = 20;
constexpr int kWordsPerAnswer = 300;
constexpr qsizetype kLengthyClassmates = 12;
constexpr qsizetype kUnbrokenLength = 10'000;
const QString kContinued = QStringLiteral(" (продължение)");

struct Run {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

Run run(const QString &program, const QStringList &arguments,
        const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment()) {
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    Run result;
    if (!process.waitForFinished(kToolTimeoutMs) || process.exitStatus() != QProcess::NormalExit) {
        result.err = "did not finish: " + program.toUtf8();
        return result;
    }
    result.exitCode = process.exitCode();
    result.out = process.readAllStandardOutput();
    result.err = process.readAllStandardError();
    return result;
}

QProcessEnvironment withEpoch() {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("SOURCE_DATE_EPOCH"), QString::fromLatin1(kEpoch));
    return environment;
}

QByteArray contents(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Without line breaks and spaces, so a paragraph Pango wrapped still matches the album's text:
// a line may end at a space, which pdftotext gives back as a line break, or after a "/" or a
// dash, where there was none. Every other character must read back in its place.
QString normalised(const QString &text) {
    static const QRegularExpression whitespace(QStringLiteral("\\s+"));
    return QString(text).remove(whitespace);
}

// The text of the pages without what each page adds: its number at the foot and, on a page that
// goes on with the one before, the running head; so a paragraph that goes on over pages reads
// back whole.
QString withoutPageFurniture(const QString &text) {
    const QStringList pages = text.split(u'\f');
    QStringList kept;
    for (qsizetype page = 0; page < pages.size(); ++page) {
        QStringList lines = pages.at(page).split(u'\n');
        const auto last = std::find_if(lines.rbegin(), lines.rend(),
                                       [](const QString &line) { return !line.isEmpty(); });
        if (last != lines.rend() && *last == QString::number(page + 1))
            lines.erase(std::next(last).base());
        const auto first = std::find_if(lines.begin(), lines.end(),
                                        [](const QString &line) { return !line.isEmpty(); });
        if (first != lines.end() && first->endsWith(kContinued))
            lines.erase(first);
        kept << lines.join(u'\n');
    }
    return kept.join(u'\f');
}

QJsonObject readJson(const QString &folder) {
    return QJsonDocument::fromJson(contents(folder + QStringLiteral("/album.json"))).object();
}

bool writeJson(const QString &folder, const QJsonObject &json) {
    QFile file(folder + QStringLiteral("/album.json"));
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(QJsonDocument(json).toJson()) > 0;
}

// Words that read like Bulgarian, of one to four syllables, the same on every run; never a '?',
// which only questions end with.
QString words(int count, quint32 *seed) {
    static const QStringList syllables{
        QStringLiteral("ма"), QStringLiteral("ра"),  QStringLiteral("ко"),  QStringLiteral("ли"),
        QStringLiteral("не"), QStringLiteral("ще"),  QStringLiteral("бъ"),  QStringLiteral("ду"),
        QStringLiteral("га"), QStringLiteral("сто"), QStringLiteral("пла"), QStringLiteral("зе")};
    const auto next = [seed] {
        *seed = *seed * 1664525u + 1013904223u;
        return *seed >> 16;
    };
    QStringList text;
    for (int w = 0; w < count; ++w) {
        QString word;
        for (quint32 k = 0, length = 1 + next() % 4; k < length; ++k)
            word += syllables.at(next() % syllables.size());
        text << word;
    }
    return text.join(u' ');
}

Album readAlbum(const QString &folder) {
    Album album;
    QString error;
    if (!zorvel::albumformat::parseAlbum(contents(folder + QStringLiteral("/album.json")), &album,
                                         &error))
        qWarning("%s: %s", qPrintable(folder), qPrintable(error));
    return album;
}

struct OutlineEntry {
    QString title;
    int page;
};

} // namespace

class TestAlbumPdf : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();

    void everyTextReadsBack_data() { albums(); }
    void everyTextReadsBack();
    void fontsEmbedded_data() { albums(); }
    void fontsEmbedded();
    void outlineAndPagesPerClassmateAndYear_data() { albums(); }
    void outlineAndPagesPerClassmateAndYear();
    void contentsLinksEveryEntry_data() { albums(); }
    void contentsLinksEveryEntry();
    void picturesAtPrintResolution_data() { albums(); }
    void picturesAtPrintResolution();
    void textInsideMargins_data() { albums(); }
    void textInsideMargins();
    void sameAlbumSameBytes_data() { albums(); }
    void sameAlbumSameBytes();
    void wellFormedTaggedAndInBulgarian_data() { albums(); }
    void wellFormedTaggedAndInBulgarian();

    void readersSayNothing_data() { albums(); }
    void readersSayNothing();
    void emojiPrintedSharpAndEachOnce();
    void emojiReadBackInPlace();
    void longAnswersGoOnOverPages();

    void placeholderAlbumPassesPicturesThroughAndStaysSmall();
    void letterPaper();
    void refusedAlbumGetsTheBuildsMessagesAndNoFile();
    void unwritableOutputSaysOneLine();
    void noPlantedMetadataReachesThePdfOrTheBuild();

private:
    void albums();
    QString pdfOf(const QString &name) const {
        return m_dir.filePath(name + QStringLiteral(".pdf"));
    }
    QString albumDir(const QString &name) const { return m_albums.value(name); }
    QString pdfText(const QString &pdf, int page = 0, bool layout = false) const;
    QList<OutlineEntry> outline(const QString &pdf) const;
    int pageCount(const QString &pdf) const;

    QTemporaryDir m_dir;
    QMap<QString, QString> m_albums;      // name -> album folder
    QMap<QString, QByteArray> m_madeSaid; // name -> what album_pdf printed making its PDF
};

void TestAlbumPdf::initTestCase() {
    QVERIFY(m_dir.isValid());
    m_albums.insert(QStringLiteral("placeholder"), QStringLiteral(ZORVEL_SOURCE_DIR "/album"));

    const QString small = m_dir.filePath(QStringLiteral("small"));
    Run made =
        run(QStringLiteral("bash"),
            {QStringLiteral(ZORVEL_SOURCE_DIR "/tests/fixtures/album-small/make-album.sh"), small});
    QVERIFY2(made.exitCode == 0, made.err.constData());
    m_albums.insert(QStringLiteral("small fixture"), small);

    const QString source = m_dir.filePath(QStringLiteral("import-source"));
    const QString imported = m_dir.filePath(QStringLiteral("imported"));
    made = run(QStringLiteral("bash"),
               {QStringLiteral(ZORVEL_SOURCE_DIR "/tests/fixtures/album-import/make-source.sh"),
                source, small + QStringLiteral("/pictures")});
    QVERIFY2(made.exitCode == 0, made.err.constData());
    made = run(QStringLiteral(ZORVEL_ALBUM_IMPORT), {source, imported});
    QVERIFY2(made.exitCode == 0, made.err.constData());
    m_albums.insert(QStringLiteral("imported"), imported);

    // The small album again, with a GPS position and a marker text in the Exif and comment of a
    // picture the build carries as it is (a baseline JFIF hero at its panel's size) and of one it
    // converts (the 12-megapixel camera photo), and emoji in an answer.
    const QString planted = m_dir.filePath(QStringLiteral("planted"));
    made = run(QStringLiteral("cp"), {QStringLiteral("-r"), small, planted});
    QVERIFY2(made.exitCode == 0, made.err.constData());
    for (const char *picture : {"hero-baseline.jpg", "camera-3000x4000.jpg"}) {
        made = run(QStringLiteral("exiftool"),
                   {QStringLiteral("-q"), QStringLiteral("-overwrite_original"),
                    QStringLiteral("-GPSLatitude=") + QLatin1StringView(kLatitude),
                    QStringLiteral("-GPSLatitudeRef=N"), QStringLiteral("-GPSLongitude=23.3219"),
                    QStringLiteral("-GPSLongitudeRef=E"),
                    QStringLiteral("-Comment=") + QLatin1StringView(kMarker),
                    QStringLiteral("-Artist=") + QLatin1StringView(kMarker),
                    planted + QStringLiteral("/pictures/") + QLatin1StringView(picture)});
        QVERIFY2(made.exitCode == 0, made.err.constData());
    }
    QJsonObject json = QJsonDocument::fromJson(contents(planted + "/album.json")).object();
    QJsonArray participants = json.value(u"participants").toArray();
    QJsonObject first = participants.at(0).toObject();
    QJsonArray answers = first.value(u"answers").toArray();
    answers.replace(0, QString::fromUtf8(kEmojiAnswer));
    first.insert(QStringLiteral("answers"), answers);
    participants.replace(0, first);
    // An answer far longer than a page, which must go on over the next pages, every line kept.
    QStringList longAnswer;
    for (int line = 1; line <= kLongAnswerLines; ++line)
        longAnswer << QStringLiteral("Ред %1 от много дълъг отговор.").arg(line);
    QJsonObject second = participants.at(1).toObject();
    QJsonArray secondAnswers = second.value(u"answers").toArray();
    secondAnswers.replace(1, longAnswer.join(u'\n'));
    second.insert(QStringLiteral("answers"), secondAnswers);
    participants.replace(1, second);
    json.insert(QStringLiteral("participants"), participants);
    QFile jsonFile(planted + "/album.json");
    QVERIFY(jsonFile.open(QIODevice::WriteOnly | QIODevice::Truncate));
    jsonFile.write(QJsonDocument(json).toJson());
    jsonFile.close();
    m_albums.insert(QStringLiteral("planted"), planted);
    // A name with an emoji: in its heading, the contents and the outline.
    json = readJson(planted);
    participants = json.value(u"participants").toArray();
    QJsonObject fourth = participants.at(3).toObject();
    fourth.insert(QStringLiteral("caption"), QString::fromUtf8(kEmojiCaption));
    participants.replace(3, fourth);
    json.insert(QStringLiteral("participants"), participants);
    QVERIFY(writeJson(planted, json));

    // The small album with every picture an opaque JPEG, so each picture with transparency in
    // its PDF is an emoji; thirty different emoji on every classmate's page, each again on the
    // same page, and a long answer that takes emoji over several pages.
    const QString emoji = m_dir.filePath(QStringLiteral("emoji"));
    QVERIFY(run(QStringLiteral("cp"), {QStringLiteral("-r"), small, emoji}).exitCode == 0);
    json = readJson(emoji);
    participants = json.value(u"participants").toArray();
    for (qsizetype k = 0; k < participants.size(); ++k) {
        QJsonObject p = participants.at(k).toObject();
        p.insert(QStringLiteral("photo"), QStringLiteral("pictures/progressive.jpg"));
        p.insert(QStringLiteral("hero"), QStringLiteral("pictures/hero-baseline.jpg"));
        QStringList manyLines;
        for (int line = 1; line <= (k == 1 ? kLongAnswerLines : 1); ++line)
            manyLines << QStringLiteral("Ред %1: %2").arg(line).arg(kThirtyEmoji.at(line % 30));
        p.insert(QStringLiteral("answers"),
                 QJsonArray{QString::fromUtf8(kEmojiSentence), QString::fromUtf8(kEmojiRun),
                            kThirtyEmoji.join(u' ') + QStringLiteral(" 😀😀 ") +
                                kThirtyEmoji.join(QString()) + u'\n' + manyLines.join(u'\n')});
        participants.replace(k, p);
    }
    json.insert(QStringLiteral("participants"), participants);
    QJsonArray years = json.value(u"years").toArray();
    for (qsizetype y = 0; y < years.size(); ++y) {
        QJsonObject year = years.at(y).toObject();
        QJsonArray photos = year.value(u"photos").toArray();
        for (qsizetype n = 0; n < photos.size(); ++n) {
            QJsonObject photo = photos.at(n).toObject();
            photo.insert(QStringLiteral("picture"),
                         QStringLiteral("pictures/camera-3000x4000.jpg"));
            photos.replace(n, photo);
        }
        year.insert(QStringLiteral("photos"), photos);
        years.replace(y, year);
    }
    json.insert(QStringLiteral("years"), years);
    QVERIFY(writeJson(emoji, json));
    const QStringList used{QStringLiteral("progressive.jpg"), QStringLiteral("hero-baseline.jpg"),
                           QStringLiteral("camera-3000x4000.jpg")};
    for (const QString &picture : QDir(emoji + QStringLiteral("/pictures")).entryList(QDir::Files))
        if (!used.contains(picture))
            QVERIFY(QFile::remove(emoji + QStringLiteral("/pictures/") + picture));
    m_albums.insert(QStringLiteral("emoji"), emoji);

    // Twenty questions of three lines each, and twelve classmates: the first answers each in
    // three hundred words (a few more each time), the others in ten to sixty-four, so page breaks
    // fall at every place in and around a question; the third answers the first with ten
    // thousand characters and no place to break.
    const QString lengthy = m_dir.filePath(QStringLiteral("long-answers"));
    QVERIFY(run(QStringLiteral("cp"), {QStringLiteral("-r"), small, lengthy}).exitCode == 0);
    json = readJson(lengthy);
    QJsonArray questions;
    for (int i = 1; i <= kLongQuestions; ++i)
        questions << QStringLiteral("%1. Ако можеше да промениш едно нещо в училище, едно в "
                                    "града и едно в света, кои щяха да са, защо точно те, кой "
                                    "щеше да ти помогне, колко време щеше да ви отнеме и как "
                                    "щеше да разбереш, че е станало така, както го искаш?")
                         .arg(i);
    json.insert(QStringLiteral("questions"), questions);
    const QJsonArray four = json.value(u"participants").toArray();
    participants = QJsonArray();
    quint32 seed = 2024;
    for (qsizetype k = 0; k < kLengthyClassmates; ++k) {
        QJsonObject p = four.at(k % four.size()).toObject();
        if (k >= four.size())
            p.insert(QStringLiteral("caption"), QStringLiteral("Съученик %1").arg(k + 1));
        QJsonArray answers;
        for (int i = 0; i < kLongQuestions; ++i)
            answers << words(k == 0 ? kWordsPerAnswer + 2 * i : 10 + 9 * ((i * (k + 1)) % 7),
                             &seed);
        if (k == 2) {
            QString unbroken;
            for (qsizetype c = 0; c < kUnbrokenLength; ++c)
                unbroken += QChar(char16_t(u'А' + c % 32));
            answers.replace(0, unbroken);
        }
        p.insert(QStringLiteral("answers"), answers);
        participants.append(p);
    }
    json.insert(QStringLiteral("participants"), participants);
    QVERIFY(writeJson(lengthy, json));
    m_albums.insert(QStringLiteral("long answers"), lengthy);

    for (auto album = m_albums.cbegin(); album != m_albums.cend(); ++album) {
        const Run made =
            run(QStringLiteral(ZORVEL_ALBUM_PDF), {album.value(), pdfOf(album.key())}, withEpoch());
        QVERIFY2(made.exitCode == 0,
                 qPrintable(album.key() + QStringLiteral(": ") + QString::fromUtf8(made.err)));
        QVERIFY(QFile::exists(pdfOf(album.key())));
        m_madeSaid.insert(album.key(), made.err);
    }
}

void TestAlbumPdf::albums() {
    QTest::addColumn<QString>("name");
    for (const QString &name : m_albums.keys())
        QTest::newRow(qPrintable(name)) << name;
}

QString TestAlbumPdf::pdfText(const QString &pdf, int page, bool layout) const {
    QStringList arguments{QStringLiteral("-enc"), QStringLiteral("UTF-8")};
    if (layout)
        arguments << QStringLiteral("-layout");
    if (page > 0)
        arguments << QStringLiteral("-f") << QString::number(page) << QStringLiteral("-l")
                  << QString::number(page);
    const Run text = run(QStringLiteral("pdftotext"), arguments << pdf << QStringLiteral("-"));
    return text.exitCode == 0 ? QString::fromUtf8(text.out) : QString();
}

QList<OutlineEntry> TestAlbumPdf::outline(const QString &pdf) const {
    const Run shown =
        run(QStringLiteral("mutool"), {QStringLiteral("show"), pdf, QStringLiteral("outline")});
    static const QRegularExpression entry(QStringLiteral("\"(.*)\"\\t#page=(\\d+)"));
    QList<OutlineEntry> entries;
    for (const QString &line : QString::fromUtf8(shown.out).split(u'\n')) {
        const QRegularExpressionMatch match = entry.match(line);
        if (match.hasMatch())
            entries.append({match.captured(1), match.captured(2).toInt()});
    }
    return entries;
}

int TestAlbumPdf::pageCount(const QString &pdf) const {
    const Run info = run(QStringLiteral("pdfinfo"), {pdf});
    static const QRegularExpression pages(QStringLiteral("^Pages:\\s+(\\d+)$"),
                                          QRegularExpression::MultilineOption);
    return pages.match(QString::fromUtf8(info.out)).captured(1).toInt();
}

void TestAlbumPdf::everyTextReadsBack() {
    QFETCH(QString, name);
    const Album album = readAlbum(albumDir(name));
    const QString text = normalised(withoutPageFurniture(pdfText(pdfOf(name))));
    QVERIFY(!text.isEmpty());

    QStringList expected{QStringLiteral("ИТ - данни за зорвел"), album.webAddress};
    expected << album.introduction.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts)
             << album.questions;
    // Answers line by line: a long one goes on over pages, with a page number and the running
    // head between its lines.
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\n|\r"));
    for (const auto &p : album.participants) {
        expected << p.caption;
        // A colour the class gave as a word is named by it under the swatch.
        if (!p.colourName.isEmpty())
            expected << p.colourName;
        for (const QString &answer : p.answers)
            expected << answer.split(lineBreak);
    }
    for (const auto &year : album.years) {
        expected << year.caption;
        for (const auto &photo : year.photos)
            expected << photo.caption << photo.description;
    }
    for (const QString &item : std::as_const(expected)) {
        const QString wanted = normalised(item);
        if (!wanted.isEmpty())
            QVERIFY2(text.contains(wanted), qPrintable(QStringLiteral("missing: ") + wanted));
    }

    // An answer over several lines keeps them: each short line reads back as a line of its own.
    const QString lines = pdfText(pdfOf(name));
    for (const auto &p : album.participants)
        for (const QString &answer : p.answers)
            for (const QString &line : answer.split(lineBreak))
                if (answer.contains(lineBreak) && line.size() < 40)
                    QVERIFY2(lines.contains(u'\n' + line + u'\n'),
                             qPrintable(QStringLiteral("not a line of its own: ") + line));
}

void TestAlbumPdf::fontsEmbedded() {
    QFETCH(QString, name);
    const Run fonts = run(QStringLiteral("pdffonts"), {pdfOf(name)});
    QCOMPARE(fonts.exitCode, 0);
    const QStringList lines = QString::fromUtf8(fonts.out).split(u'\n', Qt::SkipEmptyParts);
    QVERIFY(lines.size() > 2); // a header, a rule, and at least one font
    for (const QString &line : lines.mid(2)) {
        // name type encoding emb sub uni object-number generation; the type may hold spaces.
        const QStringList columns = line.split(u' ', Qt::SkipEmptyParts);
        QVERIFY2(columns.size() >= 7, qPrintable(line));
        QVERIFY2(columns.at(columns.size() - 5) == u"yes",
                 qPrintable(QStringLiteral("not embedded: ") + line));
        QVERIFY2(columns.at(columns.size() - 4) == u"yes",
                 qPrintable(QStringLiteral("not subset: ") + line));
    }
}

void TestAlbumPdf::outlineAndPagesPerClassmateAndYear() {
    QFETCH(QString, name);
    const Album album = readAlbum(albumDir(name));
    const QList<OutlineEntry> entries = outline(pdfOf(name));

    // A group for the classmates, one entry each, a group for the archive, one entry per year.
    QStringList expected{QStringLiteral("Съученици")};
    for (const auto &p : album.participants)
        expected << p.caption;
    expected << QStringLiteral("Архив");
    for (const auto &year : album.years)
        expected << year.caption;
    QStringList titles;
    for (const OutlineEntry &entry : entries)
        titles << entry.title;
    QCOMPARE(titles, expected);

    // Each entry opens the page that starts with its heading, and every classmate and every photo
    // has a page of its own.
    int lastPage = 0;
    qsizetype photos = 0;
    for (const OutlineEntry &entry : entries) {
        if (entry.title == u"Съученици" || entry.title == u"Архив")
            continue;
        QVERIFY2(entry.page > lastPage, qPrintable(entry.title));
        lastPage = entry.page;
        QVERIFY2(normalised(pdfText(pdfOf(name), entry.page)).startsWith(normalised(entry.title)),
                 qPrintable(entry.title));
    }
    for (const auto &year : album.years)
        photos += year.photos.size();
    QVERIFY(pageCount(pdfOf(name)) >= 2 + album.participants.size() + photos);
    if (name == u"planted") {
        // The long answer took the second classmate over more than two pages.
        QVERIFY(entries.at(3).page - entries.at(2).page > 2);
    }
}

void TestAlbumPdf::contentsLinksEveryEntry() {
    QFETCH(QString, name);
    const Album album = readAlbum(albumDir(name));
    const QList<OutlineEntry> entries = outline(pdfOf(name));
    const QString contents = pdfText(pdfOf(name), 2, true);
    QVERIFY(contents.contains(QStringLiteral("Съдържание")));
    // In reading layout each entry's line ends with the page its outline entry opens.
    for (const OutlineEntry &entry : entries) {
        if (entry.title == u"Съученици" || entry.title == u"Архив")
            continue;
        const QRegularExpression line(QRegularExpression::escape(entry.title) +
                                          QStringLiteral("\\s+%1\\s*$").arg(entry.page),
                                      QRegularExpression::MultilineOption);
        QVERIFY2(line.match(contents).hasMatch(), qPrintable(entry.title));
    }

    // One link per entry on the contents page, each to a named destination.
    const Run pages = run(QStringLiteral("mutool"),
                          {QStringLiteral("show"), pdfOf(name), QStringLiteral("pages")});
    const QRegularExpression second(QStringLiteral("^page 2 = (\\d+) 0 R"),
                                    QRegularExpression::MultilineOption);
    const QString object = second.match(QString::fromUtf8(pages.out)).captured(1);
    QVERIFY(!object.isEmpty());
    const Run annotations = run(QStringLiteral("mutool"), {QStringLiteral("show"), pdfOf(name),
                                                           object + QStringLiteral("/Annots")});
    static const QRegularExpression reference(QStringLiteral("\\d+ 0 R"));
    const QString list = QString::fromUtf8(annotations.out);
    qsizetype links = 0;
    for (auto match = reference.globalMatch(list); match.hasNext(); match.next())
        ++links;
    QCOMPARE(links, album.participants.size() + album.years.size());
    const QString firstLink = reference.match(list).captured(0).section(u' ', 0, 0);
    const Run link =
        run(QStringLiteral("mutool"), {QStringLiteral("show"), pdfOf(name), firstLink});
    QVERIFY2(link.out.contains("/Subtype /Link") && link.out.contains("/Dest"),
             link.out.constData());
}

void TestAlbumPdf::picturesAtPrintResolution() {
    QFETCH(QString, name);
    const Run list = run(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdfOf(name)});
    QCOMPARE(list.exitCode, 0);
    const QStringList lines = QString::fromUtf8(list.out).split(u'\n', Qt::SkipEmptyParts);
    int images = 0;
    for (const QString &line : lines.mid(2)) {
        // page num type width height color comp bpc enc interp object generation x-ppi y-ppi ...
        const QStringList columns = line.split(u' ', Qt::SkipEmptyParts);
        QVERIFY2(columns.size() >= 14, qPrintable(line));
        if (columns.at(2) != u"image")
            continue;
        ++images;
        QVERIFY2(columns.at(12).toDouble() <= kPrintDpi && columns.at(13).toDouble() <= kPrintDpi,
                 qPrintable(QStringLiteral("over print resolution: ") + line));
    }
    const Album album = readAlbum(albumDir(name));
    QVERIFY(images >= album.participants.size() * 2);
}

void TestAlbumPdf::textInsideMargins() {
    QFETCH(QString, name);
    const Run boxes = run(QStringLiteral("pdftotext"),
                          {QStringLiteral("-bbox"), pdfOf(name), QStringLiteral("-")});
    QCOMPARE(boxes.exitCode, 0);
    const QString html = QString::fromUtf8(boxes.out);
    // Pages and words in one pass, in the order they come.
    static const QRegularExpression box(
        QStringLiteral("<page width=\"([\\d.]+)\" height=\"([\\d.]+)\">|<word xMin=\"([\\d.]+)\" "
                       "yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\""));
    const double margin = kMinMarginMm * kPointsPerMm;
    double width = 0;
    double height = 0;
    int words = 0;
    for (auto found = box.globalMatch(html); found.hasNext();) {
        const QRegularExpressionMatch match = found.next();
        if (match.capturedLength(1) > 0) {
            width = match.captured(1).toDouble();
            height = match.captured(2).toDouble();
            continue;
        }
        ++words;
        const QString where = match.captured(0);
        QVERIFY2(match.captured(3).toDouble() >= margin, qPrintable(where));
        QVERIFY2(match.captured(4).toDouble() >= margin, qPrintable(where));
        QVERIFY2(match.captured(5).toDouble() <= width - margin, qPrintable(where));
        QVERIFY2(match.captured(6).toDouble() <= height - margin, qPrintable(where));
    }
    QVERIFY(words > 0);
}

void TestAlbumPdf::sameAlbumSameBytes() {
    QFETCH(QString, name);
    const QString again = m_dir.filePath(name + QStringLiteral("-again.pdf"));
    const Run made = run(QStringLiteral(ZORVEL_ALBUM_PDF), {albumDir(name), again}, withEpoch());
    QCOMPARE(made.exitCode, 0);
    QVERIFY(contents(again) == contents(pdfOf(name)));
    const Run info = run(QStringLiteral("pdfinfo"), {QStringLiteral("-isodates"), again});
    static const QRegularExpression created(QStringLiteral("^CreationDate:\\s+2023-11-14T22:13:20"),
                                            QRegularExpression::MultilineOption);
    QVERIFY2(created.match(QString::fromUtf8(info.out)).hasMatch(), info.out.constData());
}

void TestAlbumPdf::wellFormedTaggedAndInBulgarian() {
    QFETCH(QString, name);
    const Run check = run(QStringLiteral("qpdf"), {QStringLiteral("--check"), pdfOf(name)});
    QVERIFY2(check.exitCode == 0, check.out.constData());
    const Run info = run(QStringLiteral("pdfinfo"), {pdfOf(name)});
    QVERIFY(info.out.contains("Title:           ИТ - данни за зорвел"));
    QVERIFY(info.out.contains("Tagged:          yes"));
    const Run qdf = run(QStringLiteral("qpdf"), {QStringLiteral("--qdf"), pdfOf(name),
                                                 m_dir.filePath(name + QStringLiteral(".qdf"))});
    QCOMPARE(qdf.exitCode, 0);
    const QByteArray expanded = contents(m_dir.filePath(name + QStringLiteral(".qdf")));
    QVERIFY(expanded.contains("/Lang (bg)"));

    // The structure, read as a screen reader reads it: no complaint from poppler, every picture
    // a Figure with an alternate text.
    const Run structure = run(QStringLiteral("pdfinfo"), {QStringLiteral("-struct"), pdfOf(name)});
    QVERIFY2(structure.err.isEmpty(), structure.err.left(400).constData());
    const qsizetype figures = structure.out.count("Figure");
    QVERIFY(figures > 0);
    QCOMPARE(expanded.count("/Alt "), figures);
}

void TestAlbumPdf::readersSayNothing() {
    QFETCH(QString, name);
    const QString pdf = pdfOf(name);
    // Nothing from album_pdf itself (nor the libraries it uses) when nothing is wrong.
    QCOMPARE(m_madeSaid.value(name), QByteArray());
    const Run check = run(QStringLiteral("qpdf"), {QStringLiteral("--check"), pdf});
    QVERIFY2(check.exitCode == 0 && !check.out.contains("WARNING") && check.err.isEmpty(),
             (check.out + check.err).left(600).constData());
    const QList<QStringList> readers{
        {QStringLiteral("pdfinfo"), pdf},
        {QStringLiteral("pdftotext"), pdf, QStringLiteral("/dev/null")},
        {QStringLiteral("mutool"), QStringLiteral("show"), pdf, QStringLiteral("grep")},
        {QStringLiteral("mutool"), QStringLiteral("show"), pdf, QStringLiteral("outline")}};
    for (const QStringList &reader : readers) {
        const Run read = run(reader.first(), reader.mid(1));
        QVERIFY2(read.exitCode == 0 && read.err.isEmpty(),
                 qPrintable(reader.join(u' ') + QStringLiteral(": ") +
                            QString::fromUtf8(read.err.left(600))));
    }
}

void TestAlbumPdf::emojiPrintedSharpAndEachOnce() {
    // Every picture of the emoji album but the emoji is an opaque JPEG: the images with a soft
    // mask are the emoji.
    const Run list =
        run(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdfOf(QStringLiteral("emoji"))});
    QCOMPARE(list.exitCode, 0);
    QSet<QString> emojiObjects;
    int drawn = 0;
    for (const QString &line :
         QString::fromUtf8(list.out).split(u'\n', Qt::SkipEmptyParts).mid(2)) {
        // page num type width height color comp bpc enc interp object generation x-ppi y-ppi ...
        const QStringList columns = line.split(u' ', Qt::SkipEmptyParts);
        QVERIFY2(columns.size() >= 14, qPrintable(line));
        if (columns.at(2) != u"smask")
            continue;
        ++drawn;
        emojiObjects.insert(columns.at(10));
        QVERIFY2(columns.at(12).toDouble() >= kPrintDpi && columns.at(13).toDouble() >= kPrintDpi,
                 qPrintable(QStringLiteral("below print resolution: ") + line));
    }
    // Each emoji is one glyph (a skin tone, a flag, a family joined by ZWJ), drawn wherever it is
    // used and written into the file once.
    QCOMPARE(emojiObjects.size(), kThirtyEmoji.size());
    QVERIFY(drawn > 3 * kThirtyEmoji.size());
}

void TestAlbumPdf::emojiReadBackInPlace() {
    const QStringList lines = pdfText(pdfOf(QStringLiteral("emoji"))).split(u'\n');
    // As the answers have them, each on its line, spaces and emoji presentation included.
    QVERIFY(lines.contains(QString::fromUtf8(kEmojiSentence)));
    QVERIFY(lines.contains(QString::fromUtf8(kEmojiRun)));
    QVERIFY(lines.contains(QStringLiteral("Ред %1: %2")
                               .arg(kLongAnswerLines)
                               .arg(kThirtyEmoji.at(kLongAnswerLines % 30))));
}

void TestAlbumPdf::longAnswersGoOnOverPages() {
    const QString pdf = pdfOf(QStringLiteral("long answers"));
    const Album album = readAlbum(albumDir(QStringLiteral("long answers")));
    // Where each classmate's pages begin, and where the archive's do.
    QMap<int, QString> starts;
    int archive = 0;
    for (const OutlineEntry &entry : outline(pdf)) {
        if (std::any_of(album.participants.cbegin(), album.participants.cend(),
                        [&entry](const auto &p) { return p.caption == entry.title; }))
            starts.insert(entry.page, entry.title);
        else if (!album.years.isEmpty() && entry.title == album.years.first().caption)
            archive = entry.page;
    }
    QCOMPARE(starts.size(), album.participants.size());
    // Six thousand words take pages.
    QVERIFY(std::next(starts.cbegin()).key() - starts.cbegin().key() > 5);
    // Whole words are compared: the answers' words are not the questions'.
    const auto words = [](const QString &text) {
        return u' ' + text.split(u' ', Qt::SkipEmptyParts).join(u' ') + u' ';
    };
    for (int page = starts.cbegin().key(); page < archive; ++page) {
        QStringList lines;
        for (const QString &line : pdfText(pdf, page).split(u'\n'))
            if (!line.trimmed().isEmpty())
                lines << line.trimmed();
        QVERIFY(lines.size() > 2);
        QCOMPARE(lines.takeLast(), QString::number(page));
        // Whose answers go on, at the top of every page after a classmate's first.
        if (!starts.contains(page))
            QCOMPARE(lines.first(), std::prev(starts.upperBound(page)).value() + kContinued);
        // No question, nor a line of one, at a page's foot without its answer.
        for (const QString &question : album.questions)
            QVERIFY2(
                !words(question).contains(words(lines.last())),
                qPrintable(QStringLiteral("page %1 ends with: %2").arg(page).arg(lines.last())));
    }
}

void TestAlbumPdf::placeholderAlbumPassesPicturesThroughAndStaysSmall() {
    const QString pdf = pdfOf(QStringLiteral("placeholder"));
    QVERIFY(QFileInfo(pdf).size() < 2 * 1024 * 1024);
    // Every placeholder picture is already below print resolution: each goes in as its own JPEG,
    // pixel size unchanged, and is written once however often the album shows it.
    const Run list = run(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf});
    const QStringList lines = QString::fromUtf8(list.out).split(u'\n', Qt::SkipEmptyParts);
    QSet<QString> objects;
    for (const QString &line : lines.mid(2)) {
        const QStringList columns = line.split(u' ', Qt::SkipEmptyParts);
        QCOMPARE(columns.at(8), QStringLiteral("jpeg"));
        objects.insert(columns.at(10));
    }
    const QDir pictures(QStringLiteral(ZORVEL_SOURCE_DIR "/album/pictures"));
    QCOMPARE(objects.size(), pictures.entryList(QDir::Files).size());
}

void TestAlbumPdf::letterPaper() {
    const QString pdf = m_dir.filePath(QStringLiteral("letter.pdf"));
    Run made =
        run(QStringLiteral(ZORVEL_ALBUM_PDF), {QStringLiteral("--paper"), QStringLiteral("letter"),
                                               albumDir(QStringLiteral("small fixture")), pdf});
    QCOMPARE(made.exitCode, 0);
    const Run info = run(QStringLiteral("pdfinfo"), {pdf});
    QVERIFY2(info.out.contains("612 x 792 pts (letter)"), info.out.constData());

    made = run(QStringLiteral(ZORVEL_ALBUM_PDF),
               {QStringLiteral("--paper"), QStringLiteral("a5"),
                albumDir(QStringLiteral("small fixture")), m_dir.filePath("a5.pdf")});
    QCOMPARE(made.exitCode, 2);
    QVERIFY(!QFile::exists(m_dir.filePath("a5.pdf")));
}

void TestAlbumPdf::refusedAlbumGetsTheBuildsMessagesAndNoFile() {
    // A missing picture and a colour out of range, both refused by the build's check.
    const QString broken = m_dir.filePath(QStringLiteral("broken"));
    QVERIFY(run(QStringLiteral("cp"),
                {QStringLiteral("-r"), albumDir(QStringLiteral("small fixture")), broken})
                .exitCode == 0);
    QVERIFY(QFile::remove(broken + QStringLiteral("/pictures/greyscale.jpg")));
    QJsonObject json = QJsonDocument::fromJson(contents(broken + "/album.json")).object();
    QJsonArray participants = json.value(u"participants").toArray();
    QJsonObject first = participants.at(0).toObject();
    first.insert(QStringLiteral("colour"), QJsonArray{300, 30, 60});
    participants.replace(0, first);
    json.insert(QStringLiteral("participants"), participants);
    QFile file(broken + QStringLiteral("/album.json"));
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(QJsonDocument(json).toJson());
    file.close();

    const QString out = m_dir.filePath(QStringLiteral("refused/album.pdf"));
    QVERIFY(QDir().mkpath(QFileInfo(out).path()));
    const Run pdf = run(QStringLiteral(ZORVEL_ALBUM_PDF), {broken, out});
    const Run check =
        run(QStringLiteral(ZORVEL_ALBUM_CHECK), {broken + QStringLiteral("/album.json")});
    QCOMPARE(check.exitCode, 1);
    QCOMPARE(pdf.exitCode, 1);
    QVERIFY(check.err.contains("greyscale.jpg") && check.err.contains("300"));
    QCOMPARE(pdf.err, check.err);
    // Nothing written, not even a temporary file beside it.
    QCOMPARE(QDir(QFileInfo(out).path()).entryList(QDir::Files | QDir::Hidden), QStringList());
}

void TestAlbumPdf::unwritableOutputSaysOneLine() {
    // A path through a plain file cannot be created, whoever runs the test (root included).
    const QString blocker = m_dir.filePath(QStringLiteral("not-a-folder"));
    QFile file(blocker);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    const QString out = blocker + QStringLiteral("/album.pdf");
    const Run pdf =
        run(QStringLiteral(ZORVEL_ALBUM_PDF), {albumDir(QStringLiteral("placeholder")), out});
    QCOMPARE(pdf.exitCode, 1);
    QCOMPARE(pdf.err.count('\n'), 1);
    QVERIFY2(pdf.err.startsWith("album_pdf: cannot write " + out.toUtf8() + ": "),
             pdf.err.constData());
}

void TestAlbumPdf::noPlantedMetadataReachesThePdfOrTheBuild() {
    const QString planted = albumDir(QStringLiteral("planted"));
    // The planting took: exiftool finds both in the album's own files.
    const Run source =
        run(QStringLiteral("exiftool"), {QStringLiteral("-GPSLatitude"), QStringLiteral("-Comment"),
                                         planted + QStringLiteral("/pictures/hero-baseline.jpg")});
    QVERIFY(source.out.contains(kMarker) && source.out.contains("42 deg"));

    // The PDF as it is, and with every stream expanded.
    const QString expandedPath = m_dir.filePath(QStringLiteral("planted-expanded.pdf"));
    QCOMPARE(run(QStringLiteral("qpdf"),
                 {QStringLiteral("--qdf"), QStringLiteral("--object-streams=disable"),
                  pdfOf(QStringLiteral("planted")), expandedPath})
                 .exitCode,
             0);
    const QByteArray pdf = contents(pdfOf(QStringLiteral("planted")));
    const QByteArray expanded = contents(expandedPath);
    QVERIFY(!pdf.isEmpty() && !expanded.isEmpty());
    for (const QByteArray &bytes : {pdf, expanded}) {
        QVERIFY(!bytes.contains(kMarker));
        QVERIFY(!bytes.contains(QByteArrayView("Exif\0\0", 6)));
    }
    // Every picture as it is stored in the PDF, looked at by exiftool.
    const QString extracted = m_dir.filePath(QStringLiteral("extracted"));
    QVERIFY(QDir().mkpath(extracted));
    QCOMPARE(run(QStringLiteral("pdfimages"),
                 {QStringLiteral("-all"), pdfOf(QStringLiteral("planted")), extracted + "/image"})
                 .exitCode,
             0);
    const QStringList images = QDir(extracted).entryList(QDir::Files);
    QVERIFY(images.size() > 4);
    for (const QString &image : images) {
        const Run tags =
            run(QStringLiteral("exiftool"), {QStringLiteral("-gps:all"), QStringLiteral("-Comment"),
                                             QStringLiteral("-Artist"), extracted + u'/' + image});
        QVERIFY2(tags.out.trimmed().isEmpty(),
                 qPrintable(image + QStringLiteral(": ") + QString::fromUtf8(tags.out)));
    }

    // What the build compiles into the program, prepared by the build's own step.
    const QString built = m_dir.filePath(QStringLiteral("planted-built"));
    const Run prepared = run(QStringLiteral(ZORVEL_ALBUM_PICTURES),
                             {planted + QStringLiteral("/album.json"), built});
    QVERIFY2(prepared.exitCode == 0, prepared.err.constData());
    int carried = 0;
    for (const QString &folder : {QStringLiteral("pictures"), QStringLiteral("converted")}) {
        const QDir dir(built + u'/' + folder);
        for (const QString &picture : dir.entryList(QDir::Files)) {
            const QByteArray bytes = contents(dir.filePath(picture));
            ++carried;
            QVERIFY2(!bytes.contains(kMarker), qPrintable(picture));
            QVERIFY2(!bytes.contains(QByteArrayView("Exif\0\0", 6)), qPrintable(picture));
        }
    }
    QVERIFY(carried > 4);
}

QTEST_GUILESS_MAIN(TestAlbumPdf)
#include "tst_album_pdf.moc"
