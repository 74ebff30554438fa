// Pins the placeholder album in album/: the texts must read exactly as they
// were written, and every picture must have its size and sharing. Every other
// test takes its expectations from whatever album the build carries; this one
// is registered only when the build carries the placeholder album.

#include "AlbumWindow.h"
#include "content/Album.h"
#include "ui/AlbumPictures.h"
#include "ui/IT_Danni_Zorvel.h"
#include "views/Views.h"

#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTest>

using zorvel::Album;
using zorvel::albumPicture;

class TestPlaceholderAlbum : public QObject {
    Q_OBJECT

private slots:
    void questions_data();
    void questions();
    void answersFollowTheRule();
    void colours_data();
    void colours();
    void heroSizes_data();
    void heroSizes();
    void photosAreAllTheSameSize();
    void archivePhotosShareTheirHeroImage_data();
    void archivePhotosShareTheirHeroImage();
    void introduction();
    void menuCaptions();
    void participantText_data();
    void participantText();
    void introductionScrolls();
};

void TestPlaceholderAlbum::questions_data() {
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("text");
    const char *const texts[] = {
        "01. Ако спечелите къде бихте искали да отидете? ",
        "02. Любима сентенция:",
        "03. Любим виц: ",
        "04. Какво е любимото хоби: ",
        "05. Вашето най-екстремно преживяване: ",
        "06. Винаги ли държите на дадената дума? ",
        "07. Опитвате ли се да подражавате? ",
        "08. Смятате ли, че сте подценен? ",
        "09. Какъв не искате да бъдете? ",
        "10. Съжалявате ли за нещо?",
        "11. Харесвате ли се? ",
        "12. Какво не харесвате в себе си? ",
        "13. Бихте ли сменили стар приятел за нов?",
        "14. Кое е първото нещо, което правите сутрин: ",
    };
    for (int i = 0; i < int(std::size(texts)); ++i)
        QTest::addRow("question %02d", i + 1) << i << QString::fromUtf8(texts[i]);
}

void TestPlaceholderAlbum::questions() {
    QFETCH(int, index);
    QFETCH(QString, text);
    const Album &album = Album::builtIn();
    QCOMPARE(album.questions.size(), 14);
    QCOMPARE(album.questions.at(index), text);
    // Only questions 2, 10 and 13 end without their trailing blank.
    const bool noBlank = index == 1 || index == 9 || index == 12;
    QCOMPARE(album.questions.at(index).endsWith(u' '), !noBlank);
    QVERIFY(!album.questions.at(index).endsWith(QStringLiteral("  ")));
}

void TestPlaceholderAlbum::answersFollowTheRule() {
    const Album &album = Album::builtIn();
    QCOMPARE(album.participants.size(), 26);
    for (int k = 0; k < 26; ++k) {
        const auto &answers = album.participants.at(k).answers;
        QCOMPARE(answers.size(), 14);
        for (int i = 0; i < 14; ++i)
            QCOMPARE(answers.at(i), QStringLiteral("Отговор %1 на участник _%2")
                                        .arg(i + 1, 2, 10, QLatin1Char('0'))
                                        .arg(k + 1, 2, 10, QLatin1Char('0')));
    }
}

void TestPlaceholderAlbum::colours_data() {
    QTest::addColumn<int>("k");
    QTest::addColumn<QColor>("colour");
    const int table[26][3] = {
        {0, 204, 153},   {0, 153, 204},   {0, 153, 0},     {51, 204, 51},   {204, 204, 0},
        {204, 51, 0},    {204, 102, 0},   {255, 51, 0},    {153, 0, 0},     {255, 80, 80},
        {204, 0, 102},   {255, 0, 102},   {255, 102, 153}, {255, 102, 204}, {255, 153, 255},
        {204, 102, 255}, {153, 102, 255}, {102, 153, 255}, {102, 102, 255}, {51, 51, 204},
        {0, 153, 204},   {0, 204, 102},   {102, 255, 102}, {102, 255, 51},  {102, 153, 0},
        {204, 255, 51},
    };
    for (int k = 0; k < 26; ++k)
        QTest::addRow("participant %02d", k + 1)
            << k << QColor(table[k][0], table[k][1], table[k][2]);
}

void TestPlaceholderAlbum::colours() {
    QFETCH(int, k);
    QFETCH(QColor, colour);
    QCOMPARE(zorvel::swatchColour(Album::builtIn().participants.at(k).colour), colour);
}

void TestPlaceholderAlbum::heroSizes_data() {
    QTest::addColumn<int>("k");
    QTest::addColumn<QSize>("size");
    const QSize sizes[] = {
        {127, 83},  {104, 78},  {130, 105}, {114, 116}, {107, 138}, {81, 80},   {95, 109},
        {123, 139}, {96, 83},   {66, 122},  {96, 83},   {102, 123}, {125, 91},  {113, 111},
        {104, 104}, {138, 105}, {119, 89},  {88, 124},  {124, 112}, {101, 117}, {137, 103},
        {82, 129},  {95, 108},  {100, 150}, {99, 122},  {134, 86},
    };
    for (int k = 0; k < 26; ++k)
        QTest::addRow("hero %02d", k + 1) << k << sizes[k];
}

