// A tool's output folder replaced in one step: only what the tool's last run listed is ever
// replaced (a note deep inside, a link, another tool's folder are refusals naming the path, with
// nothing changed), leftovers of interrupted runs are the tool's own staging names and nothing
// else, a second run on the same folder stops, and a full disk is said as such, naming the
// folder and never the staging one.
#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <SmallDisk.h>
#include <TestFiles.h>
#include <toolkit/ReplacedFolder.h>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

using namespace zorvel::toolkit;

using zorvel::testing::readFile;
using zorvel::testing::writeFile;

namespace {

FolderOwner owner() {
    // An earlier version listed no files; it made "old.txt" and nothing else.
    return {QStringLiteral("maker"), QStringLiteral("make"),
            [](const QString &path, bool isFolder) { return !isFolder && path == u"old.txt"; }};
}

// Every path under folder, with "@" after a link and "/" after a folder, sorted.
QStringList listing(const QString &folder) {
    QStringList paths;
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info = it.fileInfo();
        paths << path.mid(folder.size() + 1) + (info.isSymLink() ? QStringLiteral("@")
                                                : info.isDir()   ? QStringLiteral("/")
                                                                 : QString());
    }
    paths.sort();
    return paths;
}

// What the tool's last run left: its files and a marker listing them.
void plantEarlierRun(const QString &out, const QStringList &listed) {
    QByteArray marker = "Made by maker.\n";
    for (const QString &file : listed)
        marker += "file\t" + file.toUtf8() + '\n';
    marker += "note\tkept\n";
    writeFile(out + QStringLiteral("/.maker"), marker);
}

// Makes the new folder: two files, one in a folder.
bool makeNew(ReplacedFolder &folder) {
    return folder.write(QStringLiteral("a.txt"), "new a") &&
           folder.write(QStringLiteral("sub/b.txt"), "new b") && folder.commit("note\tnew\n");
}

} // namespace

class TestReplacedFolder : public QObject {
    Q_OBJECT

private slots:
    void replacesOnlyWhatItMade_data();
    void replacesOnlyWhatItMade();
    void removesOnlyItsOwnLeftovers();
    void putsBackAFolderMovedAside();
    void secondRunStops();
    void refusesWhatAppearsWhileAtWork();
    void placesTheFileALinkPointsTo();
    void saysTheDiskIsFull();
};

void TestReplacedFolder::replacesOnlyWhatItMade_data() {
    QTest::addColumn<QString>("layout");  // what OUT is before the run
    QTest::addColumn<QString>("refusal"); // empty: replaced; @OUT@ stands for OUT
    const QString notMade = QStringLiteral(": maker did not make this, and running it again "
                                           "replaces all of @OUT@; move it out of @OUT@ first "
                                           "(nothing was written)");
    const QString notAnAlbum = QStringLiteral("@OUT@: not empty, and not an album this tool made; "
                                              "choose a new or empty folder (nothing was written)");
    QTest::newRow("no folder yet") << "none"
                                   << "";
    QTest::newRow("an empty folder") << "empty"
                                     << "";
    QTest::newRow("its last run") << "last run"
                                  << "";
    QTest::newRow("its last run, a file since removed") << "last run, a.txt removed"
                                                        << "";
    QTest::newRow("an earlier version's folder") << "earlier version"
                                                 << "";
    QTest::newRow("a note beside its files, deep inside")
        << "last run, sub/note.txt" << QStringLiteral("@OUT@/sub/note.txt") + notMade;
    QTest::newRow("a folder of one's own inside its folder")
        << "last run, sub/mine/photo.jpg" << QStringLiteral("@OUT@/sub/mine") + notMade;
    QTest::newRow("a link in place of one of its files")
        << "last run, a.txt a link" << QStringLiteral("@OUT@/a.txt") + notMade;
    QTest::newRow("a link to a folder outside")
        << "last run, sub/outside a link" << QStringLiteral("@OUT@/sub/outside") + notMade;
    QTest::newRow("an earlier version's folder with a note")
        << "earlier version, notes.txt" << QStringLiteral("@OUT@/notes.txt") + notMade;
    QTest::newRow("another tool's folder") << "other tool" << notAnAlbum;
    QTest::newRow("a folder of one's own") << "own" << notAnAlbum;
    QTest::newRow("a file")
        << "file"
        << "@OUT@: exists and is not a folder; choose a new folder for the album";
    QTest::newRow("a link to a folder")
        << "link"
        << "@OUT@: a symbolic link (to @TARGET@); give the folder itself, or a new folder "
           "(nothing was written)";
}

