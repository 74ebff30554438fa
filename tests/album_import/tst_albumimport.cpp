// album_import from a teacher's folder to an album folder: the spreadsheet's encodings,
// separators and quoting, favourite colours, pictures, the archive, every fault's message, and
// an imported album read back the way the build reads it.
#include "AlbumImport.h"
#include "CheckedPictures.h"
#include "FavouriteColour.h"
#include "ImportFixtures.h"
#include "SpreadsheetText.h"
#include "content/Album.h"
#include "views/Views.h"

#include <QBuffer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QProcess>
#include <QRandomGenerator>
#include <QSet>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QTest>

#include <albumformat/AlbumCheck.h>
#include <albumformat/AlbumJson.h>
#include <colour/ColourNames.h>
#include <pictures/Pictures.h>

using namespace zorvel;
using namespace zorvel::testing;
using albumformat::AlbumCheck;
using colour::colourName;

namespace {

// The check as album_check runs it on an imported album.
AlbumCheck checkAlbum(const QString &jsonPath) {
    return albumformat::checkAlbumFile(jsonPath,
                                       pictures::fileInspector(QFileInfo(jsonPath).absolutePath()));
}

QColor shown(const Rgb &colour) {
    return QColor(colour.red, colour.green, colour.blue);
}

constexpr auto kDefaultAlbumJson = ZORVEL_DEFAULT_ALBUM_JSON;

const QStringList kStandardQuestions = {QStringLiteral("Къде бихте искали да отидете? "),
                                        QStringLiteral("Любим виц")};
const QList<QStringList> kStandardAnswers = {
    {QStringLiteral("На море"), QStringLiteral("Учителят пита: \"Кой?\"")},
    {QStringLiteral("В планината, с палатка"), QStringLiteral("Първи ред\r\nВтори ред")},
    {QStringLiteral("Вкъщи"), QStringLiteral("-")},
};
const QList<QColor> kStandardColours = {QColor(230, 0, 0), QColor(0, 153, 0),
                                        QColor(0x33, 0x66, 0x99)};
// A colour given as a word keeps it for its swatch; numbers give none.
const QStringList kStandardColourNames = {QStringLiteral("червена"), {}, {}};

// A change to the standard folder in a row of a table: "path=what", where what is jpg, png,
// heic, empty, text (not a picture), folder or "-" (removed); answers.csv rows give its text.
void apply(SourceFolder &source, const QStringList &changes) {
    for (const QString &change : changes) {
        const qsizetype equals = change.indexOf(u'=');
        const QString path = change.left(equals);
        const QString what = change.mid(equals + 1);
        if (what == u"-")
            source.remove(path);
        else if (what == u"jpg")
            source.write(path, picture("jpeg"));
        else if (what == u"png")
            source.write(path, picture("png"));
        else if (what == u"empty")
            source.write(path, {});
        else if (what == u"heic") // the start of an iPhone photo: an ISO box naming its brand
            source.write(path, QByteArray("\0\0\0\x18"
                                          "ftypheic\0\0\0\0"
                                          "mif1heic",
                                          24));
        else if (what == u"text")
            source.write(path, "not a picture at all");
        else if (what == u"folder")
            QDir().mkpath(source.filePath(path));
        else
            source.write(path, what.toUtf8());
    }
}

struct ToolRun {
    int exitCode = -1;
    QString out;
    QString err;
};

ToolRun runTool(const char *program, const QStringList &arguments) {
    QProcess process;
    process.start(QString::fromUtf8(program), arguments);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit)
        qFatal("%s did not finish", program);
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

QStringList folderListing(const QString &path) {
    QStringList listing;
    QDirIterator it(path, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        listing << it.next().mid(path.size());
    listing.sort();
    return listing;
}

} // namespace

class TestAlbumImport : public QObject {
    Q_OBJECT

private slots:
    void decodesSpreadsheetText_data();
    void decodesSpreadsheetText();
    void windows1251TableAgreesWithQt();
    void parsesCsv_data();
    void parsesCsv();
    void reportsBrokenQuoting_data();
    void reportsBrokenQuoting();
    void readsFavouriteColours_data();
    void readsFavouriteColours();
    void rejectsUnknownColours_data();
    void rejectsUnknownColours();
    void ordersNamesNaturally();
    void writesAlbumJsonInTheAlbumsOwnLayout();

    void importsTheStandardFolder();
    void importedAlbumShowsTheCsvAnswers_data();
    void importedAlbumShowsTheCsvAnswers();
    void importsPicturesByContent();
    void reportsEveryFault_data();
    void reportsEveryFault();
    void collectsAllFaultsAndWritesNothing();
    void replacesOnlyAnEarlierImport_data();
    void replacesOnlyAnEarlierImport();
    void warnsWhenTheAlbumIsInARepository();
    void toolsTakeTheImportToCompiledCode();
    void toolExitsWithItsFaults_data();
    void toolExitsWithItsFaults();

    void readsEveryColourNameTheWindowSays();
    void saysHowToWriteAColourOnce();
    void reportsAlbumRulesWhereTheTeacherFixesThem_data();
    void reportsAlbumRulesWhereTheTeacherFixesThem();
    void followingTheAdviceGivesAnAlbumTheBuildTakes();
    void drawsAStandInForAMissingPicture();
    void findsCharactersLostBySaving_data();
    void findsCharactersLostBySaving();
    void linksPicturesAndReadsChangedOnesAgain();
    void checksPicturesAsTheBuildReadsThem_data();
    void checksPicturesAsTheBuildReadsThem();
};

void TestAlbumImport::decodesSpreadsheetText_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<TextEncoding>("encoding");

    const QString text = QStringLiteral("Име;Любим цвят\r\nЁлка „Ъгъл“ №1 — €;син\r\n");
    QStringEncoder utf16le(QStringConverter::Utf16LE);
    QStringEncoder utf16be(QStringConverter::Utf16BE);
    QTest::newRow("UTF-8 without a byte order mark") << text.toUtf8() << TextEncoding::Utf8;
    QTest::newRow("UTF-8 with a byte order mark")
        << QByteArray("\xEF\xBB\xBF") + text.toUtf8() << TextEncoding::Utf8WithBom;
    QTest::newRow("UTF-16 little-endian with its mark")
        << QByteArray("\xFF\xFE") + QByteArray(utf16le(text)) << TextEncoding::Utf16LE;
    QTest::newRow("UTF-16 big-endian with its mark")
        << QByteArray("\xFE\xFF") + QByteArray(utf16be(text)) << TextEncoding::Utf16BE;
    QTest::newRow("Windows-1251, as a Bulgarian spreadsheet saves CSV")
        << toWindows1251(text) << TextEncoding::Windows1251;
}

void TestAlbumImport::decodesSpreadsheetText() {
    QFETCH(QByteArray, bytes);
    QFETCH(TextEncoding, encoding);
    const DecodedText decoded = decodeSpreadsheetText(bytes);
    QCOMPARE(decoded.problem, QString());
    QCOMPARE(decoded.encoding, encoding);
    QCOMPARE(decoded.text, QStringLiteral("Име;Любим цвят\r\nЁлка „Ъгъл“ №1 — €;син\r\n"));
}

// Our table against Qt's own converter (ICU), where this Qt has one.
void TestAlbumImport::windows1251TableAgreesWithQt() {
    QStringDecoder qt("windows-1251");
    if (!qt.isValid())
        QSKIP("this Qt has no Windows-1251 converter to compare with");
    for (int byte = 0; byte < 256; ++byte) {
        const char c = char(byte);
        const QString ours = fromWindows1251(QByteArrayView(&c, 1));
        const QString theirs = qt.decode(QByteArrayView(&c, 1));
        QVERIFY2(ours == theirs,
                 qPrintable(QStringLiteral("byte %1: ours U+%2, Qt's U+%3")
                                .arg(byte, 2, 16)
                                .arg(ours.at(0).unicode(), 4, 16)
                                .arg(theirs.isEmpty() ? 0 : theirs.at(0).unicode(), 4, 16)));
        QCOMPARE(toWindows1251(ours), QByteArray(1, c));
    }
}

