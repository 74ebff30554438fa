// album_import stopped, crowded and short of disk: killed at each rename and removal (strace
// stops it right before that system call) it leaves a complete album at OUT, the old or the
// new, and the next run tidies up after it in one line; a second run waits its turn; and a
// write that fails says why in the teacher's terms, naming her folder.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <HostileInputs.h>
#include <SmallDisk.h>
#include <SpreadsheetText.h>
#include <TestFiles.h>
#include <ToolRun.h>
#include <albumformat/AlbumCheck.h>
#include <pictures/Pictures.h>
#include <toolkit/ReplacedFolder.h>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

Q_DECLARE_METATYPE(zorvel::hostile::File)

using namespace zorvel;
using testing::stracePath;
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

} // namespace

class TestImportSafety : public QObject {
    Q_OBJECT

private slots:
    void killedAtEachStep_data();
    void killedAtEachStep();
    void secondImportStops();
    void saysWhyWritingFailed_data();
    void saysWhyWritingFailed();
    void printsWhatItFoundSafely_data();
    void printsWhatItFoundSafely();
    void refusesWhatNoClassNeeds_data();
    void refusesWhatNoClassNeeds();
    void readsTheSourceAsItIs_data();
    void readsTheSourceAsItIs();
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
    ZORVEL_NEEDS_STRACE();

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

// What the import prints of the teacher's files reaches her terminal harmless and whole: an
// escape sequence in a folder's name shown as "\e", a NUL as "\0" with the rest of the line
// after it; a spreadsheet saved as UTF-16 without its mark is named as such; and the picture
// decoders' own lines never reach her at all.
void TestImportSafety::printsWhatItFoundSafely_data() {
    QTest::addColumn<QList<hostile::File>>("changes"); // bytes "-" removes the file
    QTest::addColumn<QStringList>("errors");           // empty: imported without a word

    QString utf16Text =
        QString::fromUtf8(hostile::kStandardHeader) + hostile::kStandardRows.join(QString());
    QByteArray utf16(reinterpret_cast<const char *>(utf16Text.utf16()), utf16Text.size() * 2);
    if (QSysInfo::ByteOrder == QSysInfo::BigEndian)
        qFatal("the test writes UTF-16 little-endian from memory");
    QByteArray nulHeading = hostile::csvWithRow(0, hostile::kStandardRows.at(0));
    nulHeading.replace("Любим виц", QByteArray("Любим\0 виц", 18));

    QTest::newRow("an escape sequence in a year's folder name")
        << QList<hostile::File>{{"archive/1. клас", "-"},
                                {"archive/\x1b[2J/Снимка 1.jpg", hostile::drawnPicture("jpeg")}}
        << QStringList{"archive/\\e[2J: in the name: a control character (U+001B) at character "
                       "1; remove it"};
    QTest::newRow("a NUL in a heading")
        << QList<hostile::File>{{"answers.csv", nulHeading}}
        << QStringList{"answers.csv: header row, column E \"Любим\\0 виц\": a NUL character "
                       "(U+0000) at character 6; remove it"};
    QTest::newRow("UTF-16 without a byte order mark")
        << QList<hostile::File>{{"answers.csv", utf16}}
        << QStringList{"answers.csv: saved as UTF-16 without a byte order mark, which leaves the "
                       "text unreadable; save it again as \"CSV UTF-8\""};
    QTest::newRow("a TIFF photo that libtiff warns about")
        << QList<hostile::File>{{"photos/02.jpg", "-"},
                                {"photos/02.tif", hostile::tiffWithUnknownTag()}}
        << QStringList{};
    QTest::newRow("a photo whose colour profile is damaged")
        << QList<hostile::File>{{"photos/02.jpg", hostile::jpegWithDamagedProfile()}}
        << QStringList{};
}

void TestImportSafety::printsWhatItFoundSafely() {
    QFETCH(QList<hostile::File>, changes);
    QFETCH(QStringList, errors);
    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("source"));
    writeSource(source);
    for (const hostile::File &file : changes) {
        if (file.bytes == "-")
            QVERIFY(QFileInfo(source + u'/' + file.path).isDir()
                        ? QDir(source + u'/' + file.path).removeRecursively()
                        : QFile::remove(source + u'/' + file.path));
        else
            writeFile(source + u'/' + file.path, file.bytes);
    }
    const QString out = dir.filePath(QStringLiteral("album"));
    const ToolRun run = testing::runTool(kImport, {source, out});
    if (errors.isEmpty()) {
        QCOMPARE(run.err, QStringList());
        QCOMPARE(run.exitCode, 0);
        return;
    }
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(run.err, errors + QStringList{QStringLiteral("album_import: 1 problem; nothing was "
                                                          "written to ") +
                                           out});
}