void TestReplacedFolder::replacesOnlyWhatItMade() {
    QFETCH(QString, layout);
    QFETCH(QString, refusal);
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("out"));
    const QString target = dir.filePath(QStringLiteral("elsewhere"));
    writeFile(target + QStringLiteral("/keep.txt"), "someone's");
    if (layout == u"empty")
        QVERIFY(QDir().mkpath(out));
    if (layout.startsWith(u"last run")) {
        plantEarlierRun(out, {"a.txt", "sub/b.txt"});
        writeFile(out + QStringLiteral("/a.txt"), "old a");
        writeFile(out + QStringLiteral("/sub/b.txt"), "old b");
    }
    if (layout == u"last run, a.txt removed")
        QVERIFY(QFile::remove(out + QStringLiteral("/a.txt")));
    if (layout == u"last run, sub/note.txt")
        writeFile(out + QStringLiteral("/sub/note.txt"), "mine");
    if (layout == u"last run, sub/mine/photo.jpg")
        writeFile(out + QStringLiteral("/sub/mine/photo.jpg"), "mine");
    if (layout == u"last run, a.txt a link") {
        QVERIFY(QFile::remove(out + QStringLiteral("/a.txt")));
        QVERIFY(QFile::link(target + QStringLiteral("/keep.txt"), out + QStringLiteral("/a.txt")));
    }
    if (layout == u"last run, sub/outside a link")
        QVERIFY(QFile::link(target, out + QStringLiteral("/sub/outside")));
    if (layout.startsWith(u"earlier version")) {
        writeFile(out + QStringLiteral("/.maker"), "Made by maker.\n");
        writeFile(out + QStringLiteral("/old.txt"), "old");
    }
    if (layout == u"earlier version, notes.txt")
        writeFile(out + QStringLiteral("/notes.txt"), "mine");
    if (layout == u"other tool") {
        writeFile(out + QStringLiteral("/.other"), "Made by other.\nfile\ta.txt\n");
        writeFile(out + QStringLiteral("/a.txt"), "other's");
    }
    if (layout == u"own")
        writeFile(out + QStringLiteral("/a.txt"), "mine");
    if (layout == u"file")
        writeFile(out, "a file");
    if (layout == u"link")
        QVERIFY(QFile::link(target, out));
    const QStringList before = listing(dir.path());

    auto folder = std::make_unique<ReplacedFolder>(out, owner());
    const bool replaced = folder->claim() && makeNew(*folder);
    if (refusal.isEmpty()) {
        QVERIFY2(replaced, qPrintable(folder->errors().join(u'\n')));
        QCOMPARE(listing(out), (QStringList{".maker", "a.txt", "sub/", "sub/b.txt"}));
        QCOMPARE(readFile(out + QStringLiteral("/sub/b.txt")), QByteArray("new b"));
        QCOMPARE(readFile(out + QStringLiteral("/.maker")),
                 QByteArray("Made by maker, which replaces this whole folder when it runs again "
                            "and refuses while anything here is not listed below.\n"
                            "file\ta.txt\nfile\tsub/b.txt\nnote\tnew\n"));
        QCOMPARE(folder->notices(), QStringList());
#ifdef Q_OS_UNIX
        // Private only while it is made: in place, any folder the user makes.
        const mode_t mask = ::umask(0);
        ::umask(mask);
        struct stat made {};
        QCOMPARE(::stat(QFile::encodeName(out).constData(), &made), 0);
        QCOMPARE(made.st_mode & 0777, 0777 & ~mask);
#endif
    } else {
        QVERIFY(!replaced);
        refusal.replace(QStringLiteral("@OUT@"), out).replace(QStringLiteral("@TARGET@"), target);
        QCOMPARE(folder->errors(), QStringList{refusal});
    }
    // Whichever way it went, nothing is left beside OUT once the run is over, and a refusal
    // leaves everything as it was.
    folder.reset();
    if (!refusal.isEmpty())
        QCOMPARE(listing(dir.path()), before);
    QCOMPARE(QDir(dir.path())
                 .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System),
             (QStringList{"elsewhere", "out"}));
    QCOMPARE(readFile(target + QStringLiteral("/keep.txt")), QByteArray("someone's"));
}

