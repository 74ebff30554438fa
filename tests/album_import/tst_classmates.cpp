// Every picture with the right child: file names as teachers and form services write them,
// matched to the class list; the faults when a file could be two children's or nobody's; a
// spreadsheet whose rows moved keeps every picture with its child. And what the import says of
// text that only looks right: Latin letters inside Cyrillic words, a camera's file name as a
// caption, a shorter name that would end mid-phrase.
#include "ClassmateMatch.h"
#include "ImportFixtures.h"
#include "LookAlikes.h"
#include "SourceText.h"

#include <QImageReader>
#include <QTest>

using namespace zorvel;
using namespace zorvel::import;
using namespace zorvel::testing;

namespace {

using Indices = QList<qsizetype>;

// Three classmates, as the standard folder's answers.csv holds them, with two more lines.
QString classCsv(const QStringList &names) {
    QString csv = QStringLiteral("Име,Любим цвят,Въпрос\n");
    for (const QString &name : names)
        csv += name + QStringLiteral(",син,Да\n");
    return csv;
}

// A colour of its own for each child's picture, so a picture on the wrong page shows.
QColor colourOf(qsizetype child, bool hero) {
    return QColor::fromHsv(int(child * 47 % 360), hero ? 120 : 255, hero ? 160 : 230);
}

QColor centreOf(const QString &path) {
    QImageReader reader(path);
    const QImage image = reader.read();
    if (image.isNull())
        qFatal("cannot read %s", qPrintable(path));
    return image.pixelColor(image.width() / 2, image.height() / 2);
}

bool near(const QColor &a, const QColor &b) {
    constexpr int kJpegSlack = 12;
    return std::abs(a.red() - b.red()) <= kJpegSlack &&
           std::abs(a.green() - b.green()) <= kJpegSlack &&
           std::abs(a.blue() - b.blue()) <= kJpegSlack;
}

} // namespace

class TestClassmates : public QObject {
    Q_OBJECT

private slots:
    void matchesFileNamesToClassmates_data();
    void matchesFileNamesToClassmates();
    void reportsPicturesItCannotPlace_data();
    void reportsPicturesItCannotPlace();
    void keepsEveryPictureWithItsChildWhenRowsMove();
    void saysHowPicturesWereFound_data();
    void saysHowPicturesWereFound();
    void findsLookAlikeLetters_data();
    void findsLookAlikeLetters();
    void warnsOfLookAlikesWhereTheyAre();
    void warnsOfCameraNamesAsCaptions_data();
    void warnsOfCameraNamesAsCaptions();
    void suggestsShorterNamesEndingOnAWord_data();
    void suggestsShorterNamesEndingOnAWord();
};

void TestClassmates::matchesFileNamesToClassmates_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("kind");
    QTest::addColumn<Indices>("classmates"); // the one, the candidates, or the nearest

    const auto row = [](const char *tag, const QString &file, MatchKind kind, Indices indices) {
        QTest::newRow(tag) << file << int(kind) << indices;
    };
    row("the whole name", QStringLiteral("Борис Иванов.jpg"), MatchKind::Name, {2});
    row("Google Forms' upload", QStringLiteral("IMG_1234 - Борис Иванов.jpg"), MatchKind::Name,
        {2});
    row("Microsoft Forms' upload", QStringLiteral("IMG_20240915_083112_Борис Иванов.heic.png"),
        MatchKind::Name, {2});
    row("a phone's name holding \" - \" itself",
        QStringLiteral("Screenshot 2024 - 09 - 15 - Ана-Мария Колева.png"), MatchKind::Name, {3});
    row("letter case and blanks", QStringLiteral("  борис   ИВАНОВ .jpg"), MatchKind::Name, {2});
    // "Й" as "И" with a combining breve, as macOS writes file names.
    row("another Unicode normalisation",
        QStringLiteral("Йоана Димова.jpg").normalized(QString::NormalizationForm_D),
        MatchKind::Name, {5});
    row("a Latin look-alike in the class list's name", QStringLiteral("Никола Стоянов.jpg"),
        MatchKind::Name, {4});
    row("the surname first", QStringLiteral("Иванов Борис.jpg"), MatchKind::Name, {2});
    row("a first name only one child has", QStringLiteral("Борис.jpg"), MatchKind::Name, {2});
    row("part of a hyphenated name", QStringLiteral("Ана-Мария.webp"), MatchKind::Name, {3});
    row("a picture extension Windows hid", QStringLiteral("Борис Иванов.jpg.jpg"), MatchKind::Name,
        {2});
    row("two Марии", QStringLiteral("Мария.jpg"), MatchKind::Ambiguous, {0, 1});
    row("the row number", QStringLiteral("03.jpg"), MatchKind::Number, {2});
    row("the row number without its zero", QStringLiteral("3.png"), MatchKind::Number, {2});
    row("a number past the class", QStringLiteral("07.jpg"), MatchKind::Number, {});
    row("a slip of the keyboard", QStringLiteral("Брис Иванов.jpg"), MatchKind::None, {2});
    row("a surname alone, two children's", QStringLiteral("IMG_7 - Петров.jpg"), MatchKind::None,
        {});
    row("no name at all", QStringLiteral("IMG_5678.jpg"), MatchKind::None, {});
    row("a word of two names, nearest first", QStringLiteral("Мария Колева.jpg"), MatchKind::None,
        {0, 1, 3});
}

