// album_import stopped, crowded and short of disk: killed at each rename and removal (strace
// stops it right before that system call) it leaves a complete album at OUT, the old or the
// new, and the next run tidies up after it in one line; a second run waits its turn; and a
// write that fails says why in the teacher's terms, naming her folder.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <HostileInputs.h>
#include <SmallDisk.h>
#include <TestFiles.h>
#include <ToolRun.h>
#include <albumformat/AlbumCheck.h>
#include <pictures/Pictures.h>
#include <toolkit/ReplacedFolder.h>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

using namespace zorvel;
using testing::ToolRun;

using zorvel::testing::readFile;
using zorvel::testing::writeFile;

namespace {

const QString kImport = QStringLiteral(ZORVEL_ALBUM_IMPORT);
constexpr auto kNewAddress = "www.new.example";

// The teacher's folder of three classmates, drawn by the tests.
void writeSource(const QString &folder) {
    for (const hostile::File &file : hostile::standardSource())
        writeFile(folder + u'/' + file.path, file.bytes);
}

QStringList hiddenAndAll(const QString &folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden |
                                  QDir::System);
}

bool albumPasses(const QString &out) {
    const QString json = out + QStringLiteral("/album.json");
    return albumformat::checkAlbumFile(json, pictures::fileInspector(out)).passed();
}

QString stracePath() {
    return QStandardPaths::findExecutable(QStringLiteral("strace"));
}

// Why strace cannot stop a program here (not installed, or tracing not allowed), or nothing.
QString straceMissing() {
    if (stracePath().isEmpty())
        return QStringLiteral("strace is not installed (scripts/setup.sh --tests installs it)");
    const ToolRun probe =
        testing::runTool(QStringLiteral("true"), {},
                         {stracePath(), QStringLiteral("-o"), QStringLiteral("/dev/null")});
    if (probe.exitCode != 0)
        return QStringLiteral("strace cannot trace here: ") + probe.err.join(u' ');
    return {};
}

} // namespace

class TestImportSafety : public QObject {
    Q_OBJECT

private slots:
    void killedAtEachStep_data();
    void killedAtEachStep();
    void secondImportStops();
    void saysWhyWritingFailed_data();
    void saysWhyWritingFailed();
};

void TestImportSafety::killedAtEachStep_data() {
    QTest::addColumn<bool>("earlier");        // OUT holds an earlier import before the run
    QTest::addColumn<QString>("syscall");     // stopped right before a call of this
    QTest::addColumn<QString>("which");       // "first", "second", "last", or "of the lock"
    QTest::addColumn<bool>("noExchange");     // the disk cannot swap two folders (FAT)
    QTest::addColumn<QString>("afterwards");  // OUT after the kill: "old", "new" or "none"
    QTest::addColumn<QStringList>("notices"); // of the next run: "put back", "removed"

    QTest::newRow("placing the second picture")
        << true << "linkat"
        << "second" << false << "old" << QStringList{"removed"};
    QTest::newRow("the first import, at its one rename")
        << false << "renameat2"
        << "first" << false << "none" << QStringList{"removed"};
    QTest::newRow("the swap") << true << "renameat2"
                              << "first" << false << "old" << QStringList{"removed"};
    QTest::newRow("removing the old album's first file")
        << true << "unlink"
        << "first" << false << "new" << QStringList{"removed"};
    QTest::newRow("removing the old album's last folder")
        << true << "rmdir"
        << "last" << false << "new" << QStringList{"removed"};
    QTest::newRow("releasing the lock") << true << "unlink"
                                        << "of the lock" << false << "new" << QStringList{};
    // Where the swap is not there, OUT is moved aside before the new one takes its place.
    QTest::newRow("no swap: the album moved aside")
        << true << "rename"
        << "second" << true << "none" << QStringList{"put back", "removed"};
    QTest::newRow("no swap: the new album in place")
        << true << "unlink"
        << "first" << true << "new" << QStringList{"removed"};
}