void TestPlaceholderAlbum::heroSizes() {
    QFETCH(int, k);
    QFETCH(QSize, size);
    const Album &album = Album::builtIn();
    QCOMPARE(albumPicture(album, album.participants.at(k).hero).size(), size);
}

void TestPlaceholderAlbum::photosAreAllTheSameSize() {
    const Album &album = Album::builtIn();
    for (const auto &participant : album.participants)
        QCOMPARE(albumPicture(album, participant.photo).size(), QSize(160, 205));
}

void TestPlaceholderAlbum::archivePhotosShareTheirHeroImage_data() {
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("n");
    QTest::addColumn<int>("hero");
    const int table[][3] = {
        {0, 0, 6},  {0, 1, 5},  {0, 2, 4},  {0, 3, 3},  {1, 0, 7},  {1, 1, 8},  {1, 2, 9},
        {1, 3, 11}, {1, 4, 12}, {2, 0, 17}, {2, 1, 18}, {2, 2, 19}, {2, 3, 20}, {3, 0, 21},
        {3, 1, 22}, {3, 2, 24}, {3, 3, 25}, {4, 0, 9},  {4, 1, 20},
    };
    for (const auto &row : table)
        QTest::addRow("%c %02d is hero %02d", 'A' + row[0], row[1] + 1, row[2] + 1)
            << row[0] << row[1] << row[2];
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

void TestPlaceholderAlbum::introduction() {
    const QString text = Album::builtIn().introduction;
    QVERIFY(text.endsWith(QStringLiteral("\r\n")));
    const QStringList lines = text.split(QStringLiteral("\r\n"));
    QCOMPARE(lines.size(), 9); // eight lines and the empty one after the last break
    QVERIFY(lines.last().isEmpty());
    QCOMPARE(lines.at(0), QStringLiteral("Най-често зорвел е набор писмени въпроси, които бихме "
                                         "искали да зададем на приятелите/връстниците си."));
    QCOMPARE(lines.at(3), QStringLiteral("Тема на проекта: ИТ - данни за зорвел."));
    QCOMPARE(lines.at(7), QStringLiteral("Обърнете внимание на периода за отделните етапи за "
                                         "събиране, съхраняване и обработване на данните за "
                                         "зорвела."));
    QVERIFY(!text.contains(u'\t'));
    for (const QString &line : lines)
        QVERIFY2(!line.endsWith(u' '), qPrintable(line));
    QCOMPARE(text.count(u'\n'), 8);
    QCOMPARE(text.count(u'\r'), 8);
}

void TestPlaceholderAlbum::menuCaptions() {
    const Album &album = Album::builtIn();
    QCOMPARE(album.participants.first().caption, QStringLiteral("Име01,Презиме01,Фамилия01"));
    QCOMPARE(album.participants.last().caption, QStringLiteral("Име26,Презиме26,Фамилия26"));
    QCOMPARE(album.years.size(), 5);
    const int photoCounts[] = {4, 5, 4, 4, 2};
    for (int y = 0; y < 5; ++y) {
        QCOMPARE(album.years.at(y).caption, QStringLiteral("%1. година 20??").arg(y + 1));
        QCOMPARE(album.years.at(y).photos.size(), photoCounts[y]);
        for (int n = 0; n < photoCounts[y]; ++n)
            QCOMPARE(album.years.at(y).photos.at(n).caption,
                     QStringLiteral("%1 %2").arg(QChar(u'A' + y)).arg(n + 1, 2, 10, QChar(u'0')));
    }
}

void TestPlaceholderAlbum::participantText_data() {
    QTest::addColumn<int>("index");
    for (int k = 0; k < 26; ++k)
        QTest::addRow("participant %02d", k + 1) << k;
}

void TestPlaceholderAlbum::participantText() {
    QFETCH(int, index);
    const Album &album = Album::builtIn();
    const QString text = zorvel::participantText(album, index);
    const QString two = QStringLiteral("%1").arg(index + 1, 2, 10, QLatin1Char('0'));

    QStringList expected{QStringLiteral("Отговори на избрания с номер %1").arg(index + 1)};
    for (int i = 0; i < 14; ++i) {
        expected << QStringLiteral("Въпрос: ") + album.questions.at(i)
                 << QStringLiteral("Отговор %1 на участник _").arg(i + 1, 2, 10, QLatin1Char('0')) +
                        two
                 << QString();
    }
    QCOMPARE(text, expected.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
    QCOMPARE(text.count(QStringLiteral("\r\n")), 43);
    QVERIFY(!text.contains(QRegularExpression(QStringLiteral("[^\r]\n"))));
    if (index == 0)
        QCOMPARE(text.size(), 1048);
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
