// album_compile turns album JSON into C++. This program is built with the
// code it wrote for fixtures/tricky.json (quotes, backslashes, "??", control
// characters, NUL, characters outside the BMP, right-to-left text, empty
// strings, picture descriptions and a colour's word given and left out), and checks that the
// compiled album holds exactly what reading the JSON gives.

#include "AlbumDifference.h"
#include "content/Album.h"
#include "content/BuiltInAlbum.h"

#include <QFile>
#include <QTest>

using zorvel::Album;

class TestAlbumCompile : public QObject {
    Q_OBJECT

private slots:
    void compiledAlbumIsTheJson();
};

void TestAlbumCompile::compiledAlbumIsTheJson() {
    QFile file(QStringLiteral(ZORVEL_TRICKY_ALBUM));
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.errorString()));
    Album parsed;
    QString error;
    QVERIFY2(Album::fromJson(file.readAll(), QString(), &parsed, &error), qPrintable(error));
    // The fixture must really hold what it is meant to try.
    QVERIFY(parsed.introduction.contains(QChar(u'\0')));
    QVERIFY(parsed.introduction.contains(QStringView(u"\U0001F600")));
    QVERIFY(parsed.webAddress.contains(QStringLiteral("\?\?=")));
    QVERIFY(parsed.participants.at(0).photoDescription.contains(QChar(u'\0')));
    QVERIFY(parsed.years.at(0).photos.at(0).description.contains(u'\n'));
    // A colour's word given for one classmate and left out for the other.
    QVERIFY(parsed.participants.at(0).colourName.contains(QStringLiteral("\?\?/")));
    QVERIFY(parsed.participants.at(1).colourName.isEmpty());

    Album compiled;
    zorvel::fillBuiltInAlbum(compiled);
    const QString difference = zorvel::testing::albumDifference(compiled, parsed);
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

QTEST_GUILESS_MAIN(TestAlbumCompile)
#include "tst_albumcompile.moc"
