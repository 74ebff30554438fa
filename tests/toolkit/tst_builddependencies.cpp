// What a build step tells the build system about the files it read: the depfile names each
// one in the syntax Make and Ninja read (or leaves out one neither can name), the content record
// holds each file's hash, and the record is left alone, date and all, when it would not change.
#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <toolkit/BuildDependencies.h>

using namespace zorvel::toolkit;

class TestBuildDependencies : public QObject {
    Q_OBJECT

private slots:
    void depfileNamesEachFile_data();
    void depfileNamesEachFile();
    void recordHoldsEachFilesHash();
    void unchangedRecordKeepsItsDate();
};

void TestBuildDependencies::depfileNamesEachFile_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QByteArray>("written"); // empty: left out
    QTest::newRow("plain") << "/a/album/pictures/photo-01.jpg"
                           << QByteArray("/a/album/pictures/photo-01.jpg");
    QTest::newRow("space") << "/a/my album/x y.jpg" << QByteArray("/a/my\\ album/x\\ y.jpg");
    QTest::newRow("hash sign") << "/a/#1.jpg" << QByteArray("/a/\\#1.jpg");
    QTest::newRow("dollar") << "/a/$HOME.jpg" << QByteArray("/a/$$HOME.jpg");
    QTest::newRow("Cyrillic, brackets") << QStringLiteral("/a/снимка [клас].png")
                                        << QStringLiteral("/a/снимка\\ [клас].png").toUtf8();
    QTest::newRow("semicolon") << "/a/x;y.jpg" << QByteArray();
    QTest::newRow("colon") << "/a/x:y.jpg" << QByteArray();
    QTest::newRow("pipe") << "/a/x|y.jpg" << QByteArray();
    QTest::newRow("backslash") << "/a/x\\ y.jpg" << QByteArray();
}

void TestBuildDependencies::depfileNamesEachFile() {
    QFETCH(QString, path);
    QFETCH(QByteArray, written);
    QStringList leftOut;
    const QByteArray text = depfile(QStringLiteral("/b/out put.record"),
                                    {QStringLiteral("/a/album.json"), path}, &leftOut);
    const QByteArray head = "/b/out\\ put.record: \\\n  /a/album.json";
    if (written.isEmpty()) {
        QCOMPARE(text, head + '\n');
        QCOMPARE(leftOut, QStringList{path});
    } else {
        QCOMPARE(text, head + " \\\n  " + written + '\n');
        QVERIFY(leftOut.isEmpty());
    }
}

void TestBuildDependencies::recordHoldsEachFilesHash() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString present = dir.filePath(QStringLiteral("снимка 2; [клас].png"));
    QFile file(present);
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write("picture bytes") == 13);
    file.close();
    const QString absent = dir.filePath(QStringLiteral("gone.jpg"));

    const QByteArray hash =
        QCryptographicHash::hash("picture bytes", QCryptographicHash::Sha256).toHex();
    QCOMPARE(contentRecord({present, absent}),
             hash + ' ' + present.toUtf8() + "\nmissing " + absent.toUtf8() + '\n');
}

void TestBuildDependencies::unchangedRecordKeepsItsDate() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("sub/album.record"));
    QString error;
    QVERIFY2(writeFileIfChanged(path, "one\n", &error), qPrintable(error));

    const QDateTime old = QDateTime::currentDateTime().addDays(-3);
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(old, QFileDevice::FileModificationTime));
    }
    QVERIFY2(writeFileIfChanged(path, "one\n", &error), qPrintable(error));
    QCOMPARE(QFileInfo(path).lastModified().toSecsSinceEpoch(), old.toSecsSinceEpoch());

    QVERIFY2(writeFileIfChanged(path, "two\n", &error), qPrintable(error));
    QVERIFY(QFileInfo(path).lastModified() > old.addDays(1));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("two\n"));
}

QTEST_GUILESS_MAIN(TestBuildDependencies)
#include "tst_builddependencies.moc"
