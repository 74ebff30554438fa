// The album the program carries, whichever album the build was given: it must
// hold exactly what its JSON says, and decode each picture once, when first
// asked for.

#include "AlbumDifference.h"
#include "content/Album.h"
#include "ui/AlbumPictures.h"

#include <QFile>
#include <QTest>

using zorvel::Album;
using zorvel::albumPicture;
using zorvel::decodedPictureCount;

class TestBuiltInAlbum : public QObject {
    Q_OBJECT

private slots:
    void builtInIsItsJson();
    void picturesAreDecodedOnFirstUse();
};

void TestBuiltInAlbum::builtInIsItsJson() {
    // The program carries its album as code made from album.json at build
    // time; it must hold exactly what reading the JSON gives.
    QFile file(QStringLiteral(ZORVEL_ALBUM_JSON));
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.errorString()));
    Album parsed;
    QString error;
    QVERIFY2(Album::fromJson(file.readAll(), QString(), &parsed, &error), qPrintable(error));
    const QString difference = zorvel::testing::albumDifference(Album::builtIn(), parsed);
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

void TestBuiltInAlbum::picturesAreDecodedOnFirstUse() {
    const Album album = Album::freshBuiltIn();
    QCOMPARE(decodedPictureCount(album), 0);
    const QString &path = album.participants.at(0).hero;
    const QPixmap first = albumPicture(album, path);
    QVERIFY(!first.isNull());
    QCOMPARE(decodedPictureCount(album), 1);
    // The same path again is the same image, not a second decoding.
    const QPixmap again = albumPicture(album, path);
    QCOMPARE(decodedPictureCount(album), 1);
    QCOMPARE(first.cacheKey(), again.cacheKey());
}

// Pictures are QPixmaps: they need a QGuiApplication.
QTEST_MAIN(TestBuiltInAlbum)
#include "tst_built_in_album.moc"