void TestClassmates::matchesFileNamesToClassmates() {
    QFETCH(QString, file);
    QFETCH(int, kind);
    QFETCH(Indices, classmates);
    const ClassmateNames names({QStringLiteral("Мария Петрова"), QStringLiteral("Мария Иванова"),
                                QStringLiteral("Борис Иванов"), QStringLiteral("Ана-Мария Колева"),
                                QStringLiteral("Николa Стоянов"), // a Latin "a"
                                QStringLiteral("Йоана Димова")});
    const ClassmateMatch match = names.match(fileNameWithoutExtension(file));
    QCOMPARE(int(match.kind), kind);
    switch (match.kind) {
    case MatchKind::Name:
    case MatchKind::Number:
        QCOMPARE(match.classmate < 0 ? Indices{} : Indices{match.classmate}, classmates);
        break;
    case MatchKind::Ambiguous:
        QCOMPARE(match.candidates, classmates);
        break;
    case MatchKind::None:
        QCOMPARE(match.nearest, classmates);
        break;
    }
}

// One fault per file that cannot be placed, all of them at once, naming the file and the
// children it could be; then nothing is written.
void TestClassmates::reportsPicturesItCannotPlace_data() {
    QTest::addColumn<QStringList>("files"); // added to photos/ (01.jpg .. 03.jpg are there)
    QTest::addColumn<QStringList>("errors");
    const QString names = QStringLiteral("Мария Петрова,Мария Иванова,Борис Иванов");
    QTest::newRow("two Марии")
        << QStringList{"Мария.jpg"}
        << QStringList{"photos/Мария.jpg: fits more than one classmate: classmate 01 (\"Мария "
                       "Петрова\", row 2 of answers.csv), classmate 02 (\"Мария Иванова\", row 3 "
                       "of answers.csv); name it after one of them in full, e.g. \"Мария "
                       "Петрова.jpg\""};
    QTest::newRow("a misspelt name")
        << QStringList{"IMG_4410 - Мрия Иванова.png"}
        << QStringList{"photos/IMG_4410 - Мрия Иванова.png: fits no classmate's name in "
                       "answers.csv; the nearest: classmate 02 (\"Мария Иванова\", row 3 of "
                       "answers.csv); name it after the classmate as answers.csv writes the name, "
                       "e.g. \"Мария "
                       "Иванова.png\", or by their number, e.g. \"02.png\""};
    QTest::newRow("no name")
        << QStringList{"IMG_5678.jpg"}
        << QStringList{"photos/IMG_5678.jpg: holds no classmate's name from answers.csv; name it "
                       "after the classmate as answers.csv writes the name, e.g. \"Мария "
                       "Петрова.jpg\", keep what a form service wrote before it, e.g. \"IMG_1234 "
                       "- Мария Петрова.jpg\", or use their number, e.g. \"01.jpg\""};
    QTest::newRow("two files for one child")
        << QStringList{"IMG_1_Борис Иванов.jpg"}
        << QStringList{"photos/IMG_1_Борис Иванов.jpg: a second sample photo for classmate 03 "
                       "(\"Борис Иванов\", row 4 of answers.csv), beside photos/03.jpg; keep one"};
    QTest::newRow("all at once, in name order")
        << QStringList{"Мария.jpg", "IMG_5678.jpg", "Борис Иванов.jpg"}
        << QStringList{"photos/IMG_5678.jpg: holds no classmate's name from answers.csv; name it "
                       "after the classmate as answers.csv writes the name, e.g. \"Мария "
                       "Петрова.jpg\", keep what a form service wrote before it, e.g. \"IMG_1234 "
                       "- Мария Петрова.jpg\", or use their number, e.g. \"01.jpg\"",
                       "photos/Борис Иванов.jpg: a second sample photo for classmate 03 (\"Борис "
                       "Иванов\", row 4 of answers.csv), beside photos/03.jpg; keep one",
                       "photos/Мария.jpg: fits more than one classmate: classmate 01 (\"Мария "
                       "Петрова\", row 2 of answers.csv), classmate 02 (\"Мария Иванова\", row 3 "
                       "of answers.csv); name it after one of them in full, e.g. \"Мария "
                       "Петрова.jpg\""};
}