void TestImportSafety::killedAtEachStep() {
    QFETCH(bool, earlier);
    QFETCH(QString, syscall);
    QFETCH(QString, which);
    QFETCH(bool, noExchange);
    QFETCH(QString, afterwards);
    QFETCH(QStringList, notices);
    if (const QString missing = straceMissing(); !missing.isEmpty())
        QSKIP(qPrintable(missing));

    // The same start twice: one run is traced to find the call, the other stopped at it.
    QTemporaryDir scratch;
    QTemporaryDir dir;
    QByteArray oldJson;
    for (const QString &root : {scratch.path(), dir.path()}) {
        writeSource(root + QStringLiteral("/source"));
        if (earlier) {
            const ToolRun first = testing::runTool(
                kImport, {root + QStringLiteral("/source"), root + QStringLiteral("/album")});
            QCOMPARE(first.exitCode, 0);
            oldJson = readFile(root + QStringLiteral("/album/album.json"));
        }
    }
    const QString source = dir.filePath(QStringLiteral("source"));
    const QString out = dir.filePath(QStringLiteral("album"));
    const QStringList arguments = {QStringLiteral("--web-address"), QLatin1StringView(kNewAddress),
                                   source, out};
    const QString traced = QStringLiteral("rename,renameat2,unlink,rmdir,linkat");
    QStringList straced = {stracePath(), QStringLiteral("-f"), QStringLiteral("-qq"),
                           QStringLiteral("-e"), QStringLiteral("trace=") + traced};
    if (noExchange)
        straced << QStringLiteral("-e") << QStringLiteral("inject=renameat2:error=EINVAL");

    const QString trace = scratch.filePath(QStringLiteral("trace"));
    const ToolRun listing = testing::runTool(
        kImport,
        {QStringLiteral("--web-address"), QLatin1StringView(kNewAddress),
         scratch.filePath(QStringLiteral("source")), scratch.filePath(QStringLiteral("album"))},
        straced + QStringList{QStringLiteral("-o"), trace});
    QCOMPARE(listing.exitCode, 0);
    const QList<QByteArray> traceLines = readFile(trace).split('\n');
    QStringList calls;
    for (const QByteArray &line : traceLines)
        if (line.contains(' ' + syscall.toUtf8() + '('))
            calls << QString::fromUtf8(line);
    // Where the disk can, the old album and the new are swapped in one step, never one after
    // the other.
    if (earlier && !noExchange) {
        QCOMPARE(std::count_if(
                     traceLines.cbegin(), traceLines.cend(),
                     [](const QByteArray &line) { return line.contains("RENAME_EXCHANGE) = 0"); }),
                 1);
        QVERIFY(std::none_of(traceLines.cbegin(), traceLines.cend(), [](const QByteArray &line) {
            return line.contains(" rename(") || line.contains("RENAME_NOREPLACE) = 0");
        }));
    }
    qsizetype when = 0;
    if (which == u"first")
        when = 1;
    else if (which == u"second")
        when = 2;
    else if (which == u"last")
        when = calls.size();
    else
        when = 1 +
               std::find_if(calls.cbegin(), calls.cend(),
                            [](const QString &call) { return call.contains(u".lock\""); }) -
               calls.cbegin();
    QVERIFY2(when >= 1 && when <= calls.size(), qPrintable(calls.join(u'\n')));

    const ToolRun killed = testing::runTool(
        kImport, arguments,
        straced +
            QStringList{QStringLiteral("-o"), QStringLiteral("/dev/null"), QStringLiteral("-e"),
                        QStringLiteral("inject=%1:signal=KILL:when=%2").arg(syscall).arg(when)});
    QVERIFY(killed.crashed); // strace ends as its program did: killed

    if (afterwards == u"none") {
        QVERIFY(!QFileInfo::exists(out));
    } else {
        QVERIFY(albumPasses(out));
        const QByteArray json = readFile(out + QStringLiteral("/album.json"));
        QCOMPARE(json.contains(kNewAddress), afterwards == u"new");
        if (afterwards == u"old")
            QCOMPARE(json, oldJson);
    }

    // The next run finds what the stopped one left, says so, and makes the new album.
    const QRegularExpression staging(QStringLiteral("^\\.album-import-[A-Za-z0-9]{6}(-old)?$"));
    QStringList leftovers = hiddenAndAll(dir.path()).filter(staging);
    const auto setAside = [](const QString &name) { return name.endsWith(u"-old"); };
    const bool putBack =
        std::any_of(leftovers.cbegin(), leftovers.cend(), setAside) && !QFileInfo::exists(out);
    if (putBack)
        leftovers.removeIf(setAside);
    QStringList expected;
    if (notices.contains(u"put back")) {
        QVERIFY(putBack);
        expected << out + QStringLiteral(": put back in place; an interrupted album_import had "
                                         "moved it aside");
    }
    if (notices.contains(u"removed"))
        expected << out +
                        QStringLiteral(": removed what an interrupted album_import left beside "
                                       "it: ") +
                        leftovers.join(QStringLiteral(", "));
    const ToolRun next = testing::runTool(kImport, arguments);
    QCOMPARE(next.exitCode, 0);
    QCOMPARE(next.err, expected);
    QVERIFY(albumPasses(out));
    QVERIFY(readFile(out + QStringLiteral("/album.json")).contains(kNewAddress));
    QCOMPARE(hiddenAndAll(dir.path()), (QStringList{"album", "source"}));
}

