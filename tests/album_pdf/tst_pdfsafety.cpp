// album_pdf and album_check on what a teacher's disk may hold: a PDF asked for inside the album
// (or over album.json) is refused with the album untouched, a picture that leads outside the
// album is refused by both tools with the same line and never printed, a full disk is said as
// such, a run stopped before its PDF is in place leaves the last one whole and its temporary for
// the next run to remove, an album past the shared limits is refused before it is read, and what
// the picture decoders mutter stays out of the tools' output.
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <HostileInputs.h>
#include <SmallDisk.h>
#include <TestFiles.h>
#include <ToolRun.h>
#include <algorithm>

using namespace zorvel;
using testing::readFile;
using testing::ToolRun;
using testing::writeFile;

namespace {

const QString kPdf = QStringLiteral(ZORVEL_ALBUM_PDF);
const QString kCheck = QStringLiteral(ZORVEL_ALBUM_CHECK);

// The sound album of the checker's tests, copied into folder.
void writeAlbum(const QString &folder) {
    for (const hostile::File &file : hostile::standardAlbum())
        writeFile(folder + u'/' + file.path, file.bytes);
}

QByteArray folderHash(const QString &folder) {
    QCryptographicHash hash(QCryptographicHash::Sha256);
    for (const char *name : {"album.json", "pictures/photo.jpg", "pictures/hero.jpg"}) {
        hash.addData(QByteArrayView(name));
        hash.addData(readFile(folder + u'/' + QLatin1StringView(name)));
    }
    return hash.result();
}

} // namespace

class TestPdfSafety : public QObject {
    Q_OBJECT

private slots:
    void neverWritesOverTheAlbum_data();
    void neverWritesOverTheAlbum();
    void refusesAPictureFromOutside();
    void saysTheDiskIsFull();
    void cleansUpAfterAStoppedRun();
    void leavesARunAtWorkAlone();
    void refusesAnAlbumPastTheLimit();
    void keepsTheDecodersQuiet_data();
    void keepsTheDecodersQuiet();
};

void TestPdfSafety::neverWritesOverTheAlbum_data() {
    QTest::addColumn<QString>("album"); // the album as given: "album", or "link" to it
    QTest::addColumn<QString>("out");   // the PDF asked for, relative to the test's folder
    QTest::addColumn<bool>("refused");
    QTest::newRow("album.json itself") << "album"
                                       << "album/album.json" << true;
    QTest::newRow("one of its pictures") << "album"
                                         << "album/pictures/photo.jpg" << true;
    QTest::newRow("a new file in the album folder") << "album"
                                                    << "album/album.pdf" << true;
    QTest::newRow("the album folder") << "album"
                                      << "album" << true;
    QTest::newRow("a link to album.json") << "album"
                                          << "link.pdf" << true;
    QTest::newRow("the album given through a link") << "link"
                                                    << "album/album.pdf" << true;
    QTest::newRow("beside the album") << "album"
                                      << "album.pdf" << false;
}

void TestPdfSafety::neverWritesOverTheAlbum() {
    QFETCH(QString, album);
    QFETCH(QString, out);
    QFETCH(bool, refused);
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("album"));
    writeAlbum(folder);
    QVERIFY(QFile::link(folder + QStringLiteral("/album.json"),
                        dir.filePath(QStringLiteral("link.pdf"))));
    QVERIFY(QFile::link(folder, dir.filePath(QStringLiteral("link"))));
    const QByteArray before = folderHash(folder);

    const QString given = dir.filePath(album);
    const QString pdf = dir.filePath(out);
    const ToolRun run = testing::runTool(kPdf, {given, pdf});
    if (!refused) {
        QCOMPARE(run.err, QStringList());
        QCOMPARE(run.exitCode, 0);
        QVERIFY(readFile(pdf).startsWith("%PDF-"));
        return;
    }
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(run.err, QStringList{QStringLiteral("album_pdf: %1 is inside the album folder %2, "
                                                 "which it reads; write the PDF elsewhere, such "
                                                 "as %3")
                                      .arg(pdf, given, given + QStringLiteral(".pdf"))});
    QCOMPARE(folderHash(folder), before);
    QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             (QStringList{"album.json", "pictures"}));
}