void TestAlbumImport::parsesCsv_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QChar>("separator");
    QTest::addColumn<QList<QStringList>>("rows");
    QTest::addColumn<QList<qsizetype>>("lines");

    using Rows = QList<QStringList>;
    using Lines = QList<qsizetype>;
    QTest::newRow("commas, CR LF") << QStringLiteral("a,b\r\nc,d\r\n") << QChar(u',')
                                   << Rows{{"a", "b"}, {"c", "d"}} << Lines{1, 2};
    QTest::newRow("semicolons, LF") << QStringLiteral("a;b;c,d\ne;f,g;h\n") << QChar(u';')
                                    << Rows{{"a", "b", "c,d"}, {"e", "f,g", "h"}} << Lines{1, 2};
    QTest::newRow("tabs, bare CR") << QStringLiteral("a\tb\rc\td\r") << QChar(u'\t')
                                   << Rows{{"a", "b"}, {"c", "d"}} << Lines{1, 2};
    QTest::newRow("separator counted in the header row only, outside quotes")
        << QStringLiteral("\"x;y;z\",b,c\n1;2;3;4,5,6\n") << QChar(u',')
        << Rows{{"x;y;z", "b", "c"}, {"1;2;3;4", "5", "6"}} << Lines{1, 2};
    QTest::newRow("no final line break")
        << QStringLiteral("a,b\nc,d") << QChar(u',') << Rows{{"a", "b"}, {"c", "d"}} << Lines{1, 2};
    QTest::newRow("trailing empty lines dropped")
        << QStringLiteral("a,b\r\nc,d\r\n\r\n\r\n") << QChar(u',') << Rows{{"a", "b"}, {"c", "d"}}
        << Lines{1, 2};
    QTest::newRow("an empty line inside is kept as a row")
        << QStringLiteral("a,b\n\nc,d\n") << QChar(u',') << Rows{{"a", "b"}, {""}, {"c", "d"}}
        << Lines{1, 2, 3};
    QTest::newRow("empty cells, first and last")
        << QStringLiteral(",b,\n,,\n") << QChar(u',') << Rows{{"", "b", ""}, {"", "", ""}}
        << Lines{1, 2};
    QTest::newRow("quoted separator and doubled quotes")
        << QStringLiteral("a,b\n\"x, y\",\"He said \"\"hi\"\"\"\n") << QChar(u',')
        << Rows{{"a", "b"}, {"x, y", "He said \"hi\""}} << Lines{1, 2};
    QTest::newRow("line breaks inside quotes become LF, rows keep their first line")
        << QStringLiteral("a;b\r\n\"one\r\ntwo\ntree\";x\r\nc;d\r\n") << QChar(u';')
        << Rows{{"a", "b"}, {"one\ntwo\ntree", "x"}, {"c", "d"}} << Lines{1, 2, 5};
    QTest::newRow("an empty quoted cell") << QStringLiteral("a,\"\"\n\"\",b\n") << QChar(u',')
                                          << Rows{{"a", ""}, {"", "b"}} << Lines{1, 2};
    QTest::newRow("a quote inside an unquoted cell is kept")
        << QStringLiteral("a,b\n5\" screen,x\n") << QChar(u',')
        << Rows{{"a", "b"}, {"5\" screen", "x"}} << Lines{1, 2};
    QTest::newRow("one column") << QStringLiteral("Име\nАна\n") << QChar(u',')
                                << Rows{{"Име"}, {"Ана"}} << Lines{1, 2};
}

void TestAlbumImport::parsesCsv() {
    QFETCH(QString, text);
    QFETCH(QChar, separator);
    QFETCH(QList<QStringList>, rows);
    QFETCH(QList<qsizetype>, lines);
    const CsvTable table = parseCsv(text);
    QCOMPARE(table.problems, QStringList());
    QCOMPARE(table.separator, separator);
    QList<QStringList> cells;
    QList<qsizetype> starts;
    for (const CsvRow &row : table.rows) {
        cells << row.cells;
        starts << row.line;
    }
    QCOMPARE(cells, rows);
    QCOMPARE(starts, lines);
}

void TestAlbumImport::reportsBrokenQuoting_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("problems");
    QTest::newRow("quote never closed, named by the line it opens on")
        << QStringLiteral("a,b\nc,d\ne,\"f\ng,h\n")
        << QStringList{"line 3: a quoted cell is never closed; add the missing quote (\")"};
    QTest::newRow("text after a closing quote")
        << QStringLiteral("a,b\n\"c\"x,d\n")
        << QStringList{"line 2: text after the closing quote of a quoted cell; put the whole cell "
                       "in quotes and double any quote inside it"};
}

void TestAlbumImport::reportsBrokenQuoting() {
    QFETCH(QString, text);
    QFETCH(QStringList, problems);
    QCOMPARE(parseCsv(text).problems, problems);
}

void TestAlbumImport::readsFavouriteColours_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QColor>("colour");
    // The word the swatch goes by: a colour's word as written, nothing for numbers.
    QTest::addColumn<QString>("name");
    const QString numbers;
    QTest::newRow("R, G, B") << QStringLiteral("0, 153, 0") << QColor(0, 153, 0) << numbers;
    QTest::newRow("R,G,B without blanks, padded")
        << QStringLiteral(" 255,0,10 ") << QColor(255, 0, 10) << numbers;
    QTest::newRow("R; G; B") << QStringLiteral("1; 2; 3") << QColor(1, 2, 3) << numbers;
    QTest::newRow("R G B") << QStringLiteral("1 2 3") << QColor(1, 2, 3) << numbers;
    QTest::newRow("rgb(R, G, B)") << QStringLiteral("RGB(4, 5, 6)") << QColor(4, 5, 6) << numbers;
    QTest::newRow("#RRGGBB") << QStringLiteral("#00cc99") << QColor(0, 204, 153) << numbers;
    QTest::newRow("#RRGGBB upper case")
        << QStringLiteral("#00CC99") << QColor(0, 204, 153) << numbers;
    QTest::newRow("#RGB") << QStringLiteral("#0c9") << QColor(0, 204, 153) << numbers;
    QTest::newRow("English name") << QStringLiteral("green") << QColor(0, 128, 0)
                                  << QStringLiteral("green");
    QTest::newRow("English name with a blank and capitals")
        << QStringLiteral("Light Blue") << QColor(173, 216, 230) << QStringLiteral("Light Blue");
    // A Bulgarian word gives the shade the window names a swatch by that word.
    QTest::newRow("червен, masculine")
        << QStringLiteral("червен") << QColor(230, 0, 0) << QStringLiteral("червен");
    QTest::newRow("червена, feminine")
        << QStringLiteral("Червена") << QColor(230, 0, 0) << QStringLiteral("Червена");
    QTest::newRow("червено, neuter")
        << QStringLiteral("ЧЕРВЕНО") << QColor(230, 0, 0) << QStringLiteral("ЧЕРВЕНО");
    QTest::newRow("червени, plural")
        << QStringLiteral("червени") << QColor(230, 0, 0) << QStringLiteral("червени");
    QTest::newRow("синьо") << QStringLiteral("синьо") << QColor(0, 60, 230)
                           << QStringLiteral("синьо");
    QTest::newRow("бели, the plural of бял")
        << QStringLiteral("бели") << QColor(255, 255, 255) << QStringLiteral("бели");
    QTest::newRow("черна, without the e of черен")
        << QStringLiteral("черна") << QColor(0, 0, 0) << QStringLiteral("черна");
    QTest::newRow("светло синьо, in two words, padded and spaced")
        << QStringLiteral(" светло   синьо ") << QColor(100, 180, 255)
        << QStringLiteral("светло синьо");
    QTest::newRow("тъмно-син, hyphenated")
        << QStringLiteral("тъмно-син") << QColor(0, 0, 128) << QStringLiteral("тъмно-син");
    QTest::newRow("тюркоазено, as the window says it")
        << QStringLiteral("тюркоазено") << QColor(50, 210, 200) << QStringLiteral("тюркоазено");
    QTest::newRow("тюркоазна, the short form")
        << QStringLiteral("тюркоазна") << QColor(50, 210, 200) << QStringLiteral("тюркоазна");
    QTest::newRow("бордо, one form for all")
        << QStringLiteral("бордо") << QColor(128, 0, 0) << QStringLiteral("бордо");
    QTest::newRow("златиста, a shade the window calls yellow, keeps its word")
        << QStringLiteral("златиста") << QColor(255, 215, 0) << QStringLiteral("златиста");
}

void TestAlbumImport::readsFavouriteColours() {
    QFETCH(QString, text);
    QFETCH(QColor, colour);
    QFETCH(QString, name);
    const ParsedColour parsed = parseFavouriteColour(text);
    QCOMPARE(parsed.problem, QString());
    QVERIFY(parsed.colour.has_value());
    QCOMPARE(parsed.colour->rgb(), colour.rgb());
    QCOMPARE(parsed.name, name);
}