void TestClassmates::reportsPicturesItCannotPlace() {
    QFETCH(QStringList, files);
    QFETCH(QStringList, errors);
    SourceFolder source;
    source.write(QStringLiteral("answers.csv"),
                 classCsv({QStringLiteral("Мария Петрова"), QStringLiteral("Мария Иванова"),
                           QStringLiteral("Борис Иванов")})
                     .toUtf8());
    for (const QString &file : std::as_const(files))
        source.write(QStringLiteral("photos/") + file, picture("jpeg"));
    const ImportReport report = source.import();
    QCOMPARE(lines(report.errors), lines(errors));
    QVERIFY(!QFileInfo::exists(source.outPath()));
}

// Photos and heroes as the form services' upload folders name them, imported from a CSV and
// then from an .xlsx export with its rows in another order: every child's pictures stay on
// that child's page, nothing renamed.
void TestClassmates::keepsEveryPictureWithItsChildWhenRowsMove() {
    const QStringList children = {QStringLiteral("Ана Петрова"), QStringLiteral("Борис Иванов"),
                                  QStringLiteral("Вера Колева"), QStringLiteral("Георги Димов")};
    SourceFolder source;
    source.remove(QStringLiteral("photos"));
    source.remove(QStringLiteral("heroes"));
    for (qsizetype i = 0; i < children.size(); ++i) {
        source.write(QStringLiteral("photos/IMG_%1 - %2.jpg").arg(100 + i).arg(children.at(i)),
                     picture("jpeg", QSize(40, 50), colourOf(i, false)));
        source.write(QStringLiteral("heroes/Hero %1_%2.png").arg(i).arg(children.at(i)),
                     picture("png", QSize(40, 50), colourOf(i, true)));
    }
    const auto checkPages = [&] {
        const Album album = readAlbum(source.outPath());
        QCOMPARE(album.participants.size(), children.size());
        for (const Participant &page : album.participants) {
            const qsizetype child = children.indexOf(page.caption);
            QVERIFY2(child >= 0, qPrintable(page.caption));
            QVERIFY2(near(centreOf(source.outPath() + u'/' + page.photo), colourOf(child, false)),
                     qPrintable(page.caption + QStringLiteral(": another child's photo")));
            QVERIFY2(near(centreOf(source.outPath() + u'/' + page.hero), colourOf(child, true)),
                     qPrintable(page.caption + QStringLiteral(": another child's hero")));
        }
    };

    source.write(QStringLiteral("answers.csv"), classCsv(children).toUtf8());
    ImportReport report = source.import();
    QCOMPARE(lines(report.errors), lines({}));
    QCOMPARE(lines(report.warnings), lines({}));
    checkPages();
    QCOMPARE(readAlbum(source.outPath()).participants.first().caption, children.first());

    // The same class exported again, sorted the other way round, as a workbook.
    source.remove(QStringLiteral("answers.csv"));
    QList<QStringList> table = {{"Име", "Любим цвят", "Въпрос"}};
    for (qsizetype i = children.size() - 1; i >= 0; --i)
        table.append({children.at(i), QStringLiteral("син"), QStringLiteral("Да")});
    Xlsx::ofText(table).write(source.filePath(QStringLiteral("answers.xlsx")));
    report = source.import();
    QCOMPARE(lines(report.errors), lines({}));
    checkPages();
    QCOMPARE(readAlbum(source.outPath()).participants.first().caption, children.last());
    QVERIFY2(report.summary.endsWith(QStringLiteral("sample photos for 4 of 4 (4 by name), "
                                                    "favourite-hero pictures for 4 of 4 (4 by "
                                                    "name)")),
             qPrintable(report.summary));
}