// The shared upper limits, said in the teacher's terms and before the work: a file of 50 MB is
// not read at all (the ones here are sparse, holes that take no room), 201 rows are refused
// before one is looked at.
void TestImportSafety::refusesWhatNoClassNeeds_data() {
    QTest::addColumn<QString>("change"); // what, and how many
    QTest::addColumn<QString>("error");  // empty: imported
    QTest::newRow("200 classmates") << "classmates 200"
                                    << "";
    QTest::newRow("201 classmates")
        << "classmates 201"
        << "answers.csv: 201 rows of classmates, more than the 200 an album "
           "may have";
    QTest::newRow("100 questions") << "questions 100"
                                   << "";
    QTest::newRow("101 questions")
        << "questions 101"
        << "answers.csv: header row: 101 questions, more than the 100 an "
           "album may have";
    QTest::newRow("an answer of 10,000 characters") << "answer 10000"
                                                    << "";
    QTest::newRow("an answer of 10,001 characters")
        << "answer 10001"
        << "answers.csv: row 2 (classmate 01, \"Име 1\"), column C \"Въпрос "
           "1?\": 10001 characters, more than the 10000 a text of the album may "
           "have; shorten it";
    QTest::newRow("answers of 50 MB and a byte")
        << "answers.csv 50000001"
        << "answers.csv: 51 MB, more than a class's answers take (at most 50 MB): "
           "is it the right file?";
    QTest::newRow("an introduction of 50 MB and a byte")
        << "introduction.txt 50000001"
        << "introduction.txt: 51 MB, more than the 50 MB the "
           "import reads; is it the right file?";
}

void TestImportSafety::refusesWhatNoClassNeeds() {
    QFETCH(QString, change);
    QFETCH(QString, error);
    const QString what = change.section(u' ', 0, 0);
    const qsizetype count = change.section(u' ', 1).toLongLong();
    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("source"));
    writeSource(source);
    const qsizetype classmates = what == u"classmates" ? count : 3;
    const qsizetype questions = what == u"questions" ? count : 1;
    QString csv = QStringLiteral("Име,Любим цвят");
    for (qsizetype q = 1; q <= questions; ++q)
        csv += QStringLiteral(",Въпрос %1?").arg(q);
    for (qsizetype c = 1; c <= classmates; ++c) {
        csv += QStringLiteral("\nИме %1,син").arg(c);
        for (qsizetype q = 1; q <= questions; ++q)
            csv += u',' + (what == u"answer" && c == 1 && q == 1 ? QString(count, u'я')
                                                                 : QStringLiteral("Да"));
    }
    writeFile(source + QStringLiteral("/answers.csv"), csv.toUtf8() + '\n');
    if (what.contains(u'.')) {
        QFile file(source + u'/' + what);
        QVERIFY(file.open(QIODevice::ReadWrite) && file.resize(count));
    }
    const QString out = dir.filePath(QStringLiteral("album"));
    const ToolRun run = testing::runTool(kImport, {source, out});
    if (error.isEmpty()) {
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.out.size(), 1);
        return;
    }
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(run.err, (QStringList{error, QStringLiteral("album_import: 1 problem; nothing was "
                                                         "written to ") +
                                              out}));
}

// The source folder as the disk holds it: links followed only within it, and never into the
// album; names a zip made on Windows left in Windows-1251 read as such; what is left out said.
void TestImportSafety::readsTheSourceAsItIs_data() {
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QStringList>("errors");   // @OUTSIDE@: the folder outside the source
    QTest::addColumn<QStringList>("warnings"); // among the import's lines when it succeeds
    QTest::newRow("a photo linked to another picture of the source")
        << "photos/02.jpg links to ../heroes/01.jpg" << QStringList{} << QStringList{};
    QTest::newRow("a photo linked to a picture outside")
        << "photos/02.jpg links outside"
        << QStringList{"photos/02.jpg: a link to @OUTSIDE@/photo.jpg, outside the source folder; "
                       "put a copy of it here instead"}
        << QStringList{};
    QTest::newRow("a school year linked to a folder outside")
        << "archive/2. клас links outside"
        << QStringList{"archive/2. клас: a link to @OUTSIDE@, outside the source folder; put a "
                       "copy of it here instead"}
        << QStringList{};
    QTest::newRow("a link to nothing")
        << "heroes/04.jpg links to gone.jpg" << QStringList{}
        << QStringList{"heroes/04.jpg: warning: a link to gone.jpg, which does not exist; left "
                       "out"};
    QTest::newRow("a link round in a circle")
        << "heroes/04.jpg links to 04.jpg" << QStringList{}
        << QStringList{"heroes/04.jpg: warning: a link that leads round in a circle; left out"};
    QTest::newRow("a hidden picture")
        << "photos/.04.jpg" << QStringList{}
        << QStringList{"photos/.04.jpg: warning: a hidden file (its name starts with a dot); "
                       "left out"};
    QTest::newRow("what operating systems leave, left out without a word")
        << "photos/.DS_Store photos/._01.jpg photos/Thumbs.db" << QStringList{} << QStringList{};
    QTest::newRow("a school year named in Windows-1251")
        << "archive/2. клас in Windows-1251" << QStringList{} << QStringList{};
    QTest::newRow("a name neither UTF-8 nor Windows-1251")
        << "archive/\\x98\\x01 named so"
        << QStringList{"archive/\\x98\\x01: the name is neither UTF-8 nor Windows-1251, so it "
                       "cannot be read; rename it"}
        << QStringList{};
}