void TestAlbumImport::rejectsUnknownColours_data() {
    const QString forms = QStringLiteral("write it as the list below says");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("problem");
    QTest::newRow("a Bulgarian colour not in the list")
        << QStringLiteral("цикламено") << "unknown colour \"цикламено\"; " + forms;
    QTest::newRow("a misspelt English name")
        << QStringLiteral("gren") << "unknown colour \"gren\"; " + forms;
    QTest::newRow("transparent, which no swatch shows")
        << QStringLiteral("transparent") << "unknown colour \"transparent\"; " + forms;
    QTest::newRow("empty") << QStringLiteral(" ") << "no colour given; " + forms;
    QTest::newRow("a component over 255")
        << QStringLiteral("0, 256, 0")
        << QStringLiteral("\"0, 256, 0\": 256 is outside 0..255; each of red, green and blue is a "
                          "whole number from 0 to 255");
    QTest::newRow("two components only")
        << QStringLiteral("0, 153") << "unknown colour \"0, 153\"; " + forms;
    QTest::newRow("# with five digits")
        << QStringLiteral("#00cc9")
        << QStringLiteral("\"#00cc9\" is not a colour in the form \"#RRGGBB\": after # come six "
                          "hexadecimal digits 0-9, A-F (e.g. \"#009900\")");
    QTest::newRow("# with a letter past F")
        << QStringLiteral("#00cg99")
        << QStringLiteral("\"#00cg99\" is not a colour in the form \"#RRGGBB\": after # come six "
                          "hexadecimal digits 0-9, A-F (e.g. \"#009900\")");
}

void TestAlbumImport::rejectsUnknownColours() {
    QFETCH(QString, text);
    QFETCH(QString, problem);
    const ParsedColour parsed = parseFavouriteColour(text);
    QVERIFY(!parsed.colour.has_value());
    QCOMPARE(parsed.problem, problem);
}

void TestAlbumImport::ordersNamesNaturally() {
    QStringList names = {"Снимка 10", "снимка 9", "Снимка 2", "1. клас",  "10. клас",
                         "2. клас",   "a",        "B",        "Снимка 02"};
    std::sort(names.begin(), names.end(), naturalLess);
    const QStringList expected = {"1. клас",   "2. клас",  "10. клас", "a",        "B",
                                  "Снимка 02", "Снимка 2", "снимка 9", "Снимка 10"};
    QCOMPARE(names, expected);
}

// The default album, read and written again, comes back byte for byte: the import writes the
// layout a person keeps by hand.
void TestAlbumImport::writesAlbumJsonInTheAlbumsOwnLayout() {
    QFile file(QString::fromUtf8(kDefaultAlbumJson));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray json = file.readAll();
    Album album;
    QString error;
    QVERIFY2(Album::fromJson(json, {}, &album, &error), qPrintable(error));
    QCOMPARE(albumformat::writeAlbum(album), json);
}

void TestAlbumImport::importsTheStandardFolder() {
    SourceFolder source;
    const ImportReport report = source.import();
    QVERIFY2(report.succeeded(), qPrintable(lines(report.errors)));
    QCOMPARE(report.warnings, QStringList());
    QCOMPARE(report.summary,
             source.outPath() + QStringLiteral(": 3 classmates, 2 questions, 2 school years with "
                                               "3 photos (answers.csv read as UTF-8, "
                                               "comma-separated); sample photos for 3 of 3 (3 by "
                                               "number), favourite-hero pictures for 3 of 3 (3 by "
                                               "number)"));

    const AlbumCheck check = checkAlbum(source.outPath() + QStringLiteral("/album.json"));
    QVERIFY2(check.passed(), qPrintable(lines(check.errors)));
    QCOMPARE(check.warnings, QStringList());

    const Album album = readAlbum(source.outPath());
    QCOMPARE(album.webAddress, QStringLiteral("www.example.org"));
    QCOMPARE(album.introduction, QStringLiteral("Нашият зорвел.\r\nЗа спомен от 3. клас.\r\n"));
    QCOMPARE(album.questions, kStandardQuestions);
    QCOMPARE(album.participants.size(), 3);
    for (int i = 0; i < 3; ++i) {
        const Participant &p = album.participants.at(i);
        QCOMPARE(p.caption, kStandardCaptions.at(i));
        QCOMPARE(p.answers, kStandardAnswers.at(i));
        QCOMPARE(shown(p.colour), kStandardColours.at(i));
        QCOMPARE(p.colourName, kStandardColourNames.at(i));
        QCOMPARE(p.photo, QStringLiteral("pictures/photo-0%1.jpg").arg(i + 1));
        QCOMPARE(p.hero, QStringLiteral("pictures/hero-0%1.jpg").arg(i + 1));
    }
    QCOMPARE(album.years.size(), 2);
    QCOMPARE(album.years.at(0).caption, QStringLiteral("1. клас"));
    QCOMPARE(album.years.at(0).photos.size(), 2);
    QCOMPARE(album.years.at(0).photos.at(0).caption, QStringLiteral("Снимка 2"));
    QCOMPARE(album.years.at(0).photos.at(0).picture, QStringLiteral("pictures/archive-1-01.jpg"));
    QCOMPARE(album.years.at(0).photos.at(1).caption, QStringLiteral("Снимка 10"));
    QCOMPARE(album.years.at(0).photos.at(1).picture, QStringLiteral("pictures/archive-1-02.jpg"));
    QCOMPARE(album.years.at(1).caption, QStringLiteral("2. клас"));
    QCOMPARE(album.years.at(1).photos.size(), 1);
    QCOMPARE(album.years.at(1).photos.at(0).caption, QStringLiteral("Екскурзия"));

    // The pictures are the teacher's files, byte for byte, under safe names.
    QFile original(source.filePath(QStringLiteral("archive/1. клас/Снимка 10.jpg")));
    QFile copy(source.outPath() + QStringLiteral("/pictures/archive-1-02.jpg"));
    QVERIFY(original.open(QIODevice::ReadOnly) && copy.open(QIODevice::ReadOnly));
    QCOMPARE(copy.readAll(), original.readAll());
    QCOMPARE(folderListing(source.outPath()),
             (QStringList{
                 "/.album_import", "/album.json", "/pictures", "/pictures/archive-1-01.jpg",
                 "/pictures/archive-1-02.jpg", "/pictures/archive-2-01.jpg",
                 "/pictures/hero-01.jpg", "/pictures/hero-02.jpg", "/pictures/hero-03.jpg",
                 "/pictures/photo-01.jpg", "/pictures/photo-02.jpg", "/pictures/photo-03.jpg"}));
}

// The same answers however the spreadsheet saved them, down to what the window's text box
// shows for each classmate.
void TestAlbumImport::importedAlbumShowsTheCsvAnswers_data() {
    QTest::addColumn<QByteArray>("csv");
    QTest::addColumn<QString>("readAs");

    const QString semicolons =
        QString(kStandardCsv)
            .replace(u',', u';')
            .replace(QStringLiteral("\"0; 153; 0\""), QStringLiteral("\"0, 153, 0\""))
            .replace(QStringLiteral("В планината; с палатка"),
                     QStringLiteral("В планината, с палатка"));
    const QString tabs = QString(semicolons).replace(u';', u'\t');
    QStringEncoder utf16le(QStringConverter::Utf16LE);
    QStringEncoder utf16be(QStringConverter::Utf16BE);
    QTest::newRow("Windows-1251, semicolons, a quoted multi-line answer")
        << toWindows1251(semicolons) << QStringLiteral("Windows-1251, semicolon-separated");
    QTest::newRow("UTF-8 with its mark, commas, LF line ends")
        << QByteArray("\xEF\xBB\xBF") +
               QString(kStandardCsv).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).toUtf8()
        << QStringLiteral("UTF-8, comma-separated");
    QTest::newRow("UTF-16 little-endian, tabs (a spreadsheet's \"Unicode text\")")
        << QByteArray("\xFF\xFE") + QByteArray(utf16le(tabs))
        << QStringLiteral("UTF-16 little-endian, tab-separated");
    QTest::newRow("UTF-16 big-endian, semicolons, trailing empty line")
        << QByteArray("\xFE\xFF") + QByteArray(utf16be(semicolons + QStringLiteral("\r\n")))
        << QStringLiteral("UTF-16 big-endian, semicolon-separated");
    QTest::newRow("rows of bare separators left at the end")
        << (semicolons + QStringLiteral(";;;;\r\n;;;;\r\n")).toUtf8()
        << QStringLiteral("UTF-8, semicolon-separated");
}