void TestReplacedFolder::removesOnlyItsOwnLeftovers() {
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("out"));
    plantEarlierRun(out, {"a.txt"});
    writeFile(out + QStringLiteral("/a.txt"), "old a");
    const QStringList ours = {".out-make-Ab12Cd", ".out-make-zz99ZZ-old"};
    const QStringList others = {".out-web-Ab12Cd",   ".out-make-Ab12C", ".out-make-Ab12Cde",
                                ".outx-make-Ab12Cd", "out-make-Ab12Cd", ".out-make-Ab12Cd-older"};
    for (const QString &name : ours + others)
        writeFile(dir.filePath(name + QStringLiteral("/pictures/photo.jpg")), "photo");
    // A link named as a leftover is not one: neither it nor what it points to is touched.
    QVERIFY(QFile::link(dir.filePath(QStringLiteral("out-make-Ab12Cd")),
                        dir.filePath(QStringLiteral(".out-make-Link00"))));

    ReplacedFolder folder(out, owner());
    QVERIFY(folder.claim());
    QCOMPARE(folder.notices(),
             QStringList{out + QStringLiteral(": removed what an interrupted maker left beside it: "
                                              ".out-make-Ab12Cd, .out-make-zz99ZZ-old")});
    for (const QString &name : ours)
        QVERIFY2(!QFileInfo::exists(dir.filePath(name)), qPrintable(name));
    for (const QString &name : others + QStringList{".out-make-Link00"})
        QVERIFY2(QFileInfo::exists(dir.filePath(name + QStringLiteral("/pictures/photo.jpg"))),
                 qPrintable(name));
    // OUT itself is left as it was until the new folder is complete.
    QCOMPARE(readFile(out + QStringLiteral("/a.txt")), QByteArray("old a"));
}

// Where OUT cannot be swapped in one step it is moved aside first; a run stopped right then
// left no OUT, and the next one puts the old folder back before anything else.
void TestReplacedFolder::putsBackAFolderMovedAside() {
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("out"));
    const QString aside = dir.filePath(QStringLiteral(".out-make-Ab12Cd-old"));
    plantEarlierRun(aside, {"a.txt"});
    writeFile(aside + QStringLiteral("/a.txt"), "old a");
    const QString staged = dir.filePath(QStringLiteral(".out-make-Ab12Cd"));
    plantEarlierRun(staged, {"a.txt"});
    writeFile(staged + QStringLiteral("/a.txt"), "new a");

    ReplacedFolder folder(out, owner());
    QVERIFY(folder.claim());
    QCOMPARE(folder.notices(),
             (QStringList{out + QStringLiteral(": put back in place; an interrupted maker had "
                                               "moved it aside"),
                          out + QStringLiteral(": removed what an interrupted maker left beside "
                                               "it: .out-make-Ab12Cd")}));
    QCOMPARE(readFile(out + QStringLiteral("/a.txt")), QByteArray("old a"));
    QCOMPARE(folder.earlierNotes(), QByteArray("note\tkept\n"));
}

