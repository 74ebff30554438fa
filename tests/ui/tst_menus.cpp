// The menus and what each command shows: driven through the real QActions
// and, for a few paths, through key events on the real menu bar.

#include "AlbumWindow.h"
#include "ScriptedRandom.h"
#include "content/Album.h"
#include "paint/RandomSource.h"
#include "ui/AlbumPictures.h"
#include "ui/BackgroundSurface.h"
#include "ui/IT_Danni_Zorvel.h"
#include "views/Views.h"

#include <QAction>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QSet>
#include <QTest>

#include <algorithm>
#include <functional>
#include <tuple>
#include <utility>

using namespace zorvel;
using zorvel::testing::archiveItem;
using zorvel::testing::participantItem;
using zorvel::testing::ScriptedRandom;

namespace {

// Lines of a text as the text box breaks them: at CR LF, LF or a lone CR.
qsizetype lineCount(const QString &text) {
    return QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).count(u'\n') +
           text.count(u'\r') - text.count(QStringLiteral("\r\n")) + 1;
}

// Every pixel of the surface, for comparing backgrounds.
QImage surfaceImage(IT_Danni_Zorvel *window) {
    return window->findChild<BackgroundSurface *>()->canvas().copy();
}

bool isPlain(const QImage &image) {
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != qRgb(128, 128, 255))
                return false;
    return true;
}

enum class Orientation { Vertical, Horizontal, Other };

// Bands are vertical when every column is one colour, horizontal when every
// row is; a ramp always changes from black at its start edge.
Orientation orientationOf(const QImage &image) {
    auto columnsUniform = [&] {
        for (int x = 0; x < image.width(); ++x)
            for (int y = 1; y < image.height(); ++y)
                if (image.pixel(x, y) != image.pixel(x, 0))
                    return false;
        return true;
    };
    auto rowsUniform = [&] {
        for (int y = 0; y < image.height(); ++y)
            for (int x = 1; x < image.width(); ++x)
                if (image.pixel(x, y) != image.pixel(0, y))
                    return false;
        return true;
    };
    if (image.pixel(0, 0) != qRgb(0, 0, 0))
        return Orientation::Other;
    if (columnsUniform() && image.pixel(image.width() - 1, 0) != qRgb(0, 0, 0))
        return Orientation::Vertical;
    if (rowsUniform() && image.pixel(0, image.height() - 1) != qRgb(0, 0, 0))
        return Orientation::Horizontal;
    return Orientation::Other;
}

// Indices into the album being built, chosen by what a test needs: an even
// participant draws vertical bands, an odd one horizontal.
const Album &album() {
    return Album::builtIn();
}
int participantCount() {
    return int(album().participants.size());
}
int evenParticipant() {
    return participantCount() > 2 ? 2 : 0;
}
int oddParticipant() {
    return participantCount() > 5 ? 5 : 1;
}
// The years the menu offers: five at most.
int yearCount() {
    return int(std::min<qsizetype>(album().years.size(), 5));
}
int photoCount(int year) {
    return int(album().years.at(year).photos.size());
}
QString menuCaption(QString caption) {
    return caption.replace(u'&', QStringLiteral("&&"));
}

} // namespace

class TestMenus : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void menuTree();
    void participant_data();
    void participant();
    void archivePhoto_data();
    void archivePhoto();
    void menuKeyboard_data();
    void menuKeyboard();
    void participantArchiveParticipant();
    void sameParticipantTwice();
    void typedTextIsDiscarded();
    void selectionSurvivesArchive();
    void archiveTitleReadsTheMenu();
    void panelsResizeToEachPicture();
    void picturesWaitForTheFirstFrame();
    void ampersandsAreShownAsWritten();

private:
    QAction *action(const QString &name) const { return m_window->findChild<QAction *>(name); }
    QLabel *label(const QString &name) const { return m_window->findChild<QLabel *>(name); }
    QPlainTextEdit *text() const {
        return m_window->findChild<QPlainTextEdit *>(QStringLiteral("Text1(0)"));
    }

    std::unique_ptr<IT_Danni_Zorvel> m_window;
};

void TestMenus::initTestCase() {
    if (participantCount() < 2)
        QSKIP("the album has one participant: no horizontal bands to tell apart");
}

void TestMenus::init() {
    m_window = zorvel::testing::shownWindow();
    QVERIFY(m_window);
}

void TestMenus::cleanup() {
    m_window.reset();
}