void TestAlbumImport::importedAlbumShowsTheCsvAnswers() {
    QFETCH(QByteArray, csv);
    QFETCH(QString, readAs);
    SourceFolder source;
    source.write(QStringLiteral("answers.csv"), csv);
    const ImportReport report = source.import();
    QVERIFY2(report.succeeded(), qPrintable(lines(report.errors)));
    QVERIFY2(report.summary.contains(QStringLiteral("(answers.csv read as ") + readAs + u')'),
             qPrintable(report.summary));
    const AlbumCheck check = checkAlbum(source.outPath() + QStringLiteral("/album.json"));
    QVERIFY2(check.passed(), qPrintable(lines(check.errors)));

    const Album album = readAlbum(source.outPath());
    QCOMPARE(album.participants.size(), 3);
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(album.participants.at(i).caption, kStandardCaptions.at(i));
        QCOMPARE(shown(album.participants.at(i).colour), kStandardColours.at(i));
        // Built by hand from the cells, in the text box's own layout.
        QString expected = QStringLiteral("Отговори на избрания с номер %1\r\n").arg(i + 1);
        for (int q = 0; q < kStandardQuestions.size(); ++q)
            expected += QStringLiteral("Въпрос: ") + kStandardQuestions.at(q) +
                        QStringLiteral("\r\n") + kStandardAnswers.at(i).at(q) +
                        QStringLiteral("\r\n\r\n");
        QCOMPARE(participantText(album, i), expected);
    }
}

// A picture keeps its real format whatever its name says, and a format the album builds from
// (PNG here) is taken as it is.
void TestAlbumImport::importsPicturesByContent() {
    SourceFolder source;
    source.remove(QStringLiteral("photos/02.jpg"));
    source.write(QStringLiteral("photos/2.png"), picture("png"));
    source.write(QStringLiteral("heroes/03.jpg"), picture("png"));
    source.write(QStringLiteral("photos/Thumbs.db"), "not a picture");
    source.write(QStringLiteral("photos/.DS_Store"), "not a picture");
    const ImportReport report = source.import();
    QVERIFY2(report.succeeded(), qPrintable(lines(report.errors)));
    const Album album = readAlbum(source.outPath());
    QCOMPARE(album.participants.at(1).photo, QStringLiteral("pictures/photo-02.png"));
    QCOMPARE(album.participants.at(2).hero, QStringLiteral("pictures/hero-03.png"));
    QVERIFY(!QFileInfo::exists(source.outPath() + QStringLiteral("/pictures/Thumbs.db")));
    const AlbumCheck check = checkAlbum(source.outPath() + QStringLiteral("/album.json"));
    QVERIFY2(check.passed(), qPrintable(lines(check.errors)));
}

void TestAlbumImport::reportsEveryFault_data() {
    QTest::addColumn<QStringList>("changes");
    QTest::addColumn<QStringList>("errors");

    const QString header =
        QStringLiteral("Клеймо за време,Име,Любим цвят,Къде бихте искали да отидете? ,Любим виц\n");
    const QString ana = QStringLiteral("t,Ана Петрова,червена,На море,Виц\n");
    const QString boris = QStringLiteral("t,Борис Иванов,син,Вкъщи,Виц\n");
    const QString vera = QStringLiteral("t,Вера Колева,бяло,Навън,Виц\n");
    const auto csv = [](const QString &text) { return QStringLiteral("answers.csv=") + text; };

    QTest::newRow("no answers.csv")
        << QStringList{"answers.csv=-"}
        << QStringList{"answers.csv: missing; save the form's answers in @SOURCE@ as answers.csv "
                       "(CSV), answers.xlsx (Excel, Microsoft Forms) or answers.ods (LibreOffice)"};
    QTest::newRow("empty answers.csv")
        << QStringList{"answers.csv=empty"}
        << QStringList{"answers.csv: the file is empty; it needs a header row and one row per "
                       "classmate"};
    QTest::newRow("header only")
        << QStringList{csv(header)}
        << QStringList{"answers.csv: no classmates; add one row per classmate under the header "
                       "row"};
    QTest::newRow("no Име column")
        << QStringList{csv("Клеймо за време,Име и фамилия,Любим цвят,Въпрос\nt,Ана,син,Да\n")}
        << QStringList{"answers.csv: header row: no column headed \"Име\" (or \"Name\"); the menu "
                       "shows each classmate by what it holds"};
    QTest::newRow("no colour column, English headings")
        << QStringList{csv("Timestamp,Name,Question\nt,Ann,Yes\n")}
        << QStringList{"answers.csv: header row: no column headed \"Любим цвят\" (or \"Favourite "
                       "colour\"); each classmate's swatch shows it"};
    QTest::newRow("no questions")
        << QStringList{csv("Име,Любим цвят\nАна,син\n")}
        << QStringList{"answers.csv: header row: no questions; every column other than the name, "
                       "the favourite colour and the time stamp is a question, headed by its "
                       "text"};
    QTest::newRow("two Име columns")
        << QStringList{csv(
               "Име,Любим цвят,Въпрос, име \nАна,син,Да,Ана\nБорис,син,Да,Б\nВера,син,Да,В\n")}
        << QStringList{"answers.csv: header row: columns A and D are both headed \"име\"; keep "
                       "one"};
    QTest::newRow("answers under an empty heading")
        << QStringList{csv("Име,Любим цвят,Въпрос,\nАна,син,Да,Още\nБорис,син,Да,\nВера,син,Да,\n")}
        << QStringList{"answers.csv: column D: answers without a heading; write the question in "
                       "the header row"};
    QTest::newRow("a row with too few cells")
        << QStringList{csv(header + ana + QStringLiteral("t,Борис Иванов,син,Вкъщи\n") + vera)}
        << QStringList{"answers.csv: row 3 (classmate 02, \"Борис Иванов\"): 4 cells, but the "
                       "header row has 5 columns; a cell is missing, or a cell's line break is "
                       "not inside quotes"};
    QTest::newRow("a row with too many cells")
        << QStringList{csv(header + ana + QStringLiteral("t,Борис Иванов,син,Вкъщи,Виц, нали\n") +
                           vera)}
        << QStringList{"answers.csv: row 3 (classmate 02, \"Борис Иванов\"): 6 cells, but the "
                       "header row has 5 columns; put a cell that holds a comma in quotes"};
    QTest::newRow("an empty row between classmates")
        << QStringList{csv(header + ana + QStringLiteral(",,,,\n") + boris + vera)}
        << QStringList{
               "answers.csv: row 3: empty; delete it, or fill it in (classmates are numbered by "
               "their rows, and photos/NN and heroes/NN follow that number)"};
    QTest::newRow("unknown colour")
        << QStringList{csv(header + ana + QStringLiteral("t,Борис Иванов,цикламено,Вкъщи,Виц\n") +
                           vera)}
        << QStringList{
               "answers.csv: row 3 (classmate 02, \"Борис Иванов\"), column C \"Любим цвят\": "
               "unknown colour \"цикламено\"; write it as the list below says"};
    QTest::newRow("two classmates with the same name")
        << QStringList{csv(header + ana + boris +
                           QStringLiteral("t, Ана Петрова ,бяло,Навън,Виц\n"))}
        << QStringList{"answers.csv: row 4 (classmate 03, \"Ана Петрова\"), column B \"Име\": the "
                       "same name as row 2 (classmate 01); the menu needs names that differ (add "
                       "an initial or a surname)"};
    QTest::newRow("a classmate without a name")
        << QStringList{csv(header + ana + QStringLiteral("t, ,син,Вкъщи,Виц\n") + vera)}
        << QStringList{"answers.csv: row 3 (classmate 02), column B \"Име\": no name; the menu "
                       "needs one"};
    QTest::newRow("a name on two lines")
        << QStringList{csv(header + ana + QStringLiteral("t,\"Борис\nИванов\",син,Вкъщи,Виц\n") +
                           vera)}
        << QStringList{"answers.csv: row 3 (classmate 02, \"Борис Иванов\"), column B \"Име\": the "
                       "name spans several lines; write it on one line"};
    QTest::newRow("an unanswered question")
        << QStringList{csv(header + ana + QStringLiteral("t,Борис Иванов,син,  ,Виц\n") + vera)}
        << QStringList{"answers.csv: row 3 (classmate 02, \"Борис Иванов\"), column D \"Къде бихте "
                       "искали да отидете?\": no answer; every question needs one (a dash \"-\" "
                       "will do)"};
    QTest::newRow("an unclosed quote")
        << QStringList{csv(header + ana + QStringLiteral("t,Борис Иванов,син,\"Вкъщи,Виц\n") +
                           vera)}
        << QStringList{"answers.csv: line 3: a quoted cell is never closed; add the missing quote "
                       "(\")"};
    QTest::newRow("no heroes folder")
        << QStringList{"heroes=-"}
        << QStringList{"heroes: missing; put each classmate's favourite-hero picture there, in a "
                       "file named after them as answers.csv writes the name (heroes/<name>.jpg), "
                       "as a form service's upload folder holds them, or by their number "
                       "(heroes/01.jpg for the first row of answers.csv)"};
    QTest::newRow("a photo for a classmate who is not there")
        << QStringList{"photos/04.jpg=jpg"}
        << QStringList{"photos/04.jpg: there is no classmate 04; answers.csv has 3"};
    QTest::newRow("two photos for one classmate")
        << QStringList{"photos/2.png=png"}
        << QStringList{"photos/2.png: a second sample photo for classmate 02 (\"Борис Иванов\", "
                       "row 3 of answers.csv), beside photos/02.jpg; keep one"};
    QTest::newRow("a photo named neither by a name nor by a number")
        << QStringList{"photos/IMG_5678.jpg=jpg"}
        << QStringList{"photos/IMG_5678.jpg: holds no classmate's name from answers.csv; name it "
                       "after the classmate as answers.csv writes the name, e.g. \"Ана "
                       "Петрова.jpg\", keep what a form service wrote before it, e.g. \"IMG_1234 "
                       "- Ана Петрова.jpg\", or use their number, e.g. \"01.jpg\""};
    QTest::newRow("an empty picture")
        << QStringList{"heroes/02.jpg=empty"} << QStringList{"heroes/02.jpg: the file is empty"};
    QTest::newRow("a HEIC photo")
        << QStringList{"photos/01.jpg=-", "photos/01.heic=heic"}
        << QStringList{"photos/01.heic: HEIC is not supported: export the photo as JPEG"};
    QTest::newRow("not a picture")
        << QStringList{"photos/01.jpg=text"}
        << QStringList{"photos/01.jpg: not a picture the build can read (JPEG, PNG, WebP, TIFF, "
                       "GIF or BMP): export it as JPEG"};
    QTest::newRow("more years than the archive menu holds")
        << QStringList{"archive/3. клас/а.jpg=jpg", "archive/4. клас/а.jpg=jpg",
                       "archive/5. клас/а.jpg=jpg", "archive/10. клас/а.jpg=jpg",
                       "archive/6. клас/а.jpg=jpg"}
        << QStringList{"archive: 7 school years, but the archive menu has room for 5; remove or "
                       "merge \"6. клас\", \"10. клас\""};
    QTest::newRow("a year without photos")
        << QStringList{"archive/2. клас/Екскурзия.jpg=-", "archive/2. клас/Thumbs.db=text"}
        << QStringList{"archive/2. клас: no photos; a school year needs at least one"};
    QTest::newRow("a photo outside the years")
        << QStringList{"archive/Абитуриенти.jpg=jpg"}
        << QStringList{"archive/Абитуриенти.jpg: a photo outside a school year's folder; move it "
                       "into archive/<school year>/"};
    QTest::newRow("two archive photos with one caption")
        << QStringList{"archive/2. клас/Екскурзия.png=png"}
        << QStringList{"archive/2. клас/Екскурзия.png: the same caption \"Екскурзия\" as "
                       "archive/2. клас/Екскурзия.jpg; rename one of them"};
    QTest::newRow("no archive")
        << QStringList{"archive=-"}
        << QStringList{"archive: missing; put the class photos in archive/<school year>/"
                       "<caption>.jpg, one folder for each school year (at most 5)"};
}