// A picture linked from outside the album is refused as ".." is, by the check and the PDF
// alike, and never read into the PDF.
void TestPdfSafety::refusesAPictureFromOutside() {
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("album"));
    writeAlbum(folder);
    const QString outside = dir.filePath(QStringLiteral("elsewhere/private.jpg"));
    writeFile(outside, hostile::drawnPicture("jpeg", QSize(100, 120), Qt::red));
    QVERIFY(QFile::remove(folder + QStringLiteral("/pictures/hero.jpg")));
    QVERIFY(QFile::link(outside, folder + QStringLiteral("/pictures/hero.jpg")));

    const QString pdf = dir.filePath(QStringLiteral("album.pdf"));
    const ToolRun made = testing::runTool(kPdf, {folder, pdf});
    const ToolRun checked = testing::runTool(kCheck, {folder + QStringLiteral("/album.json")});
    QCOMPARE(checked.exitCode, 1);
    QCOMPARE(checked.err.size(), 3); // one line for each of the three entries that use it
    QCOMPARE(checked.err.first(),
             folder +
                 QStringLiteral("/album.json: participants[0] (\"Име01\").hero: "
                                "\"pictures/hero.jpg\" leads outside the album folder, to ") +
                 QFileInfo(outside).canonicalFilePath() +
                 QStringLiteral("; put the picture itself in the album folder"));
    QCOMPARE(made.exitCode, 1);
    QCOMPARE(made.err, checked.err);
    QVERIFY(!QFileInfo::exists(pdf));
}

void TestPdfSafety::saysTheDiskIsFull() {
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("album"));
    writeAlbum(folder);
    const QString disk = dir.filePath(QStringLiteral("disk"));
    testing::SmallDisk small(disk, QStringLiteral("size=16k"));
    if (!small.mounted())
        QSKIP(qPrintable(small.whyNot()));
    const QString pdf = disk + QStringLiteral("/album.pdf");
    const ToolRun run = testing::runTool(kPdf, {folder, pdf});
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(run.err, QStringList{QStringLiteral("album_pdf: cannot write %1: the disk is full; "
                                                 "make room on it and run again")
                                      .arg(pdf)});
    QCOMPARE(QDir(disk).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList());
}

QStringList hiddenEntries(const QString &folder) {
    return QDir(folder).entryList({QStringLiteral(".*")},
                                  QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
}

// Killed at the rename that puts the PDF in place: the last run's PDF is still there, whole,
// and the next run removes the hidden temporary (as large as the PDF) the stopped one left.
void TestPdfSafety::cleansUpAfterAStoppedRun() {
    ZORVEL_NEEDS_STRACE();
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("album"));
    writeAlbum(folder);
    const QString pdf = dir.filePath(QStringLiteral("album.pdf"));

    // Which rename is the PDF's (a library may rename files of its own first), then stopped
    // there; the traced run's PDF is the one that must survive.
    const QStringList straced = {testing::stracePath(), QStringLiteral("-f"), QStringLiteral("-qq"),
                                 QStringLiteral("-e"), QStringLiteral("trace=rename")};
    const QString trace = dir.filePath(QStringLiteral("trace"));
    QCOMPARE(
        testing::runTool(kPdf, {folder, pdf}, straced + QStringList{QStringLiteral("-o"), trace})
            .exitCode,
        0);
    const QList<QByteArray> renames = readFile(trace).trimmed().split('\n');
    const qsizetype when =
        1 +
        std::find_if(renames.cbegin(), renames.cend(),
                     [](const QByteArray &call) { return call.contains("/.album.pdf."); }) -
        renames.cbegin();
    QVERIFY2(when <= renames.size(), renames.join('\n').constData());
    QFile::remove(trace);
    const QByteArray earlier = readFile(pdf);
    const ToolRun killed = testing::runTool(
        kPdf, {folder, pdf},
        straced + QStringList{QStringLiteral("-o"), QStringLiteral("/dev/null"),
                              QStringLiteral("-e"),
                              QStringLiteral("inject=rename:signal=KILL:when=%1").arg(when)});
    QVERIFY(killed.crashed);
    QCOMPARE(readFile(pdf), earlier);
    const QStringList left = hiddenEntries(dir.path());
    QCOMPARE(left.size(), 1);
    QVERIFY2(left.first().startsWith(QStringLiteral(".album.pdf.")), qPrintable(left.first()));

    const ToolRun next = testing::runTool(kPdf, {folder, pdf});
    QCOMPARE(next.err, QStringList());
    QCOMPARE(next.exitCode, 0);
    QCOMPARE(hiddenEntries(dir.path()), QStringList());
}