void TestMenus::menuTree() {
    const QList<QAction *> top = m_window->menuBar()->actions();
    QCOMPARE(top.size(), 2);
    QCOMPARE(top.at(0)->text(), QStringLiteral("Дневник"));
    QCOMPARE(top.at(1)->text(), QStringLiteral("Архив"));
    QCOMPARE(top.at(0)->objectName(), QStringLiteral("Spisyk(0)"));
    QCOMPARE(top.at(1)->objectName(), QStringLiteral("Spisyk(1)"));

    const QList<QAction *> people = top.at(0)->menu()->actions();
    QCOMPARE(people.size(), album().participants.size());
    for (int k = 0; k < people.size(); ++k) {
        QCOMPARE(people.at(k)->objectName(), QStringLiteral("Uchastnik(%1)").arg(k));
        QCOMPARE(people.at(k)->text(), menuCaption(album().participants.at(k).caption));
    }

    const QList<QAction *> years = top.at(1)->menu()->actions();
    QCOMPARE(years.size(), yearCount());
    for (int y = 0; y < yearCount(); ++y) {
        const SchoolYear &year = album().years.at(y);
        QCOMPARE(years.at(y)->objectName(), QStringLiteral("godi(%1)").arg(y));
        QCOMPARE(years.at(y)->text(), menuCaption(year.caption));
        const QList<QAction *> photos = years.at(y)->menu()->actions();
        QCOMPARE(photos.size(), year.photos.size());
        for (int n = 0; n < photos.size(); ++n) {
            QCOMPARE(photos.at(n)->objectName(), archiveItem(y, n));
            QCOMPARE(photos.at(n)->text(), menuCaption(year.photos.at(n).caption));
        }
    }

    // Plain items only: no shortcuts, access letters, checks or separators.
    for (QAction *item : m_window->findChildren<QAction *>()) {
        if (item->text().isEmpty() && !item->isSeparator())
            continue; // Qt's own internal actions
        QVERIFY2(!item->isSeparator(), qPrintable(item->objectName()));
        QVERIFY2(item->shortcut().isEmpty(), qPrintable(item->text()));
        QVERIFY2(!item->text().remove(QStringLiteral("&&")).contains(u'&'),
                 qPrintable(item->text()));
        QVERIFY2(!item->isCheckable(), qPrintable(item->text()));
        QVERIFY2(item->isEnabled(), qPrintable(item->text()));
    }
}

void TestMenus::participant_data() {
    QTest::addColumn<int>("index");
    for (int k = 0; k < participantCount(); ++k)
        QTest::addRow("%s", qPrintable(album().participants.at(k).caption)) << k;
}