void TestAlbumImport::reportsEveryFault() {
    QFETCH(QStringList, changes);
    QFETCH(QStringList, errors);
    SourceFolder source;
    apply(source, changes);
    const ImportReport report = source.import();
    errors.replaceInStrings(QStringLiteral("@SOURCE@"), source.path());
    QCOMPARE(lines(report.errors), lines(errors));
    QVERIFY(!QFileInfo::exists(source.outPath()));
}

// Faults in every file at once are all reported, in the order of the files.
void TestAlbumImport::collectsAllFaultsAndWritesNothing() {
    SourceFolder source;
    apply(source, {"answers.csv=Име;Любим цвят;Въпрос\r\nАна;зелено;Да\r\nБорис;небесен;Не\r\n",
                   "photos/01.jpg=-", "heroes/02.jpg=text", "archive=-"});
    const ImportReport report = source.import();
    const QStringList expected = {
        "answers.csv: row 3 (classmate 02, \"Борис\"), column B \"Любим цвят\": unknown colour "
        "\"небесен\"; write it as the list below says",
        "photos/03.jpg: there is no classmate 03; answers.csv has 2",
        "heroes/02.jpg: not a picture the build can read (JPEG, PNG, WebP, TIFF, GIF or BMP): "
        "export it as JPEG",
        "heroes/03.jpg: there is no classmate 03; answers.csv has 2",
        "archive: missing; put the class photos in archive/<school year>/<caption>.jpg, one "
        "folder for each school year (at most 5)"};
    QCOMPARE(lines(report.errors), lines(expected));
    QCOMPARE(report.summary, QString());
    QVERIFY(!QFileInfo::exists(source.outPath()));
    // Nothing left beside it either: the staging folder went with the failure.
    QCOMPARE(QDir(QFileInfo(source.outPath()).absolutePath())
                 .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList{"source"});
}

void TestAlbumImport::replacesOnlyAnEarlierImport_data() {
    QTest::addColumn<QStringList>("existing"); // files already in OUT_DIR
    QTest::addColumn<QString>("refusal");      // empty: replaced; @OUT@ stands for OUT_DIR
    const QString notOurs = QStringLiteral("@OUT@: not empty, and not an album this tool made; "
                                           "choose a new or empty folder (nothing was written)");
    QTest::newRow("an empty folder") << QStringList{} << "";
    QTest::newRow("an earlier import")
        << QStringList{".album_import", "album.json", "pictures/photo-09.jpg"} << "";
    QTest::newRow("a folder of someone's own")
        << QStringList{"album.json", "pictures/photo-01.jpg"} << notOurs;
    QTest::newRow("an earlier import with a file added by hand")
        << QStringList{".album_import", "album.json", "notes.txt"}
        << "@OUT@/notes.txt: album_import did not make this, and running it again replaces all "
           "of @OUT@; move it out of @OUT@ first (nothing was written)";
    QTest::newRow("an earlier import with a note deep in its pictures")
        << QStringList{".album_import", "album.json", "pictures/photo-01.jpg",
                       "pictures/notes/keep.txt"}
        << "@OUT@/pictures/notes: album_import did not make this, and running it again replaces "
           "all of @OUT@; move it out of @OUT@ first (nothing was written)";
}

void TestAlbumImport::replacesOnlyAnEarlierImport() {
    QFETCH(QStringList, existing);
    QFETCH(QString, refusal);
    SourceFolder source;
    QVERIFY(QDir().mkpath(source.outPath()));
    for (const QString &file : existing)
        writeFile(source.outPath() + u'/' + file, "earlier");
    const QStringList before = folderListing(source.outPath());

    const ImportReport report = source.import();
    if (refusal.isEmpty()) {
        QVERIFY2(report.succeeded(), qPrintable(lines(report.errors)));
        QVERIFY(!QFileInfo::exists(source.outPath() + QStringLiteral("/pictures/photo-09.jpg")));
        QVERIFY(checkAlbum(source.outPath() + QStringLiteral("/album.json")).passed());
    } else {
        QCOMPARE(report.errors,
                 QStringList{refusal.replace(QStringLiteral("@OUT@"), source.outPath())});
        QCOMPARE(folderListing(source.outPath()), before);
    }
    // Either way, no staging or set-aside folder is left beside it.
    QCOMPARE(QDir(QFileInfo(source.outPath()).absolutePath())
                 .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             (QStringList{"album", "source"}));
}

// Children's photos in a source tree are one "git add ." away from a public repository.
void TestAlbumImport::warnsWhenTheAlbumIsInARepository() {
    SourceFolder source;
    const QString tree = QFileInfo(source.outPath()).absolutePath();
    QVERIFY(QDir(tree).mkdir(QStringLiteral(".git")));
    const ImportReport report = source.import();
    QVERIFY2(report.succeeded(), qPrintable(lines(report.errors)));
    QCOMPARE(report.warnings,
             QStringList{source.outPath() +
                         QStringLiteral(": warning: inside the git working tree %1; never commit "
                                        "it (children's photos stay out of public "
                                        "repositories): move it outside, or list it in "
                                        ".gitignore")
                             .arg(tree)});
}