void TestClassmates::saysHowPicturesWereFound_data() {
    QTest::addColumn<QStringList>("changes"); // "from>to" renames, "path=-" removes
    QTest::addColumn<QString>("found");
    QTest::newRow("all by number")
        << QStringList{}
        << QStringLiteral("sample photos for 3 of 3 (3 by number), favourite-hero pictures for 3 "
                          "of 3 (3 by number)");
    QTest::newRow("by name and by number, one hero missing")
        << QStringList{"photos/01.jpg>photos/Ана Петрова.jpg",
                       "heroes/02.jpg>heroes/IMG_1 - Борис Иванов.jpg", "heroes/03.jpg=-"}
        << QStringLiteral("sample photos for 3 of 3 (1 by name, 2 by number), favourite-hero "
                          "pictures for 2 of 3 (1 by name, 1 by number)");
    QTest::newRow("no heroes at all")
        << QStringList{"heroes/01.jpg=-", "heroes/02.jpg=-", "heroes/03.jpg=-"}
        << QStringLiteral("sample photos for 3 of 3 (3 by number), favourite-hero pictures for 0 "
                          "of 3");
}

void TestClassmates::saysHowPicturesWereFound() {
    QFETCH(QStringList, changes);
    QFETCH(QString, found);
    SourceFolder source;
    for (const QString &change : std::as_const(changes)) {
        if (change.endsWith(QStringLiteral("=-")))
            source.remove(change.chopped(2));
        else
            QVERIFY(QFile::rename(source.filePath(change.section(u'>', 0, 0)),
                                  source.filePath(change.section(u'>', 1))));
    }
    const ImportReport report = source.import();
    QCOMPARE(lines(report.errors), lines({}));
    QVERIFY2(report.summary.endsWith(QStringLiteral("; ") + found), qPrintable(report.summary));
}

void TestClassmates::findsLookAlikeLetters_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("words"); // word | odd letters | the word in one alphabet
    QTest::newRow("a Latin a in a Cyrillic name")
        << QStringLiteral("Николa Стоянов") << QStringList{"Николa|a|Никола"};
    QTest::newRow("more Latin look-alikes than Cyrillic letters, written in Cyrillic")
        << QStringLiteral("КOTKA") << QStringList{"КOTKA|OTKA|КОТКА"};
    QTest::newRow("a Cyrillic letter in a Latin word")
        << QStringLiteral("Играя Minecrаft") << QStringList{"Minecrаft|а|Minecraft"};
    QTest::newRow("a Latin letter with no Cyrillic twin")
        << QStringLiteral("Zоя") << QStringList{"Zоя|Z|"};
    QTest::newRow("each word once, in order") << QStringLiteral("Николa, Николa и Пeтър")
                                              << QStringList{"Николa|a|Никола", "Пeтър|e|Петър"};
    QTest::newRow("words of one alphabet each, side by side")
        << QStringLiteral("iPhone-а, 3D принтер, YouTube канал") << QStringList{};
}

void TestClassmates::findsLookAlikeLetters() {
    QFETCH(QString, text);
    QFETCH(QStringList, words);
    QStringList found;
    for (const MixedWord &word : mixedWords(text))
        found << word.word + u'|' + word.oddOnes + u'|' + word.oneScript;
    QCOMPARE(found, words);
}

// The warning names the row, the column and the word, with the word in one alphabet; a name
// with a look-alike still finds its picture.
void TestClassmates::warnsOfLookAlikesWhereTheyAre() {
    SourceFolder source;
    source.write(QStringLiteral("answers.csv"), QStringLiteral("Име,Любим цвят,Любима игрa?\n"
                                                               "Ана Петрова,син,Minecrаft\n"
                                                               "Николa Стоянов,син,-\n"
                                                               "Вера Колева,син,Zоя\n")
                                                    .toUtf8());
    source.remove(QStringLiteral("photos/02.jpg"));
    source.write(QStringLiteral("photos/Никола Стоянов.jpg"), picture("jpeg"));
    const ImportReport report = source.import();
    QCOMPARE(lines(report.errors), lines({}));
    QCOMPARE(lines(report.warnings),
             lines({"answers.csv: header row, column C \"Любима игрa?\": warning: \"игрa\" mixes "
                    "Latin and Cyrillic letters (Latin \"a\"): it looks right, but a search for "
                    "the word finds nothing; written in Cyrillic: \"игра\"",
                    "answers.csv: row 2 (classmate 01, \"Ана Петрова\"), column C \"Любима "
                    "игрa?\": warning: \"Minecrаft\" mixes Latin and Cyrillic letters (Cyrillic "
                    "\"а\"): it looks right, but a search for the word finds nothing; written in "
                    "Latin: \"Minecraft\"",
                    "answers.csv: row 3 (classmate 02, \"Николa Стоянов\"), column A \"Име\": "
                    "warning: \"Николa\" mixes Latin and Cyrillic letters (Latin \"a\"): it looks "
                    "right, but a search for the word finds nothing; written in Cyrillic: "
                    "\"Никола\"",
                    "answers.csv: row 4 (classmate 03, \"Вера Колева\"), column C \"Любима "
                    "игрa?\": warning: \"Zоя\" mixes Latin and Cyrillic letters (Latin \"Z\"): it "
                    "looks right, but a search for the word finds nothing; write it in one "
                    "alphabet"}));
    QVERIFY(QFileInfo::exists(source.outPath() + QStringLiteral("/pictures/photo-02.jpg")));
}