void TestMenus::participant() {
    QFETCH(int, index);
    const Album &album = Album::builtIn();
    const Participant &person = album.participants.at(index);

    action(QStringLiteral("Uchastnik(%1)").arg(index))->trigger();

    const QString expected = participantText(album, index);
    QVERIFY(
        expected.startsWith(QStringLiteral("Отговори на избрания с номер %1\r\n").arg(index + 1)));
    QVERIFY(expected.endsWith(QStringLiteral("\r\n\r\n")));
    QCOMPARE(text()->toPlainText(),
             QString(expected).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    // Every line break is a line of the text box: the heading, each question
    // and answer with as many lines as they were written with, the empty line
    // after each answer, and the caret's empty line.
    qsizetype lines = 1;
    for (qsizetype i = 0; i < album.questions.size(); ++i)
        lines += lineCount(album.questions.at(i)) + lineCount(person.answers.value(i)) + 1;
    QCOMPARE(text()->document()->blockCount(), lines + 1);

    QLabel *photo = label(QStringLiteral("Picture2(0)"));
    QLabel *hero = label(QStringLiteral("Picture2(1)"));
    QVERIFY(photo->isVisible() && hero->isVisible());
    QVERIFY(!label(QStringLiteral("Picture2(2)"))->isVisible());
    for (int i = 1; i <= 3; ++i)
        QVERIFY(label(QStringLiteral("Label1(%1)").arg(i))->isVisible());
    QCOMPARE(photo->pixmap().cacheKey(), albumPicture(album, person.photo).cacheKey());
    QCOMPARE(hero->pixmap().cacheKey(), albumPicture(album, person.hero).cacheKey());
    QCOMPARE(photo->geometry(), QRect(QPoint(8, 40), albumPicture(album, person.photo).size()));
    QCOMPARE(hero->geometry(), QRect(QPoint(360, 40), albumPicture(album, person.hero).size()));

    QCOMPARE(label(QStringLiteral("Label1(3)"))->palette().color(QPalette::Window),
             swatchColour(person.colour));
    QCOMPARE(m_window->selectedParticipant(), std::int16_t(index));
    QCOMPARE(orientationOf(surfaceImage(m_window.get())),
             index % 2 == 0 ? Orientation::Vertical : Orientation::Horizontal);
    QCOMPARE(label(QStringLiteral("Label1(0)"))->text(), QStringLiteral("ИТ - зорвел"));
}

void TestMenus::archivePhoto_data() {
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("photo");
    for (int y = 0; y < yearCount(); ++y)
        for (int n = 0; n < photoCount(y); ++n)
            QTest::addRow("%s, %s", qPrintable(album().years.at(y).caption),
                          qPrintable(album().years.at(y).photos.at(n).caption))
                << y << n;
}

void TestMenus::archivePhoto() {
    QFETCH(int, year);
    QFETCH(int, photo);
    const Album &album = Album::builtIn();

    action(participantItem(evenParticipant()))->trigger(); // something to hide and clear
    action(archiveItem(year, photo))->trigger();

    QLabel *panel = label(QStringLiteral("Picture2(2)"));
    const QPixmap picture = albumPicture(album, album.years.at(year).photos.at(photo).picture);
    QVERIFY(panel->isVisible());
    QCOMPARE(panel->pixmap().cacheKey(), picture.cacheKey());
    QCOMPARE(panel->geometry(), QRect(QPoint(24, 48), picture.size()));
    QCOMPARE(text()->toPlainText(),
             QStringLiteral("Архивни снимки за ") + album.years.at(year).caption);
    for (const char *name : {"Picture2(0)", "Picture2(1)", "Label1(1)", "Label1(2)", "Label1(3)"})
        QVERIFY2(!label(QString::fromLatin1(name))->isVisible(), name);
    QVERIFY(label(QStringLiteral("Label1(0)"))->isVisible());
    QVERIFY(isPlain(surfaceImage(m_window.get())));
}

void TestMenus::menuKeyboard_data() {
    QTest::addColumn<int>("menu");    // 0 Дневник, 1 Архив
    QTest::addColumn<int>("down");    // items down in the first menu
    QTest::addColumn<int>("subDown"); // items down in the year's submenu, -1 for none
    QTest::addColumn<QString>("expectedStart");
    const int person = std::min(2, participantCount() - 1);
    QTest::addRow("participant %d", person + 1)
        << 0 << person << -1 << QStringLiteral("Отговори на избрания с номер %1\n").arg(person + 1);
    const int year = std::min(2, yearCount() - 1);
    const int photo = std::min(1, photoCount(year) - 1);
    QTest::addRow("year %d, photo %d", year + 1, photo + 1)
        << 1 << year << photo
        << QStringLiteral("Архивни снимки за ") + album().years.at(year).caption;
}

void TestMenus::menuKeyboard() {
    QFETCH(int, menu);
    QFETCH(int, down);
    QFETCH(int, subDown);
    QFETCH(QString, expectedStart);

    QApplication::setActiveWindow(m_window.get());
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    // F10 opens the first menu, as desktops usually do.
    QTest::keyClick(m_window.get(), Qt::Key_F10);
    QTRY_VERIFY(QApplication::activePopupWidget());
    if (menu == 1) {
        QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Right);
        QTRY_COMPARE(QApplication::activePopupWidget()->objectName(), QStringLiteral("Spisyk(1)"));
    }
    // A menu opened from the keyboard starts on its first item.
    for (int i = 0; i < down; ++i)
        QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Down);
    if (subDown >= 0) {
        QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Right);
        QTRY_VERIFY(QApplication::activePopupWidget()->objectName().startsWith(u"godi("));
        for (int i = 0; i < subDown; ++i)
            QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Down);
    }
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Return);
    QTRY_VERIFY(!QApplication::activePopupWidget());
    QVERIFY2(text()->toPlainText().startsWith(expectedStart),
             qPrintable(text()->toPlainText().left(60)));
}