// A temporary another run holds open and locked is its work in progress, not a leftover.
void TestPdfSafety::leavesARunAtWorkAlone() {
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("album"));
    writeAlbum(folder);
    const QString atWork = dir.filePath(QStringLiteral(".album.pdf.Ab12Cd"));
    writeFile(atWork, QByteArray("%PDF-1.7 half written"));
    QProcess holder; // flock(1) holds the file's lock while it sleeps, as a writing run does
    holder.start(QStringLiteral("flock"), {atWork, QStringLiteral("sleep"), QStringLiteral("60")});
    QVERIFY(holder.waitForStarted());
    QTRY_VERIFY(QProcess::execute(QStringLiteral("flock"), {QStringLiteral("--nonblock"), atWork,
                                                            QStringLiteral("true")}) == 1);
    const ToolRun run = testing::runTool(kPdf, {folder, dir.filePath(QStringLiteral("album.pdf"))});
    holder.kill();
    holder.waitForFinished();
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(hiddenEntries(dir.path()), QStringList{QStringLiteral(".album.pdf.Ab12Cd")});
}

// An album.json over the shared limit is refused by its size, before a byte of it is read: the
// file here is sparse, a hole of 100 MB that takes no room and would take seconds to parse.
void TestPdfSafety::refusesAnAlbumPastTheLimit() {
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("album"));
    writeAlbum(folder);
    QFile json(folder + QStringLiteral("/album.json"));
    QVERIFY(json.open(QIODevice::ReadWrite) && json.resize(100'000'001));
    json.close();
    const QString pdf = dir.filePath(QStringLiteral("album.pdf"));
    const ToolRun made = testing::runTool(kPdf, {folder, pdf});
    const ToolRun checked = testing::runTool(kCheck, {json.fileName()});
    QCOMPARE(checked.err,
             QStringList{json.fileName() + QStringLiteral(": 101 MB, more than the "
                                                          "100 MB an album may have")});
    QCOMPARE(made.err, checked.err);
    QCOMPARE(made.exitCode, 1);
    QVERIFY(!QFileInfo::exists(pdf));
}

void TestPdfSafety::keepsTheDecodersQuiet_data() {
    QTest::addColumn<QByteArray>("hero");
    QTest::newRow("a TIFF that libtiff warns about") << hostile::tiffWithUnknownTag();
    QTest::newRow("a JPEG whose colour profile is damaged") << hostile::jpegWithDamagedProfile();
}

void TestPdfSafety::keepsTheDecodersQuiet() {
    QFETCH(QByteArray, hero);
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("album"));
    writeAlbum(folder);
    writeFile(folder + QStringLiteral("/pictures/hero.jpg"), hero);
    const ToolRun checked = testing::runTool(kCheck, {folder + QStringLiteral("/album.json")});
    QCOMPARE(checked.err, QStringList());
    QCOMPARE(checked.exitCode, 0);
    const ToolRun made = testing::runTool(kPdf, {folder, dir.filePath(QStringLiteral("a.pdf"))});
    QCOMPARE(made.err, QStringList());
    QCOMPARE(made.exitCode, 0);
}

QTEST_GUILESS_MAIN(TestPdfSafety)
#include "tst_pdfsafety.moc"