void TestClassmates::warnsOfCameraNamesAsCaptions_data() {
    QTest::addColumn<QString>("photo"); // under archive/
    QTest::addColumn<QStringList>("warnings");
    const QString asPhoto = QStringLiteral(
        " is the name a camera or a messenger gave the file; the menu and the PDF would show it "
        "as the photo's caption: rename the file to what the photo shows");
    const auto photo = [&asPhoto](const QString &year, const QString &caption,
                                  const QString &extension) {
        return QStringLiteral("archive/%1/%2.%3: warning: \"%2\"").arg(year, caption, extension) +
               asPhoto;
    };
    for (const char *camera : {"IMG_20220301_101512", "IMG-20240915-WA0001", "DSC01234", "DSCN0042",
                               "_MG_1234", "PXL_20240915_083112345", "WhatsApp Image 2024-09-15",
                               "20240915_083112", "2024-09-15 08.31.12", "P1010001",
                               "Screenshot_20240915-083112", "photo_2024-09-15_08-31-12"})
        QTest::newRow(camera) << QStringLiteral("1. клас/%1.jpg").arg(QString::fromUtf8(camera))
                              << QStringList{photo(QStringLiteral("1. клас"),
                                                   QString::fromUtf8(camera),
                                                   QStringLiteral("jpg"))};
    QTest::newRow("a year folder named by a date and time")
        << QStringLiteral("20220915_080000/Първият ден.jpg")
        << QStringList{"archive/20220915_080000: warning: \"20220915_080000\" is a name a camera "
                       "or a messenger gives; the menu and the PDF would show it as the school "
                       "year: rename the folder to the year, e.g. \"1. клас\""};
    for (const char *caption : {"Снимка 2", "2024 Рила", "Imagine", "Дисциплина"})
        QTest::newRow(caption) << QStringLiteral("1. клас/%1.jpg").arg(QString::fromUtf8(caption))
                               << QStringList{};
}

void TestClassmates::warnsOfCameraNamesAsCaptions() {
    QFETCH(QString, photo);
    QFETCH(QStringList, warnings);
    SourceFolder source;
    source.write(QStringLiteral("archive/") + photo, picture("jpeg"));
    const ImportReport report = source.import();
    QCOMPARE(lines(report.errors), lines({}));
    QCOMPARE(lines(report.warnings), lines(warnings));
}

void TestClassmates::suggestsShorterNamesEndingOnAWord_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("limit");
    QTest::addColumn<QString>("shorter");
    QTest::newRow("a full stop left at the cut")
        << QStringLiteral("Екскурзия до Копривщица - 3. ден") << 30
        << QStringLiteral("Екскурзия до Копривщица - 3");
    QTest::newRow("a dash left at the cut") << QStringLiteral("Екскурзия до Копривщица - трети ден")
                                            << 25 << QStringLiteral("Екскурзия до Копривщица");
    QTest::newRow("a comma left at the cut") << QStringLiteral("Посещение в музея, после обяд")
                                             << 20 << QStringLiteral("Посещение в музея");
    QTest::newRow("a closing quote stays") << QStringLiteral("Пиесата „Снежанка“ и после") << 19
                                           << QStringLiteral("Пиесата „Снежанка“");
    QTest::newRow("one long word, cut by letters")
        << QStringLiteral("Предизвикателство-предизвикателство") << 18
        << QStringLiteral("Предизвикателство");
    QTest::newRow("short enough already")
        << QStringLiteral("Рила.") << 30 << QStringLiteral("Рила.");
}

void TestClassmates::suggestsShorterNamesEndingOnAWord() {
    QFETCH(QString, text);
    QFETCH(int, limit);
    QFETCH(QString, shorter);
    QCOMPARE(shortened(text, limit), shorter);
}

QTEST_GUILESS_MAIN(TestClassmates)
#include "tst_classmates.moc"