// Two imports into one folder at once: the second stops at once, with one line.
void TestImportSafety::secondImportStops() {
    QTemporaryDir dir;
    writeSource(dir.filePath(QStringLiteral("source")));
    const QString out = dir.filePath(QStringLiteral("album"));
    toolkit::ReplacedFolder running(out,
                                    {QStringLiteral("album_import"), QStringLiteral("import"), {}});
    QVERIFY(running.claim());
    const ToolRun second = testing::runTool(kImport, {dir.filePath(QStringLiteral("source")), out});
    QCOMPARE(second.exitCode, 1);
    QCOMPARE(
        second.err,
        (QStringList{out + QStringLiteral(": %1 is already writing it (process %2); wait "
                                          "until it has finished and run again")
                               .arg(QCoreApplication::applicationName())
                               .arg(QCoreApplication::applicationPid()),
                     QStringLiteral("album_import: 1 problem; nothing was written to ") + out}));
}

void TestImportSafety::saysWhyWritingFailed_data() {
    QTest::addColumn<QString>("disk");  // the tmpfs's mount options, or "" for none
    QTest::addColumn<QString>("where"); // "inside": OUT inside the disk; "is": OUT is the disk
    QTest::addColumn<bool>("asNobody"); // the tool run as user nobody
    QTest::addColumn<QString>("error"); // @OUT@, @DISK@: the paths
    QTest::newRow("a full disk")
        << "size=1m"
        << "inside" << false
        << "heroes/02.jpg: cannot be copied into @OUT@: the disk is full; make room on it and "
           "run again";
    QTest::newRow("a read-only disk")
        << "size=1m,ro"
        << "inside" << false
        << "@OUT@: cannot be written: the disk is read-only (a locked memory card or USB "
           "stick?)";
    QTest::newRow("an empty mount point")
        << "size=1m"
        << "is" << false
        << "@OUT@: a disk of its own (a mount point), which cannot be replaced as a whole; "
           "choose a folder inside it, such as @OUT@/album";
    QTest::newRow("a folder without permission")
        << ""
        << "inside" << true << "@OUT@: cannot be written: no permission to write in @DISK@";
}

void TestImportSafety::saysWhyWritingFailed() {
    QFETCH(QString, disk);
    QFETCH(QString, where);
    QFETCH(bool, asNobody);
    QFETCH(QString, error);
    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("source"));
    writeSource(source);
    // A picture larger than the small disk: copied (the disk is another one), it fills it.
    writeFile(source + QStringLiteral("/heroes/02.jpg"),
              hostile::drawnPicture("png", QSize(800, 800)) + QByteArray(1536 * 1024, '\0'));
    const QString mountPoint = dir.filePath(QStringLiteral("disk"));
    std::unique_ptr<testing::SmallDisk> small;
    if (!disk.isEmpty()) {
        small = std::make_unique<testing::SmallDisk>(mountPoint, disk);
        if (!small->mounted())
            QSKIP(qPrintable(small->whyNot()));
    } else {
        QVERIFY(QDir().mkpath(mountPoint));
    }
    QStringList prefix;
    if (asNobody) {
#ifdef Q_OS_UNIX
        if (::geteuid() != 0)
            QSKIP("running the tool as another user needs root");
#endif
        // Everything but the folder it is to write in is open to the user.
        for (const QString &path : {dir.path(), source})
            QFile::setPermissions(path,
                                  QFile::permissions(path) | QFile::ReadOther | QFile::ExeOther);
        QDirIterator it(source, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            QFile::setPermissions(path,
                                  QFile::permissions(path) | QFile::ReadOther | QFile::ExeOther);
        }
        prefix = {QStringLiteral("setpriv"), QStringLiteral("--reuid=nobody"),
                  QStringLiteral("--regid=nogroup"), QStringLiteral("--clear-groups")};
    }
    const QString out = where == u"is" ? mountPoint : mountPoint + QStringLiteral("/album");
    const ToolRun run = testing::runTool(kImport, {source, out}, prefix);
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(
        run.err,
        (QStringList{QString(error)
                         .replace(QStringLiteral("@OUT@"), out)
                         .replace(QStringLiteral("@DISK@"), mountPoint),
                     QStringLiteral("album_import: 1 problem; nothing was written to ") + out}));
    // Nothing is left on the disk, not even a part of a picture.
    QCOMPARE(hiddenAndAll(mountPoint), QStringList());
}

QTEST_GUILESS_MAIN(TestImportSafety)
#include "tst_importsafety.moc"