// Windows-1251, semicolons and a quoted answer over three lines, through album_import, then
// album_check and album_compile as the build runs them.
void TestAlbumImport::toolsTakeTheImportToCompiledCode() {
    SourceFolder source;
    source.write(QStringLiteral("answers.csv"),
                 toWindows1251(u"Име;Любим цвят;Любим виц\r\n"
                               u"Ана;синьо;\"Първи ред;\r\nвтори \"\"ред\"\"\r\nтрети ред\"\r\n"));
    source.remove(QStringLiteral("photos/02.jpg"));
    source.remove(QStringLiteral("photos/03.jpg"));
    source.remove(QStringLiteral("heroes/02.jpg"));
    source.remove(QStringLiteral("heroes/03.jpg"));
    source.remove(QStringLiteral("heroes/01.jpg"));
    source.write(QStringLiteral("heroes/01.png"), picture("png", QSize(300, 400)));

    const ToolRun import =
        runTool(ZORVEL_ALBUM_IMPORT, {QStringLiteral("--web-address"), QStringLiteral("www.3a.bg"),
                                      source.path(), source.outPath()});
    QCOMPARE(import.err, QString());
    QCOMPARE(import.out,
             source.outPath() + QStringLiteral(": 1 classmate, 1 question, 2 school years with 3 "
                                               "photos (answers.csv read as Windows-1251, "
                                               "semicolon-separated); sample photos for 1 of 1 "
                                               "(1 by number), favourite-hero pictures for 1 of 1 "
                                               "(1 by number)\n"));
    QCOMPARE(import.exitCode, 0);

    const QString json = source.outPath() + QStringLiteral("/album.json");
    const ToolRun check = runTool(ZORVEL_ALBUM_CHECK, {json});
    QCOMPARE(check.err, QString());
    QCOMPARE(check.exitCode, 0);

    const QString code = source.outPath() + QStringLiteral("-code.cpp");
    const ToolRun compile = runTool(ZORVEL_ALBUM_COMPILE, {json, code});
    QCOMPARE(compile.err, QString());
    QCOMPARE(compile.exitCode, 0);
    QVERIFY(QFileInfo(code).size() > 0);

    const Album album = readAlbum(source.outPath());
    QCOMPARE(album.webAddress, QStringLiteral("www.3a.bg"));
    QCOMPARE(album.participants.at(0).answers,
             QStringList{QStringLiteral("Първи ред;\r\nвтори \"ред\"\r\nтрети ред")});
    QCOMPARE(album.participants.at(0).colour, (Rgb{0, 60, 230}));
}

void TestAlbumImport::toolExitsWithItsFaults_data() {
    QTest::addColumn<QStringList>("arguments"); // @SOURCE@ and @OUT@ stand for the folders
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("err");
    const QString usage =
        QStringLiteral("usage: album_import [--web-address ADDRESS] SOURCE_DIR OUT_DIR\n"
                       "SOURCE_DIR holds answers.csv (or answers.xlsx, answers.ods), photos/, "
                       "heroes/, archive/ and, if you like, introduction.txt;\nOUT_DIR becomes the "
                       "album folder to build with cmake "
                       "-DZORVEL_ALBUM=OUT_DIR.\n");
    QTest::newRow("no arguments") << QStringList{} << 2 << usage;
    QTest::newRow("one folder only") << QStringList{"@SOURCE@"} << 2 << usage;
    QTest::newRow("--web-address without its value")
        << QStringList{"@SOURCE@", "@OUT@", "--web-address"} << 2 << usage;
    QTest::newRow("faults, counted at the end")
        << QStringList{"@SOURCE@/photos", "@OUT@"} << 1
        << QStringLiteral("answers.csv: missing; save the form's answers in @SOURCE@/photos as "
                          "answers.csv (CSV), answers.xlsx (Excel, Microsoft Forms) or answers.ods "
                          "(LibreOffice)\n"
                          "photos: missing; put each classmate's sample photo there, in a file "
                          "named after them as answers.csv writes the name (photos/<name>.jpg), as "
                          "a form service's upload folder holds them, or by their number "
                          "(photos/01.jpg for the first row of answers.csv)\n"
                          "heroes: missing; put each classmate's favourite-hero picture there, in "
                          "a file named after them as answers.csv writes the name "
                          "(heroes/<name>.jpg), as a form service's upload folder holds them, or "
                          "by their number (heroes/01.jpg for the first row of answers.csv)\n"
                          "archive: missing; put the class photos in archive/<school year>/"
                          "<caption>.jpg, one folder for each school year (at most 5)\n"
                          "album_import: 4 problems; nothing was written to @OUT@\n");
    QTest::newRow("an empty web address")
        << QStringList{"--web-address", " ", "@SOURCE@", "@OUT@"} << 1
        << QStringLiteral("--web-address: empty; the window's title needs one\n"
                          "album_import: 1 problem; nothing was written to @OUT@\n");
}

void TestAlbumImport::toolExitsWithItsFaults() {
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, err);
    SourceFolder source;
    arguments.replaceInStrings(QStringLiteral("@SOURCE@"), source.path())
        .replaceInStrings(QStringLiteral("@OUT@"), source.outPath());
    err.replace(QStringLiteral("@SOURCE@"), source.path())
        .replace(QStringLiteral("@OUT@"), source.outPath());
    const ToolRun run = runTool(ZORVEL_ALBUM_IMPORT, arguments);
    QCOMPARE(run.err, err);
    QCOMPARE(run.out, QString());
    QCOMPARE(run.exitCode, exitCode);
    QVERIFY(!QFileInfo::exists(source.outPath()));
}

// Every name the window gives a swatch, in the forms a child writes it, is a colour the import
// reads, and the colour it reads is one the window calls by that same name. The names are
// gathered from the window's own naming over the whole colour cube, not from a list.
void TestAlbumImport::readsEveryColourNameTheWindowSays() {
    constexpr int kStep = 15; // 18 values per channel, 0..255
    QSet<QString> names;
    for (int r = 0; r <= 255; r += kStep)
        for (int g = 0; g <= 255; g += kStep)
            for (int b = 0; b <= 255; b += kStep)
                names.insert(colourName(r, g, b));
    QVERIFY(names.contains(QStringLiteral("тюркоазено")));
    QVERIFY(names.size() >= 20);
    for (const QString &name : std::as_const(names)) {
        const ParsedColour parsed = parseFavouriteColour(name);
        QVERIFY2(parsed.colour.has_value(),
                 qPrintable(name + QStringLiteral(": ") + parsed.problem));
        QCOMPARE(colourName(parsed.colour->red(), parsed.colour->green(), parsed.colour->blue()),
                 name);
        // The masculine, feminine and plural forms mean the same colour.
        QVERIFY2(name.endsWith(u'о'), qPrintable(name));
        const QString stem = name.chopped(1);
        QStringList forms;
        if (stem.endsWith(u'ь')) // синьо: син, синя, сини
            forms << stem.chopped(1) << stem.chopped(1) + u'я' << stem.chopped(1) + u'и';
        else if (name == u"бяло") // the one word whose plural changes its vowel
            forms << QStringLiteral("бял") << QStringLiteral("бяла") << QStringLiteral("бели");
        else
            forms << stem + u'а' << stem + u'и';
        for (const QString &form : std::as_const(forms)) {
            const ParsedColour other = parseFavouriteColour(form);
            QVERIFY2(other.colour.has_value(),
                     qPrintable(form + QStringLiteral(": ") + other.problem));
            QCOMPARE(other.colour->rgb(), parsed.colour->rgb());
        }
    }
}

// However many rows have a colour the import cannot read, how to write one is said once,
// after the faults.
void TestAlbumImport::saysHowToWriteAColourOnce() {
    SourceFolder source;
    source.write(QStringLiteral("answers.csv"),
                 QStringLiteral("Име,Любим цвят,Въпрос\nАна,небесен,Да\nБорис,,Не\nВера,gren,Да\n")
                     .toUtf8());
    const ImportReport report = source.import();
    QCOMPARE(report.errors.size(), 3);
    for (const QString &error : report.errors)
        QVERIFY2(error.endsWith(QStringLiteral("write it as the list below says")),
                 qPrintable(error));
    QCOMPARE(report.notes, QStringList{colourGuide()});
    QVERIFY(colourGuide().contains(QStringLiteral("тюркоазен")));

    const ToolRun run = runTool(ZORVEL_ALBUM_IMPORT, {source.path(), source.outPath()});
    QCOMPARE(run.err.count(colourGuide()), 1);
    QVERIFY(run.err.indexOf(colourGuide()) > run.err.lastIndexOf(QStringLiteral("gren")));
}