void TestImportSafety::readsTheSourceAsItIs() {
    QFETCH(QString, setup);
    QFETCH(QStringList, errors);
    QFETCH(QStringList, warnings);
    QTemporaryDir dir;
    // Qt cannot see, and so cannot remove, a name that is not UTF-8.
    const auto removeAll = qScopeGuard([&dir] {
        QProcess::execute(QStringLiteral("rm"), {QStringLiteral("-rf"), dir.path()});
    });
    const QString source = dir.filePath(QStringLiteral("source"));
    writeSource(source);
    const QString outside = QFileInfo(dir.path()).canonicalFilePath() + QStringLiteral("/outside");
    writeFile(outside + QStringLiteral("/photo.jpg"),
              hostile::drawnPicture("jpeg", QSize(32, 40), Qt::red));
    writeFile(source + QStringLiteral("/archive/2. клас/Екскурзия.jpg"),
              hostile::drawnPicture("jpeg"));
    const auto at = [&](const QString &relative) { return source + u'/' + relative; };
    const QString changed = setup.section(u' ', 0, 0);
    if (setup.contains(u" links to ")) {
        QFile::remove(at(changed));
        QVERIFY(QFile::link(setup.section(QStringLiteral(" links to "), 1), at(changed)));
    } else if (setup.endsWith(u" links outside")) {
        const QString link = setup.section(QStringLiteral(" links outside"), 0, 0);
        QFileInfo(at(link)).isDir() ? QDir(at(link)).removeRecursively() : QFile::remove(at(link));
        QVERIFY(QFile::link(link.startsWith(u"photos") ? outside + QStringLiteral("/photo.jpg")
                                                       : outside,
                            at(link)));
    } else if (setup.endsWith(u"in Windows-1251")) {
        // Made by bytes: Qt names files in Unicode only.
        QVERIFY(QDir(at(QStringLiteral("archive/2. клас"))).removeRecursively());
        const QByteArray year =
            QFile::encodeName(at(QStringLiteral("archive/"))) + toWindows1251(u"2. клас");
        QVERIFY(::mkdir(year.constData(), 0755) == 0);
        QFile photo;
        const int fd = ::open((year + '/' + toWindows1251(u"Снимка 1.jpg")).constData(),
                              O_WRONLY | O_CREAT | O_EXCL, 0644);
        QVERIFY(fd >= 0 && photo.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle));
        photo.write(hostile::drawnPicture("jpeg"));
        photo.close();
    } else if (setup.endsWith(u"named so")) {
        const QByteArray bad = QFile::encodeName(at(QStringLiteral("archive/"))) + "\x98\x01";
        QVERIFY(::mkdir(bad.constData(), 0755) == 0);
    } else {
        for (const QString &file : setup.split(u' '))
            writeFile(at(file), "not a picture");
    }

    const QString out = dir.filePath(QStringLiteral("album"));
    const ToolRun run = testing::runTool(kImport, {source, out});
    if (!errors.isEmpty()) {
        errors.replaceInStrings(QStringLiteral("@OUTSIDE@"), outside);
        QCOMPARE(run.exitCode, 1);
        QCOMPARE(run.err.mid(0, errors.size()), errors);
        QCOMPARE(run.err.last(),
                 QStringLiteral("album_import: 1 problem; nothing was written to ") + out);
        return;
    }
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.err, warnings);
    // The album holds files, every one its own, and never a link.
    QDirIterator it(out, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        QVERIFY2(!it.fileInfo().isSymLink(), qPrintable(it.filePath()));
    }
    QVERIFY(albumPasses(out));
    const QByteArray json = readFile(out + QStringLiteral("/album.json"));
    QVERIFY(json.contains(QStringLiteral("\"caption\": \"2. клас\"").toUtf8()));
    if (setup.endsWith(u"in Windows-1251"))
        QVERIFY(json.contains(QStringLiteral("\"caption\": \"Снимка 1\"").toUtf8()));
    if (setup.contains(u"../heroes/01.jpg"))
        QCOMPARE(readFile(out + QStringLiteral("/pictures/photo-02.jpg")),
                 readFile(at(QStringLiteral("heroes/01.jpg"))));
}

QTEST_GUILESS_MAIN(TestImportSafety)
#include "tst_importsafety.moc"