void TestMenus::participantArchiveParticipant() {
    const int lastYear = yearCount() - 1;
    const int lastPhoto = photoCount(lastYear) - 1;
    action(participantItem(evenParticipant()))->trigger();
    action(archiveItem(lastYear, lastPhoto))->trigger();
    action(participantItem(oddParticipant()))->trigger();
    QVERIFY(!label(QStringLiteral("Picture2(2)"))->isVisible());
    for (const char *name : {"Picture2(0)", "Picture2(1)", "Label1(1)", "Label1(2)", "Label1(3)"})
        QVERIFY2(label(QString::fromLatin1(name))->isVisible(), name);
    QVERIFY(text()->toPlainText().startsWith(
        QStringLiteral("Отговори на избрания с номер %1\n").arg(oddParticipant() + 1)));
    QCOMPARE(orientationOf(surfaceImage(m_window.get())), Orientation::Horizontal);
    // The archive panel keeps its last photo while hidden.
    QCOMPARE(
        label(QStringLiteral("Picture2(2)"))->pixmap().cacheKey(),
        albumPicture(album(), album().years.at(lastYear).photos.at(lastPhoto).picture).cacheKey());
}

void TestMenus::sameParticipantTwice() {
    // 0.01 -> 1 (on), 0.02 -> 2 (off): first ramp red only, second green only.
    m_window->setRandomSource(
        std::make_unique<ScriptedRandom>(QList<float>{0.01f, 0.02f, 0.02f, 0.02f, 0.01f, 0.02f}));
    action(participantItem(evenParticipant()))->trigger();
    const QString first = text()->toPlainText();
    const QImage firstBands = surfaceImage(m_window.get());
    action(participantItem(evenParticipant()))->trigger();
    QCOMPARE(text()->toPlainText(), first);
    const QImage secondBands = surfaceImage(m_window.get());
    QCOMPARE(orientationOf(secondBands), Orientation::Vertical);
    const int last = secondBands.width() - 1;
    QCOMPARE(qRed(firstBands.pixel(last, 0)) > 0 && qGreen(firstBands.pixel(last, 0)) == 0, true);
    QCOMPARE(qGreen(secondBands.pixel(last, 0)) > 0 && qRed(secondBands.pixel(last, 0)) == 0, true);
}

void TestMenus::typedTextIsDiscarded() {
    const int lastYear = yearCount() - 1;
    QApplication::setActiveWindow(m_window.get());
    text()->setFocus();
    QTest::keyClicks(text(), QStringLiteral("typed by hand"));
    QVERIFY(text()->toPlainText().contains(QStringLiteral("typed by hand")));
    action(participantItem(0))->trigger();
    QVERIFY(!text()->toPlainText().contains(QStringLiteral("typed")));
    QTest::keyClicks(text(), QStringLiteral("more"));
    action(archiveItem(lastYear, photoCount(lastYear) - 1))->trigger();
    QCOMPARE(text()->toPlainText(),
             QStringLiteral("Архивни снимки за ") + album().years.at(lastYear).caption);
    // No command brings the introduction back.
    const QString opening = album().introduction.section(QStringLiteral("\r\n"), 0, 0);
    QVERIFY(!opening.isEmpty());
    QVERIFY(!text()->toPlainText().contains(opening));
}

void TestMenus::selectionSurvivesArchive() {
    const int person = participantCount() - 1;
    const int lastYear = yearCount() - 1;
    QCOMPARE(m_window->selectedParticipant(), std::int16_t(-1));
    action(archiveItem(0, 0))->trigger();
    QCOMPARE(m_window->selectedParticipant(), std::int16_t(-1));
    action(participantItem(person))->trigger();
    const QColor swatch = label(QStringLiteral("Label1(3)"))->palette().color(QPalette::Window);
    action(archiveItem(lastYear, photoCount(lastYear) - 1))->trigger();
    QCOMPARE(m_window->selectedParticipant(), std::int16_t(person));
    QCOMPARE(label(QStringLiteral("Label1(3)"))->palette().color(QPalette::Window), swatch);
}

void TestMenus::archiveTitleReadsTheMenu() {
    // The title takes the year's caption as the menu shows it at the click.
    QCOMPARE(archiveTitle(QStringLiteral("1. година 20??")),
             QStringLiteral("Архивни снимки за 1. година 20??"));
    action(QStringLiteral("godi(0)"))->menu()->setTitle(QStringLiteral("2. година 2003"));
    action(archiveItem(0, 0))->trigger();
    QCOMPARE(text()->toPlainText(), QStringLiteral("Архивни снимки за 2. година 2003"));
}

void TestMenus::panelsResizeToEachPicture() {
    QLabel *photo = label(QStringLiteral("Picture2(0)"));
    QLabel *hero = label(QStringLiteral("Picture2(1)"));
    // Every panel takes its picture's size and stays between the captions
    // above and the text box below.
    for (int k = 0; k < participantCount(); ++k) {
        action(participantItem(k))->trigger();
        const Participant &person = album().participants.at(k);
        QCOMPARE(photo->size(), albumPicture(album(), person.photo).size());
        QCOMPARE(hero->size(), albumPicture(album(), person.hero).size());
        QVERIFY(photo->geometry().bottom() < 264);
        QVERIFY(hero->geometry().bottom() < 264);
    }
}