// What the build would refuse in the album is said where the teacher wrote it, once.
void TestAlbumImport::reportsAlbumRulesWhereTheTeacherFixesThem_data() {
    QTest::addColumn<QStringList>("changes");
    QTest::addColumn<QStringList>("errors");

    QString csv = kStandardCsv;
    const auto answers = [](QString text, const QString &from, const QString &to) {
        return QStringLiteral("answers.csv=") + text.replace(from, to);
    };
    QTest::newRow("an archive photo's name too long for the menu")
        << QStringList{"archive/1. клас/Посещение в Националния исторически музей.jpg=jpg"}
        << QStringList{"archive/1. клас/Посещение в Националния исторически музей.jpg: the name "
                       "has 41 characters, more than the menu has room for; rename the file to "
                       "at most 30 characters (the extension aside), e.g. \"Посещение в "
                       "Националния.jpg\""};
    QTest::newRow("a school year's folder name too long for the menu")
        << QStringList{"archive/Трети клас, учебната 2024-2025 година/Снимка.jpg=jpg"}
        << QStringList{"archive/Трети клас, учебната 2024-2025 година: the name has 37 "
                       "characters, more than the menu has room for; rename the folder to at "
                       "most 30 characters, e.g. \"Трети клас, учебната 2024-2025\""};
    QTest::newRow("a name too long for the menu")
        << QStringList{answers(csv, "Ана Петрова", "Анастасия-Александра Константинова-Георгиева")}
        << QStringList{"answers.csv: row 2 (classmate 01, \"Анастасия-Александра "
                       "Константинова-Георгиева\"), column B \"Име\": 44 characters, more than "
                       "the menu has room for; shorten it to at most 40, e.g. "
                       "\"Анастасия-Александра\""};
    QTest::newRow("a tab inside an answer")
        << QStringList{answers(csv, "Вкъщи", "Вкъщи\tс книга")}
        << QStringList{"answers.csv: row 4 (classmate 03, \"Вера Колева\"), column D \"Къде "
                       "бихте искали да отидете?\": a tab (U+0009) at character 6; remove it"};
    QTest::newRow("an answer of a zero-width space only")
        << QStringList{answers(csv, "Вкъщи", "\u200B")}
        << QStringList{"answers.csv: row 4 (classmate 03, \"Вера Колева\"), column D \"Къде "
                       "бихте искали да отидете?\": only invisible characters; write the text "
                       "itself"};
    QTest::newRow("a control character in a name")
        << QStringList{answers(csv, "Борис Иванов", "Борис\u0007 Иванов")}
        << QStringList{"answers.csv: row 3 (classmate 02, \"Борис\u0007 Иванов\"), column B "
                       "\"Име\": a control character (U+0007) at character 6; remove it"};
    QTest::newRow("a question of invisible characters only")
        << QStringList{answers(csv, "Любим виц", "\u200B\u2060")}
        << QStringList{"answers.csv: header row, column E \"\u200B\u2060\": only invisible "
                       "characters; write the text itself"};
    QTest::newRow("a control character in the introduction")
        << QStringList{"introduction.txt=Нашият зорвел.\n\nЗа спомен\x01 от 3. клас.\n"}
        << QStringList{"introduction.txt: line 3: a control character (U+0001) at character "
                       "10; remove it"};
    QTest::newRow("a control character in a photo's name")
        << QStringList{"archive/2. клас/Ек\u007Fскурзия.jpg=jpg"}
        << QStringList{"archive/2. клас/Ек\u007Fскурзия.jpg: in the name: a control character "
                       "(U+007F) at character 3; remove it"};
}

void TestAlbumImport::reportsAlbumRulesWhereTheTeacherFixesThem() {
    QFETCH(QStringList, changes);
    QFETCH(QStringList, errors);
    SourceFolder source;
    apply(source, changes);
    const ImportReport report = source.import();
    QCOMPARE(lines(report.errors), lines(errors));
    QVERIFY(!QFileInfo::exists(source.outPath()));
}

// A folder with every such fault at once, fixed the way the messages say, imports; and what it
// imports the build's own check takes.
void TestAlbumImport::followingTheAdviceGivesAnAlbumTheBuildTakes() {
    SourceFolder source;
    QString csv = kStandardCsv;
    csv.replace(QStringLiteral("Ана Петрова"),
                QStringLiteral("Анастасия-Александра Константинова-Георгиева"))
        .replace(QStringLiteral("Вкъщи"), QStringLiteral("Вкъщи\tс книга"))
        .replace(QStringLiteral("-\r\n"), QStringLiteral("\u200B\r\n"));
    apply(source, {QStringLiteral("answers.csv=") + csv,
                   "archive/1. клас/Посещение в Националния исторически музей.jpg=jpg",
                   "archive/Трети клас, учебната 2024-2025 година/Снимка.jpg=jpg"});
    const ImportReport faulty = source.import();
    QCOMPARE(faulty.errors.size(), 5);
    for (const QString &error : faulty.errors)
        QVERIFY2(!error.contains(QStringLiteral("album.json")), qPrintable(error));

    // Each suggested name, taken as it is.
    const auto suggestion = [&faulty](const QString &start) {
        for (const QString &error : faulty.errors)
            if (error.startsWith(start))
                return error.section(QStringLiteral("e.g. \""), 1).chopped(1);
        qFatal("no fault for %s", qPrintable(start));
    };
    const QString photo =
        QStringLiteral("archive/1. клас/Посещение в Националния исторически музей.jpg");
    QVERIFY(QFile::rename(source.filePath(photo),
                          source.filePath(QStringLiteral("archive/1. клас/") + suggestion(photo))));
    const QString year = QStringLiteral("archive/Трети клас, учебната 2024-2025 година");
    QVERIFY(QDir().rename(source.filePath(year),
                          source.filePath(QStringLiteral("archive/") + suggestion(year + u':'))));
    csv.replace(QStringLiteral("Анастасия-Александра Константинова-Георгиева"),
                suggestion(QStringLiteral("answers.csv: row 2")))
        .replace(QStringLiteral("Вкъщи\tс книга"), QStringLiteral("Вкъщи с книга"))
        .replace(QStringLiteral("\u200B\r\n"), QStringLiteral("-\r\n"));
    source.write(QStringLiteral("answers.csv"), csv.toUtf8());

    const ImportReport fixed = source.import();
    QCOMPARE(lines(fixed.errors), lines({}));
    const ToolRun check =
        runTool(ZORVEL_ALBUM_CHECK, {source.outPath() + QStringLiteral("/album.json")});
    QCOMPARE(check.err, QString());
    QCOMPARE(check.exitCode, 0);
    const Album album = readAlbum(source.outPath());
    QCOMPARE(album.years.size(), 3);
    QCOMPARE(album.years.at(2).caption, QStringLiteral("Трети клас, учебната 2024-2025"));
    QCOMPARE(album.participants.at(0).caption, QStringLiteral("Анастасия-Александра"));
}

