// Inputs that once crashed the tools, made them allocate gigabytes or take minutes, run through
// the tools as a teacher and the build run them: each ends with its message and exit status 1,
// and nothing is written. How long each takes is measured by scripts/hostile.sh, not here.
#include "FavouriteColour.h"
#include "HostileInputs.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <pictures/PictureStructure.h>

using namespace zorvel;

Q_DECLARE_METATYPE(zorvel::hostile::Case)

namespace {

struct ToolRun {
    int exitCode = -1;
    QString out;
    QStringList errLines;
};

ToolRun runTool(const char *program, const QStringList &arguments) {
    QProcess process;
    process.start(QString::fromUtf8(program), arguments);
    if (!process.waitForFinished(120'000) || process.exitStatus() != QProcess::NormalExit)
        qFatal("%s did not finish", program);
    QString err = QString::fromUtf8(process.readAllStandardError());
    if (err.endsWith(u'\n'))
        err.chop(1);
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            err.isEmpty() ? QStringList() : err.split(u'\n')};
}

// What the tool printed, shortened for a failure message: some lines hold 40,000 blanks.
QString shortened(const QString &text) {
    return text.size() > 300 ? text.left(300) + QStringLiteral("...") : text;
}

} // namespace

class TestHostileInputs : public QObject {
    Q_OBJECT

private slots:
    void endsWithItsMessage_data();
    void endsWithItsMessage();
    void colourTriplesReadAsBefore();
    void structureNamesWhatDoesNotFit_data();
    void structureNamesWhatDoesNotFit();
};

void TestHostileInputs::endsWithItsMessage_data() {
    QTest::addColumn<hostile::Case>("hostileCase");
    for (const hostile::Case &hostileCase : hostile::cases())
        QTest::newRow(qPrintable(hostileCase.name)) << hostileCase;
}

void TestHostileInputs::endsWithItsMessage() {
    QFETCH(hostile::Case, hostileCase);
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("in"));
    QVERIFY(hostile::writeCase(hostileCase, folder));

    ToolRun run;
    QString expected = hostileCase.firstError;
    const QString out = dir.filePath(QStringLiteral("album"));
    if (hostileCase.tool == hostile::Tool::Import) {
        run = runTool(ZORVEL_ALBUM_IMPORT, {folder, out});
        // The last line counts the problems and says nothing was written.
        QVERIFY(!run.errLines.isEmpty());
        QCOMPARE(run.errLines.takeLast(),
                 QStringLiteral("album_import: %1 problem%2; nothing was written to %3")
                     .arg(hostileCase.errors)
                     .arg(QLatin1StringView(hostileCase.errors == 1 ? "" : "s"), out));
        QVERIFY(!QFileInfo::exists(out));
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 QStringList{QStringLiteral("in")});
    } else {
        const QString json = folder + QStringLiteral("/album.json");
        run = runTool(ZORVEL_ALBUM_CHECK, {json});
        expected.replace(QStringLiteral("@ALBUM@"), json);
    }
    // How to write a colour is said once, after every fault, however many cells got it wrong.
    const auto isColourGuide = [](const QString &line) {
        return line.startsWith(QStringLiteral("A favourite colour is written as"));
    };
    const auto guides = std::count_if(run.errLines.cbegin(), run.errLines.cend(), isColourGuide);
    QCOMPARE(guides, expected.contains(QStringLiteral("unknown colour")) ? 1 : 0);
    run.errLines.removeIf(isColourGuide);
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(run.out, QString());
    QVERIFY2(!run.errLines.isEmpty(), "no message");
    QVERIFY2(run.errLines.first() == expected,
             qPrintable(QStringLiteral("got:\n%1\nexpected:\n%2")
                            .arg(shortened(run.errLines.first()), shortened(expected))));
    QCOMPARE(run.errLines.size(), hostileCase.errors);
}