namespace {

// The built-in album's JSON, for albums a test varies.
QJsonObject builtInJson() {
    QFile file(QStringLiteral(ZORVEL_ALBUM_JSON));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

bool albumFrom(const QJsonObject &json, Album *album) {
    QString error;
    return Album::fromJson(QJsonDocument(json).toJson(), QStringLiteral(":/album/"), album, &error);
}

} // namespace

// Nothing is decoded before the window's first frame. In the moment after it every
// classmate's photo and hero is, so that choosing a classmate decodes nothing; an archive photo
// that is nobody's hero is decoded when its view first needs it, and no picture twice.
void TestMenus::picturesWaitForTheFirstFrame() {
    Album fresh;
    QVERIFY(albumFrom(builtInJson(), &fresh));
    IT_Danni_Zorvel window(fresh);
    auto *surface = window.findChild<BackgroundSurface *>();
    QVERIFY(surface);
    int decodedAtFirstPaint = -1;
    struct FirstPaint : QObject {
        std::function<void()> seen;
        bool eventFilter(QObject *, QEvent *event) override {
            if (event->type() == QEvent::Paint && seen)
                std::exchange(seen, nullptr)();
            return false;
        }
    } firstPaint;
    firstPaint.seen = [&] { decodedAtFirstPaint = decodedPictureCount(fresh); };
    surface->installEventFilter(&firstPaint);
    QCOMPARE(decodedPictureCount(fresh), 0);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTRY_COMPARE(decodedAtFirstPaint, 0);

    QSet<QString> classmatePictures;
    for (const Participant &participant : std::as_const(fresh.participants))
        classmatePictures << participant.photo << participant.hero;
    QTRY_COMPARE(decodedPictureCount(fresh), classmatePictures.size());

    QVERIFY(zorvel::testing::choose(window, participantItem(participantCount() - 1)));
    QCOMPARE(decodedPictureCount(fresh), classmatePictures.size());

    // The first archive photo that is no classmate's picture.
    int year = -1;
    int photo = -1;
    for (int y = 0; y < yearCount() && year < 0; ++y)
        for (int n = 0; n < photoCount(y) && year < 0; ++n)
            if (!classmatePictures.contains(fresh.years.at(y).photos.at(n).picture))
                std::tie(year, photo) = std::tuple(y, n);
    if (year < 0)
        return; // every archive photo is some classmate's picture: nothing more to decode
    QVERIFY(zorvel::testing::choose(window, archiveItem(year, photo)));
    QCOMPARE(decodedPictureCount(fresh), classmatePictures.size() + 1);
    QVERIFY(zorvel::testing::choose(window, archiveItem(year, photo)));
    QCOMPARE(decodedPictureCount(fresh), classmatePictures.size() + 1);
}

void TestMenus::ampersandsAreShownAsWritten() {
    QJsonObject json = builtInJson();
    QJsonArray participants = json.value(u"participants").toArray();
    QJsonObject first = participants.at(0).toObject();
    first.insert(QStringLiteral("caption"), QStringLiteral("Иван & Мария"));
    participants.replace(0, first);
    json.insert(QStringLiteral("participants"), participants);
    QJsonArray years = json.value(u"years").toArray();
    QJsonObject year = years.at(0).toObject();
    year.insert(QStringLiteral("caption"), QStringLiteral("1. година 2001 & 2002"));
    years.replace(0, year);
    json.insert(QStringLiteral("years"), years);

    Album album;
    QVERIFY(albumFrom(json, &album));
    IT_Danni_Zorvel window(album);
    // Doubled in the menu, so no access letter is made of the blank after it.
    QAction *person = window.findChild<QAction *>(QStringLiteral("Uchastnik(0)"));
    QCOMPARE(person->text(), QStringLiteral("Иван && Мария"));
    QCOMPARE(person->iconText(), QStringLiteral("Иван & Мария"));
    window.findChild<QAction *>(archiveItem(0, 0))->trigger();
    QCOMPARE(window.findChild<QPlainTextEdit *>(QStringLiteral("Text1(0)"))->toPlainText(),
             QStringLiteral("Архивни снимки за 1. година 2001 & 2002"));
}

QTEST_MAIN(TestMenus)
#include "tst_menus.moc"