// A classmate who handed in no photo or no hero is in the album all the same, with one drawn
// picture for all of them, described for screen readers; the import says who it was.
void TestAlbumImport::drawsAStandInForAMissingPicture() {
    SourceFolder source;
    apply(source, {"photos/02.jpg=-", "photos/03.jpg=-", "heroes/03.jpg=-"});
    const ImportReport report = source.import();
    QCOMPARE(lines(report.errors), lines({}));
    QCOMPARE(lines(report.warnings),
             lines({"photos: warning: no sample photo for classmate 02 (\"Борис Иванов\", row 3 "
                    "of answers.csv); the album shows a plain drawn figure in its place, "
                    "described as \"без снимка\" (to show one, add photos/Борис Иванов.jpg, or "
                    ".png, ...)",
                    "photos: warning: no sample photo for classmate 03 (\"Вера Колева\", row 4 of "
                    "answers.csv); the album shows a plain drawn figure in its place, described "
                    "as \"без снимка\" (to show one, add photos/Вера Колева.jpg, or .png, ...)",
                    "heroes: warning: no favourite-hero picture for classmate 03 (\"Вера "
                    "Колева\", row 4 of answers.csv); the album shows a plain drawn figure in its "
                    "place, described as \"без рисунка на любим герой\" (to show one, add "
                    "heroes/Вера Колева.jpg, or .png, ...)"}));

    QFile json(source.outPath() + QStringLiteral("/album.json"));
    QVERIFY(json.open(QIODevice::ReadOnly));
    albumformat::Album album;
    QString error;
    QVERIFY2(albumformat::parseAlbum(json.readAll(), &album, &error), qPrintable(error));
    const auto &people = album.participants;
    QCOMPARE(people.at(0).photo, QStringLiteral("pictures/photo-01.jpg"));
    QCOMPARE(people.at(0).photoDescription, QString());
    for (int i : {1, 2}) {
        QCOMPARE(people.at(i).photo, QStringLiteral("pictures/no-photo.jpg"));
        QCOMPARE(people.at(i).photoDescription, QStringLiteral("без снимка"));
    }
    QCOMPARE(people.at(1).hero, QStringLiteral("pictures/hero-02.jpg"));
    QCOMPARE(people.at(2).hero, QStringLiteral("pictures/no-hero.jpg"));
    QCOMPARE(people.at(2).heroDescription, QStringLiteral("без рисунка на любим герой"));

    // Drawn at the size each panel shows, so the build carries them as they are.
    const pictures::Picture photo =
        pictures::readPicture(source.outPath() + QStringLiteral("/pictures/no-photo.jpg"));
    const pictures::Picture hero =
        pictures::readPicture(source.outPath() + QStringLiteral("/pictures/no-hero.jpg"));
    QCOMPARE(photo.image.size(), pictures::kPhotoSize);
    QCOMPARE(hero.image.size(), pictures::kHeroBox);
    QVERIFY(pictures::conforms(photo, pictures::Role::Photo));
    QVERIFY(pictures::conforms(hero, pictures::Role::Hero));
    // A figure on a ground: not one flat colour.
    QVERIFY(photo.image.pixel(80, 200) != photo.image.pixel(80, 20));

    const ToolRun check =
        runTool(ZORVEL_ALBUM_CHECK, {source.outPath() + QStringLiteral("/album.json")});
    QCOMPARE(check.err, QString());
    QCOMPARE(check.exitCode, 0);
}

// A spreadsheet that saves "CSV" as Windows-1251 writes "?" for every emoji and foreign letter;
// the import says which cells look so, and how to save the file instead. Nothing is said for a
// question mark of one's own, or for a UTF-8 file, which lost nothing.
void TestAlbumImport::findsCharactersLostBySaving_data() {
    QTest::addColumn<QByteArray>("csv");
    QTest::addColumn<QStringList>("warnings");
    const QString header = QStringLiteral("Име;Любим цвят;Любима храна;Любим виц\r\n");
    const QString fix = QStringLiteral(
        ": the file was saved as Windows-1251, which has no emoji and few letters beyond "
        "Cyrillic and Latin, and the spreadsheet wrote \"?\" for each; save it again as \"CSV "
        "UTF-8\" and import again");
    QTest::newRow("emoji saved as Windows-1251")
        << toWindows1251(header +
                         QString::fromUtf16(u"Ана;синьо;Пица 😂❤️;Кой? "
                                            u"Аз.\r\nБорис;син;-;-\r\n"
                                            u"Вера;бяло;Супа;Смях 🎨\r\n"))
        << QStringList{"answers.csv: warning: \"?\" where characters seem lost (row 2 column C, "
                       "row 4 column D)" +
                       fix};
    QTest::newRow("a letter lost inside a name")
        << toWindows1251(header + QString::fromUtf16(
                                      u"Renée;синьо;Пица;-\r\nБорис;син;-;-\r\nВера;бяло;-;-\r\n"))
        << QStringList{"answers.csv: warning: \"?\" where characters seem lost (row 2 column A)" +
                       fix};
    QTest::newRow("question marks of one's own, Windows-1251")
        << toWindows1251(
               header + QString::fromUtf16(u"Ана;синьо;Кой знае?;Защо? Защото!\r\nБорис;син;-;-\r\n"
                                           u"Вера;бяло;-;?\r\n"))
        << QStringList{};
    QTest::newRow("?? in a UTF-8 file")
        << (header + QStringLiteral("Ана;синьо;Пица??;Кой?!\r\nБорис;син;-;-\r\nВера;бяло;-;-\r\n"))
               .toUtf8()
        << QStringList{};
}

void TestAlbumImport::findsCharactersLostBySaving() {
    QFETCH(QByteArray, csv);
    QFETCH(QStringList, warnings);
    SourceFolder source;
    source.write(QStringLiteral("answers.csv"), csv);
    const ImportReport report = source.import();
    QCOMPARE(lines(report.errors), lines({}));
    QCOMPARE(lines(report.warnings), lines(warnings));
}

// Pictures are linked into the album where the disk allows, not copied; a picture replaced
// after an import is read again by the next one, so its faults are still found.
void TestAlbumImport::linksPicturesAndReadsChangedOnesAgain() {
    SourceFolder source;
    QCOMPARE(lines(source.import().errors), lines({}));
    const auto inode = [](const QString &path) {
        return import::fileIdentity(path).split(':').value(1);
    };
    const QString sourcePhoto = source.filePath(QStringLiteral("photos/01.jpg"));
    const QString albumPhoto = source.outPath() + QStringLiteral("/pictures/photo-01.jpg");
    QVERIFY(!inode(sourcePhoto).isEmpty());
    QCOMPARE(inode(albumPhoto), inode(sourcePhoto));

    // Unchanged: imported again as it is.
    QCOMPARE(lines(source.import().errors), lines({}));
    // Replaced by a damaged file (a new file, as editors save): refused.
    QFile::remove(sourcePhoto);
    source.write(QStringLiteral("photos/01.jpg"), "not a picture at all");
    QCOMPARE(lines(source.import().errors),
             lines({"photos/01.jpg: not a picture the build can read (JPEG, PNG, WebP, TIFF, GIF "
                    "or BMP): export it as JPEG"}));
    // Changed in place, with the same size: refused too (its time stamp changed).
    QFile::remove(sourcePhoto);
    source.write(QStringLiteral("photos/01.jpg"), picture("jpeg"));
    QCOMPARE(lines(source.import().errors), lines({}));
    const QByteArray garbage(QFileInfo(sourcePhoto).size(), 'x');
    QTest::qWait(20); // a later modification time on file systems with coarse time stamps
    QFile file(sourcePhoto);
    QVERIFY(file.open(QIODevice::ReadWrite));
    QCOMPARE(file.write(garbage), garbage.size());
    file.close();
    QCOMPARE(lines(source.import().errors),
             lines({"photos/01.jpg: not a picture the build can read (JPEG, PNG, WebP, TIFF, GIF "
                    "or BMP): export it as JPEG"}));
}

// The import checks a JPEG decoded small; it must refuse exactly what reading it whole refuses.
void TestAlbumImport::checksPicturesAsTheBuildReadsThem_data() {
    QTest::addColumn<QByteArray>("bytes");
    // Grain, so the JPEG's data is long enough to damage in the middle.
    QImage image(800, 600, QImage::Format_RGB32);
    QRandomGenerator random(7);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb(x % 256, random.bounded(256), y % 256));
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    QVERIFY(QImageWriter(&buffer, "jpeg").write(image));
    QTest::newRow("sound") << jpeg;
    QTest::newRow("cut at half") << jpeg.left(jpeg.size() / 2);
    QTest::newRow("cut near its end") << jpeg.left(jpeg.size() * 9 / 10);
    QByteArray scrambled = jpeg;
    for (qsizetype i = scrambled.size() / 2; i < scrambled.size() / 2 + 64; ++i)
        scrambled[i] = char(0xFF);
    QTest::newRow("a run of bytes overwritten") << scrambled;
    QByteArray zeroed = jpeg;
    zeroed.replace(zeroed.size() * 3 / 4, 4096, QByteArray(4096, '\0'));
    QTest::newRow("a block of zeros") << zeroed;
    QTest::newRow("only the header") << jpeg.left(700);
}

void TestAlbumImport::checksPicturesAsTheBuildReadsThem() {
    QFETCH(QByteArray, bytes);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("photo.jpg"));
    writeFile(path, bytes);
    const QString whole = pictures::readPicture(path).problem;
    QCOMPARE(pictures::pictureFileProblem(path), whole);
    if (QByteArrayView(QTest::currentDataTag()) != "sound")
        QVERIFY(!whole.isEmpty());
}

QTEST_GUILESS_MAIN(TestAlbumImport)
#include "tst_albumimport.moc"