void TestReplacedFolder::secondRunStops() {
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("out"));
    ReplacedFolder first(out, owner());
    QVERIFY(first.claim());
    QVERIFY(first.write(QStringLiteral("a.txt"), "first"));

    ReplacedFolder second(out, owner());
    QVERIFY(!second.claim());
    QCOMPARE(second.errors(),
             QStringList{out + QStringLiteral(": %1 is already writing it (process %2); wait "
                                              "until it has finished and run again")
                                   .arg(QCoreApplication::applicationName())
                                   .arg(QCoreApplication::applicationPid())});
    // The second run took nothing of the first's for a leftover.
    QVERIFY(first.commit());
    QCOMPARE(readFile(out + QStringLiteral("/a.txt")), QByteArray("first"));
}

void TestReplacedFolder::refusesWhatAppearsWhileAtWork() {
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("out"));
    plantEarlierRun(out, {"a.txt"});
    ReplacedFolder folder(out, owner());
    QVERIFY(folder.claim());
    QVERIFY(folder.write(QStringLiteral("a.txt"), "new a"));
    writeFile(out + QStringLiteral("/notes.txt"), "written meanwhile");
    QVERIFY(!folder.commit());
    QCOMPARE(folder.errors(),
             QStringList{out + QStringLiteral("/notes.txt: maker did not make this, and running it "
                                              "again replaces all of %1; move it out of %1 first "
                                              "(nothing was written)")
                                   .arg(out)});
    QCOMPARE(listing(out), (QStringList{".maker", "notes.txt"}));
}

// The folder never holds a link: a link given as the source is placed as the file it names.
void TestReplacedFolder::placesTheFileALinkPointsTo() {
    QTemporaryDir dir;
    const QString picture = dir.filePath(QStringLiteral("source/photo.jpg"));
    writeFile(picture, "the photo");
    const QString link = dir.filePath(QStringLiteral("source/link.jpg"));
    QVERIFY(QFile::link(QStringLiteral("photo.jpg"), link)); // relative, as people make them
    const QString out = dir.filePath(QStringLiteral("out"));
    ReplacedFolder folder(out, owner());
    QVERIFY(folder.claim());
    QVERIFY(folder.place(QStringLiteral("pictures/photo.jpg"), link, QStringLiteral("link.jpg")));
    QVERIFY(folder.commit());
    const QFileInfo placed(out + QStringLiteral("/pictures/photo.jpg"));
    QVERIFY(!placed.isSymLink());
    QCOMPARE(readFile(placed.filePath()), QByteArray("the photo"));
}

void TestReplacedFolder::saysTheDiskIsFull() {
    QTemporaryDir dir;
    const QString disk = dir.filePath(QStringLiteral("disk"));
    zorvel::testing::SmallDisk small(disk, QStringLiteral("size=1m"));
    if (!small.mounted())
        QSKIP(qPrintable(small.whyNot()));
    const QString out = disk + QStringLiteral("/out");
    {
        ReplacedFolder earlier(out, owner());
        QVERIFY(earlier.claim() && makeNew(earlier));
    }
    auto folder = std::make_unique<ReplacedFolder>(out, owner());
    QVERIFY(folder->claim());
    const QByteArray half(600 * 1024, 'x');
    QVERIFY(folder->write(QStringLiteral("one.bin"), half));
    QVERIFY(!folder->write(QStringLiteral("pictures/two.bin"), half));
    QVERIFY(!folder->commit());
    QCOMPARE(folder->errors(), QStringList{out + QStringLiteral("/pictures/two.bin: cannot be "
                                                                "written: the disk is full; make "
                                                                "room on it and run again")});
    // The album there is the earlier one, whole, and the space is given back.
    folder.reset();
    QCOMPARE(readFile(out + QStringLiteral("/sub/b.txt")), QByteArray("new b"));
    QCOMPARE(QDir(disk).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList{"out"});
}

QTEST_GUILESS_MAIN(TestReplacedFolder)
#include "tst_replacedfolder.moc"