// The colour triple was read by a regular expression that backtracked without end on long blank
// runs. Its replacement reads every short text made of the triple's pieces as the expression
// did: the same colour, or none.
void TestHostileInputs::colourTriplesReadAsBefore() {
    const QRegularExpression before(
        QStringLiteral(R"(^(?:rgb\s*\()?\s*(\d+)\s*[,;\s]\s*(\d+)\s*[,;\s]\s*(\d+)\s*\)?$)"),
        QRegularExpression::CaseInsensitiveOption);
    const QStringList pieces = {QStringLiteral("1"),    QStringLiteral("25"), QStringLiteral(" "),
                                QStringLiteral(","),    QStringLiteral(";"),  QStringLiteral("\t"),
                                QStringLiteral("RGB("), QStringLiteral(")"),  QStringLiteral("x")};
    QStringList texts = {QString()};
    qsizetype compared = 0;
    for (int length = 1; length <= 6; ++length) {
        QStringList longer;
        for (const QString &text : std::as_const(texts))
            for (const QString &piece : pieces)
                longer << text + piece;
        texts = longer;
        for (const QString &text : std::as_const(texts)) {
            const QString trimmed = text.trimmed();
            if (trimmed.isEmpty())
                continue;
            const QRegularExpressionMatch match = before.match(trimmed);
            const ParsedColour parsed = parseFavouriteColour(text);
            std::optional<QColor> expected;
            const int rgb[] = {match.captured(1).toInt(), match.captured(2).toInt(),
                               match.captured(3).toInt()};
            const bool inRange = std::all_of(std::begin(rgb), std::end(rgb),
                                             [](int component) { return component <= 255; });
            if (match.hasMatch() && inRange)
                expected = QColor(rgb[0], rgb[1], rgb[2]);
            if (match.hasMatch() && !inRange)
                QVERIFY2(parsed.problem.contains(QStringLiteral(" is outside 0..255")),
                         qPrintable(text));
            QVERIFY2(
                parsed.colour == expected,
                qPrintable(QStringLiteral("\"%1\": %2")
                               .arg(text, parsed.colour ? parsed.colour->name() : parsed.problem)));
            ++compared;
        }
    }
    QVERIFY(compared > 500'000);
}

void TestHostileInputs::structureNamesWhatDoesNotFit_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("why"); // empty: the structure is plausible

    const QByteArray png = hostile::drawnPicture("png");
    const QByteArray jpeg = hostile::drawnPicture("jpeg");
    QTest::newRow("a sound PNG") << png << QString();
    QTest::newRow("a sound JPEG") << jpeg << QString();
    QTest::newRow("a progressive JPEG")
        << hostile::progressiveJpeg(QSize(64, 64), Qt::red) << QString();
    QTest::newRow("a BMP, left to its decoder") << hostile::drawnPicture("bmp") << QString();
    QTest::newRow("bytes after the PNG's end") << png + "trailing" << QString();
    QTest::newRow("a PNG text chunk claiming 2 GB")
        << hostile::pngClaimingTwoGigabytes("tEXt")
        << QStringLiteral("PNG chunk \"tEXt\" at byte 33 claims 2147483647 bytes, but the file "
                          "has 5 after its header");
    QTest::newRow("a PNG chunk length over 31 bits")
        << png.left(33) + QByteArray("\xFF\xFF\xFF\xFFzTXt", 8) + QByteArray(20, 'x')
        << QStringLiteral("PNG chunk \"zTXt\" at byte 33 claims 4294967295 bytes, but the file "
                          "has 16 after its header");
    QTest::newRow("a PNG cut in its header chunk")
        << png.left(20)
        << QStringLiteral("PNG chunk \"IHDR\" at byte 8 claims 13 bytes, but the "
                          "file has 0 after its header");
    QTest::newRow("a JPEG comment claiming 65535 bytes")
        << hostile::jpegSegmentPastTheEnd()
        << QStringLiteral("JPEG segment FFFE at byte 2 claims 65535 bytes, but the file has %1 "
                          "from there")
               .arg(hostile::jpegSegmentPastTheEnd().size() - 4);
    const QByteArray scans100 = hostile::jpegWithScans(100, QSize(16, 16));
    QTest::newRow("a progressive JPEG of 100 scans") << scans100 << QString();
    // Where the 101st scan starts, found without the segment walk: FF DA is in no other place.
    const QByteArray scans101 = hostile::jpegWithScans(101, QSize(16, 16));
    qsizetype scan101 = -1;
    for (int scan = 0; scan < 101; ++scan)
        scan101 = scans101.indexOf(QByteArray("\xFF\xDA", 2), scan101 + 1);
    QTest::newRow("a progressive JPEG of 101 scans")
        << scans101 << QStringLiteral("JPEG scan 101 at byte %1: more than 100 scans").arg(scan101);
    QTest::newRow("a JPEG segment claiming less than its own length")
        << jpeg.left(2) + QByteArray("\xFF\xE1\x00\x01", 4) + jpeg.mid(2)
        << QStringLiteral("JPEG segment FFE1 at byte 2 claims 1 bytes, but the file has %1 "
                          "from there")
               .arg(jpeg.size() + 4 - 4);
}

void TestHostileInputs::structureNamesWhatDoesNotFit() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, why);
    QString found;
    QCOMPARE(pictures::plausibleStructure(bytes, &found), why.isEmpty());
    QCOMPARE(found, why);
}

QTEST_GUILESS_MAIN(TestHostileInputs)
#include "tst_hostile.moc"
