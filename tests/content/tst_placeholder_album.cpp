// The placeholder album in album/, as the program carries it. Its texts,
// colours and picture names are album/album.json's, read here through the
// album format library like every tool reads them; what the file cannot say is
// pinned here: the album's shape (14 questions, 26 classmates, five years of
// two to five photos), the rules its placeholder texts follow, and what the
// build makes of its pictures. Every other test takes its expectations from
// whatever album the build carries; this one is registered only when the build
// carries the placeholder album.

#include "AlbumDifference.h"
#include "AlbumWindow.h"
#include "content/Album.h"
#include "ui/AlbumPictures.h"
#include "ui/IT_Danni_Zorvel.h"
#include "views/Views.h"

#include <QFile>
#include <QImageReader>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTest>

#include <albumformat/AlbumJson.h>

using zorvel::Album;
using zorvel::albumPicture;

namespace {

constexpr int kQuestions = 14;
constexpr int kParticipants = 26;
constexpr int kYears = 5;
constexpr int kFewestPhotos = 2;
constexpr int kMostPhotos = 5;
// A hero is made smaller to fit this, never larger; a photo is cropped to exactly this.
constexpr QSize kHeroBox(138, 150);
constexpr QSize kPhotoSize(160, 205);

QString folderPath(const QString &relative) {
    return QStringLiteral(ZORVEL_PLACEHOLDER_ALBUM "/") + relative;
}

// album/album.json, read through the album format library.
const zorvel::albumformat::Album &folderAlbum() {
    static const zorvel::albumformat::Album album = [] {
        zorvel::albumformat::Album read;
        QFile file(folderPath(QStringLiteral("album.json")));
        QString error;
        if (!file.open(QIODevice::ReadOnly) ||
            !zorvel::albumformat::parseAlbum(file.readAll(), &read, &error))
            qFatal("cannot read %s: %s", qPrintable(file.fileName()),
                   qPrintable(error.isEmpty() ? file.errorString() : error));
        return read;
    }();
    return album;
}

QString twoDigits(int n) {
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

} // namespace

class TestPlaceholderAlbum : public QObject {
    Q_OBJECT

private slots:
    void carriesTheFolder();
    void shape();
    void answersFollowTheRule();
    void captionsFollowTheRule();
    void heroSizes_data();
    void heroSizes();
    void photosAreAllTheSameSize();
    void archivePhotosShareTheirHeroImage_data();
    void archivePhotosShareTheirHeroImage();
    void introductionLines();
    void participantText_data();
    void participantText();
    void introductionScrolls();
};

void TestPlaceholderAlbum::carriesTheFolder() {
    // Texts, colours, descriptions and picture names, exactly as album.json
    // gives them: the placeholder's pictures need no preparing, so the build
    // keeps their names.
    const QString difference = zorvel::testing::albumDifference(Album::builtIn(), [] {
        Album album;
        static_cast<zorvel::albumformat::Album &>(album) = folderAlbum();
        return album;
    }());
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

void TestPlaceholderAlbum::shape() {
    const Album &album = Album::builtIn();
    QCOMPARE(album.questions.size(), kQuestions);
    QCOMPARE(album.participants.size(), kParticipants);
    for (const auto &participant : album.participants)
        QCOMPARE(participant.answers.size(), kQuestions);
    QCOMPARE(album.years.size(), kYears);
    for (const auto &year : album.years) {
        QVERIFY2(year.photos.size() >= kFewestPhotos && year.photos.size() <= kMostPhotos,
                 qPrintable(year.caption));
    }
}

void TestPlaceholderAlbum::answersFollowTheRule() {
    const Album &album = Album::builtIn();
    for (int k = 0; k < album.participants.size(); ++k) {
        const auto &answers = album.participants.at(k).answers;
        for (int i = 0; i < answers.size(); ++i)
            QCOMPARE(answers.at(i), QStringLiteral("Отговор %1 на участник _%2")
                                        .arg(twoDigits(i + 1), twoDigits(k + 1)));
    }
}

void TestPlaceholderAlbum::captionsFollowTheRule() {
    const Album &album = Album::builtIn();
    for (int k = 0; k < album.participants.size(); ++k)
        QCOMPARE(album.participants.at(k).caption,
                 QStringLiteral("Име%1,Презиме%1,Фамилия%1").arg(twoDigits(k + 1)));
    for (int y = 0; y < album.years.size(); ++y) {
        QCOMPARE(album.years.at(y).caption, QStringLiteral("%1. година 20??").arg(y + 1));
        const auto &photos = album.years.at(y).photos;
        for (int n = 0; n < photos.size(); ++n)
            QCOMPARE(photos.at(n).caption,
                     QStringLiteral("%1 %2").arg(QChar(u'A' + y)).arg(twoDigits(n + 1)));
    }
}

void TestPlaceholderAlbum::heroSizes_data() {
    QTest::addColumn<int>("k");
    for (int k = 0; k < folderAlbum().participants.size(); ++k)
        QTest::addRow("hero %s", qPrintable(twoDigits(k + 1))) << k;
}

// Each placeholder hero already fits its panel, so the window shows it at the
// size it was drawn.
void TestPlaceholderAlbum::heroSizes() {
    QFETCH(int, k);
    const QSize drawn = QImageReader(folderPath(folderAlbum().participants.at(k).hero)).size();
    QVERIFY(drawn.isValid());
    QVERIFY(drawn.width() <= kHeroBox.width() && drawn.height() <= kHeroBox.height());
    const Album &album = Album::builtIn();
    QCOMPARE(albumPicture(album, album.participants.at(k).hero).size(), drawn);
}

void TestPlaceholderAlbum::photosAreAllTheSameSize() {
    const Album &album = Album::builtIn();
    for (const auto &participant : album.participants)
        QCOMPARE(albumPicture(album, participant.photo).size(), kPhotoSize);
}

void TestPlaceholderAlbum::archivePhotosShareTheirHeroImage_data() {
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("n");
    QTest::addColumn<int>("hero");
    // Every placeholder archive photo is one of the heroes.
    const auto &album = folderAlbum();
    for (int y = 0; y < album.years.size(); ++y) {
        for (int n = 0; n < album.years.at(y).photos.size(); ++n) {
            const QString &picture = album.years.at(y).photos.at(n).picture;
            const auto hero =
                std::find_if(album.participants.begin(), album.participants.end(),
                             [&](const auto &participant) { return participant.hero == picture; });
            QVERIFY2(hero != album.participants.end(), qPrintable(picture));
            const int k = int(hero - album.participants.begin());
            QTest::addRow("%c %s is hero %s", 'A' + y, qPrintable(twoDigits(n + 1)),
                          qPrintable(twoDigits(k + 1)))
                << y << n << k;
        }
    }
}

void TestPlaceholderAlbum::archivePhotosShareTheirHeroImage() {
    QFETCH(int, year);
    QFETCH(int, n);
    QFETCH(int, hero);
    const Album &album = Album::builtIn();
    const QPixmap photo = albumPicture(album, album.years.at(year).photos.at(n).picture);
    const QPixmap heroPicture = albumPicture(album, album.participants.at(hero).hero);
    QVERIFY(!photo.isNull());
    // One decoded image, not an equal copy.
    QCOMPARE(photo.cacheKey(), heroPicture.cacheKey());
}

void TestPlaceholderAlbum::introductionLines() {
    // Every line ended by CR LF, none with a tab or a trailing blank.
    const QString text = Album::builtIn().introduction;
    QVERIFY(text.endsWith(QStringLiteral("\r\n")));
    QVERIFY(!text.contains(QRegularExpression(QStringLiteral("[^\r]\n|\r[^\n]"))));
    QVERIFY(!text.contains(u'\t'));
    const QStringList lines = text.split(QStringLiteral("\r\n"));
    QVERIFY(lines.size() > 2);
    for (const QString &line : lines.first(lines.size() - 1)) {
        QVERIFY2(!line.isEmpty(), "an empty line");
        QVERIFY2(!line.endsWith(u' '), qPrintable(line));
    }
}

void TestPlaceholderAlbum::participantText_data() {
    QTest::addColumn<int>("index");
    for (int k = 0; k < folderAlbum().participants.size(); ++k)
        QTest::addRow("participant %s", qPrintable(twoDigits(k + 1))) << k;
}

void TestPlaceholderAlbum::participantText() {
    QFETCH(int, index);
    const auto &folder = folderAlbum();
    const QString text = zorvel::participantText(Album::builtIn(), index);

    QStringList expected{QStringLiteral("Отговори на избрания с номер %1").arg(index + 1)};
    for (int i = 0; i < folder.questions.size(); ++i)
        expected << QStringLiteral("Въпрос: ") + folder.questions.at(i)
                 << folder.participants.at(index).answers.at(i) << QString();
    QCOMPARE(text, expected.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
    QCOMPARE(text.count(QStringLiteral("\r\n")), 1 + 3 * kQuestions);
    QVERIFY(!text.contains(QRegularExpression(QStringLiteral("[^\r]\n"))));
}

void TestPlaceholderAlbum::introductionScrolls() {
    // The introduction is longer than the text box: the window opens on it
    // with the box scrollable.
    const auto window = zorvel::testing::shownWindow();
    QVERIFY(window);
    auto *text = window->findChild<QPlainTextEdit *>(QStringLiteral("Text1(0)"));
    QVERIFY(text);
    QVERIFY(text->verticalScrollBar()->maximum() > 0);
}

QTEST_MAIN(TestPlaceholderAlbum)
#include "tst_placeholder_album.moc"
