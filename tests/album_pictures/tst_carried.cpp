// The pictures the program carries, for whichever album the build was given: each one is
// what album_pictures prepared, at the size its panel shows, as a baseline JFIF JPEG; a
// picture the build carried under the author's own name is the author's file byte for byte.
// With ZORVEL_EXPECT_UPRIGHT=1 (set for the fixture album, whose pictures all show a red band
// over their top third when upright) each is also checked to be the right way up.

#include "content/Album.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTest>

#include <pictures/Pictures.h>

using zorvel::Album;
using namespace zorvel::pictures;

namespace {

QByteArray contents(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestCarried : public QObject {
    Q_OBJECT

private slots:
    void eachPicture_data();
    void eachPicture();
    void defaultAlbumCarriedByteForByte();
};

void TestCarried::eachPicture_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("role");
    const Album &album = Album::builtIn();
    for (qsizetype k = 0; k < album.participants.size(); ++k) {
        const auto &p = album.participants.at(k);
        QTest::addRow("participant %lld photo", qlonglong(k + 1)) << p.photo << int(Role::Photo);
        QTest::addRow("participant %lld hero", qlonglong(k + 1)) << p.hero << int(Role::Hero);
    }
    for (qsizetype y = 0; y < album.years.size(); ++y) {
        for (qsizetype n = 0; n < album.years.at(y).photos.size(); ++n)
            QTest::addRow("year %lld photo %lld", qlonglong(y + 1), qlonglong(n + 1))
                << album.years.at(y).photos.at(n).picture << int(Role::Archive);
    }
}

void TestCarried::eachPicture() {
    QFETCH(QString, path);
    QFETCH(int, role);

    const QByteArray carried = contents(QStringLiteral(":/album/") + path);
    QVERIFY2(!carried.isEmpty(), qPrintable(path));
    QCOMPARE(carried, contents(QDir(QStringLiteral(ZORVEL_BUILT_ALBUM)).filePath(path)));

    const JpegHeader header = readJpegHeader(carried);
    QVERIFY(header.jpeg && header.jfif && header.baseline);
    QCOMPARE(header.precision, 8);
    QCOMPARE(header.components, 3);
    const QImage image = QImage::fromData(carried, "jpeg");
    const QSize box = role == int(Role::Photo)  ? kPhotoSize
                      : role == int(Role::Hero) ? kHeroBox
                                                : kArchiveBox;
    if (role == int(Role::Photo))
        QCOMPARE(image.size(), box);
    QVERIFY2(image.width() <= box.width() && image.height() <= box.height(),
             qPrintable(QStringLiteral("%1x%2").arg(image.width()).arg(image.height())));

    if (qEnvironmentVariableIntValue("ZORVEL_EXPECT_UPRIGHT") == 1) {
        // Red over blue or green; a greyscale picture shows the red band lighter.
        const QRgb top = image.pixel(image.width() / 2, image.height() / 8);
        const QRgb bottom = image.pixel(image.width() / 2, image.height() * 7 / 8);
        const bool upright = qRed(top) > 160 && qGreen(top) < 60 && qBlue(top) < 60
                                 ? qRed(bottom) < 60
                                 : qGray(top) > qGray(bottom) + 20;
        QVERIFY2(upright, qPrintable(QStringLiteral("top #%1, bottom #%2")
                                         .arg(top, 6, 16, QChar(u'0'))
                                         .arg(bottom, 6, 16, QChar(u'0'))));
    }

    // Kept under its own name only when it needed nothing done to it.
    if (!path.startsWith(u"converted/"))
        QCOMPARE(carried, contents(QDir(QStringLiteral(ZORVEL_ALBUM_DIR)).filePath(path)));
}

void TestCarried::defaultAlbumCarriedByteForByte() {
    if (!ZORVEL_DEFAULT_ALBUM)
        QSKIP("built with another album");
    // Every placeholder picture conforms, so none was converted: eachPicture() then compares
    // each with the file in album/pictures.
    const Album &album = Album::builtIn();
    QStringList paths;
    for (const auto &p : album.participants)
        paths << p.photo << p.hero;
    for (const auto &year : album.years)
        for (const auto &photo : year.photos)
            paths << photo.picture;
    for (const QString &path : paths)
        QVERIFY2(!path.startsWith(u"converted/"), qPrintable(path));
    QCOMPARE(QDir(QStringLiteral(ZORVEL_ALBUM_DIR) + QStringLiteral("/pictures"))
                 .entryList(QDir::Files)
                 .size(),
             52);
}

QTEST_GUILESS_MAIN(TestCarried)
#include "tst_carried.moc"
