// The menus and what each command shows: driven through the real QActions
// and, for a few paths, through key events on the real menu bar.

#include "content/Album.h"
#include "ui/BackgroundSurface.h"
#include "paint/RandomSource.h"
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
#include <QTest>

using namespace zorvel;

namespace {

// Every pixel of the surface, for comparing backgrounds.
QImage surfaceImage(IT_Danni_Zorvel *window) {
    // Takes a deep copy, so a snapshot made before a later command keeps its pixels after the
    // surface repaints; sameParticipantTwice relies on this when it compares the first bands with
    // the second.
    return window->findChild<BackgroundSurface *>()->canvas().copy();
}

// True only when every pixel is exactly (128, 128, 255), the colour the archive views are expected
// to leave behind; an image with no pixels also counts as plain.
bool isPlain(const QImage &image) {
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != qRgb(128, 128, 255))
                return false;
    return true;
}

// Other covers any image that is neither a vertical nor a horizontal ramp, including one that does
// not start from black.
enum class Orientation { Vertical, Horizontal, Other };

// Bands are vertical when every column is one colour, horizontal when every
// row is; a ramp always changes from black at its start edge.
Orientation orientationOf(const QImage &image) {
    // Checks that each column matches its own top pixel; an image one pixel high passes trivially.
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
    // A ramp starts from black at its start edge, so a non-black top-left pixel rules out both
    // orientations before either scan runs.
    if (image.pixel(0, 0) != qRgb(0, 0, 0))
        return Orientation::Other;
    // The far column must not be black, so an all-black image, which is uniform both ways, is
    // never taken for a ramp.
    if (columnsUniform() && image.pixel(image.width() - 1, 0) != qRgb(0, 0, 0))
        return Orientation::Vertical;
    // Example: a 3 x 2 image whose top row is black and whose bottom row is red is uniform along
    // each row and has a red bottom-left pixel, so it is Horizontal.
    if (rowsUniform() && image.pixel(0, image.height() - 1) != qRgb(0, 0, 0))
        return Orientation::Horizontal;
    return Orientation::Other;
}

} // namespace

// Each test function gets a fresh window from init and loses it in cleanup, so what one command
// leaves behind never reaches another test.
class TestViews : public QObject {
    Q_OBJECT

private slots:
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
    void picturesWaitUntilAViewNeedsThem();
    void ampersandsAreShownAsWritten();

private:
    // These lookups go by object name and return null when no child has that name.
    QAction *action(const QString &name) const { return m_window->findChild<QAction *>(name); }
    QLabel *label(const QString &name) const { return m_window->findChild<QLabel *>(name); }
    QPlainTextEdit *text() const {
        return m_window->findChild<QPlainTextEdit *>(QStringLiteral("Text1(0)"));
    }

    // Owned by the fixture: created in init and deleted in cleanup, so it is null between tests.
    IT_Danni_Zorvel *m_window = nullptr;
};

// QtTest calls this before each test function, once per data row, so every row starts from the
// window's opening state.
void TestViews::init() {
    m_window = new IT_Danni_Zorvel(Album::builtIn());
    m_window->show();
    // Waiting for exposure lets layout and the first paint finish before label geometry and
    // surface pixels are compared.
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
}

void TestViews::cleanup() {
    delete m_window;
    m_window = nullptr;
}

void TestViews::menuTree() {
    const QList<QAction *> top = m_window->menuBar()->actions();
    QCOMPARE(top.size(), 2);
    QCOMPARE(top.at(0)->text(), QStringLiteral("Дневник"));
    QCOMPARE(top.at(1)->text(), QStringLiteral("Архив"));
    QCOMPARE(top.at(0)->objectName(), QStringLiteral("Spisyk(0)"));
    QCOMPARE(top.at(1)->objectName(), QStringLiteral("Spisyk(1)"));

    const QList<QAction *> people = top.at(0)->menu()->actions();
    // One item for each of the 26 participants, in album order.
    QCOMPARE(people.size(), 26);
    for (int k = 0; k < 26; ++k) {
        QCOMPARE(people.at(k)->objectName(), QStringLiteral("Uchastnik(%1)").arg(k));
        // Two digits with zero padding: k = 0 gives "01" and k = 25 gives "26".
        const QString nn = QStringLiteral("%1").arg(k + 1, 2, 10, QLatin1Char('0'));
        QCOMPARE(people.at(k)->text(), QStringLiteral("Име%1,Презиме%1,Фамилия%1").arg(nn));
    }

    const QList<QAction *> years = top.at(1)->menu()->actions();
    QCOMPARE(years.size(), 5);
    // Photos per year, in menu order; their sum, 4 + 5 + 4 + 4 + 2 = 19, is checked once the loop
    // ends.
    const int counts[] = {4, 5, 4, 4, 2};
    int leaves = 0;
    for (int y = 0; y < 5; ++y) {
        QCOMPARE(years.at(y)->objectName(), QStringLiteral("godi(%1)").arg(y));
        QCOMPARE(years.at(y)->text(), QStringLiteral("%1. година 20??").arg(y + 1));
        const QList<QAction *> photos = years.at(y)->menu()->actions();
        QCOMPARE(photos.size(), counts[y]);
        for (int n = 0; n < counts[y]; ++n) {
            QCOMPARE(photos.at(n)->objectName(),
                     QStringLiteral("godin_%1(%2)").arg(QChar(u'a' + y)).arg(n));
            QCOMPARE(
                photos.at(n)->text(),
                QStringLiteral("%1 %2").arg(QChar(u'A' + y)).arg(n + 1, 2, 10, QLatin1Char('0')));
        }
        leaves += int(photos.size());
    }
    QCOMPARE(leaves, 19);

    // Plain items only: no shortcuts, access letters, checks or separators.
    for (QAction *item : m_window->findChildren<QAction *>()) {
        // Actions with no text that are not separators belong to Qt, so the rules below apply only
        // to the menu's own items.
        if (item->text().isEmpty() && !item->isSeparator())
            continue; // Qt's own internal actions
        QVERIFY2(!item->isSeparator(), qPrintable(item->objectName()));
        QVERIFY2(item->shortcut().isEmpty(), qPrintable(item->text()));
        // No '&' may appear, so no item gets an access letter; ampersandsAreShownAsWritten covers
        // captions that contain one.
        QVERIFY2(!item->text().contains(u'&'), qPrintable(item->text()));
        QVERIFY2(!item->isCheckable(), qPrintable(item->text()));
        QVERIFY2(item->isEnabled(), qPrintable(item->text()));
    }
}

void TestViews::participant_data() {
    QTest::addColumn<int>("index");
    // One row per participant, named by its caption, so a failure names the person.
    for (int k = 0; k < 26; ++k)
        QTest::addRow("%s", qPrintable(Album::builtIn().participants.at(k).caption)) << k;
}

void TestViews::participant() {
    QFETCH(int, index);
    const Album &album = Album::builtIn();
    const Participant &person = album.participants.at(index);

    action(QStringLiteral("Uchastnik(%1)").arg(index))->trigger();

    // participantText builds the expected text with CRLF line ends; the editor's plain text has
    // LF, so the comparison below converts before comparing.
    const QString expected = participantText(album, index);
    QVERIFY(
        expected.startsWith(QStringLiteral("Отговори на избрания с номер %1\r\n").arg(index + 1)));
    QVERIFY(expected.endsWith(QStringLiteral("\r\n\r\n")));
    QCOMPARE(text()->toPlainText(),
             QString(expected).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    QCOMPARE(text()->document()->blockCount(), 44); // 43 lines and the caret's empty one

    QLabel *photo = label(QStringLiteral("Picture2(0)"));
    QLabel *hero = label(QStringLiteral("Picture2(1)"));
    QVERIFY(photo->isVisible() && hero->isVisible());
    QVERIFY(!label(QStringLiteral("Picture2(2)"))->isVisible());
    for (int i = 1; i <= 3; ++i)
        QVERIFY(label(QStringLiteral("Label1(%1)").arg(i))->isVisible());
    // Comparing cache keys checks that the label shows the album's own pixmap and not merely one
    // with equal pixels.
    QCOMPARE(photo->pixmap().cacheKey(), album.picture(person.photo).cacheKey());
    QCOMPARE(hero->pixmap().cacheKey(), album.picture(person.hero).cacheKey());
    // The photo panel has a fixed 160 x 205 size, while the hero panel takes the size of its
    // picture.
    QCOMPARE(photo->geometry(), QRect(8, 40, 160, 205));
    QCOMPARE(hero->geometry(), QRect(QPoint(360, 40), album.picture(person.hero).size()));

    QCOMPARE(label(QStringLiteral("Label1(3)"))->palette().color(QPalette::Window), person.colour);
    QCOMPARE(m_window->selectedParticipant(), std::int16_t(index));
    // The parity of the index picks the ramp: participant 4 gets vertical bands and participant 5
    // horizontal ones.
    QCOMPARE(orientationOf(surfaceImage(m_window)),
             index % 2 == 0 ? Orientation::Vertical : Orientation::Horizontal);
    QCOMPARE(label(QStringLiteral("Label1(0)"))->text(), QStringLiteral("ИТ - зорвел"));
}

void TestViews::archivePhoto_data() {
    QTest::addColumn<QString>("item");
    QTest::addColumn<int>("hero");
    QTest::addColumn<QString>("title");
    // Each row lists, for one year, the participant whose hero each photo item shows; -1 ends the
    // row, matching the counts 4, 5, 4, 4 and 2.
    const int heroes[5][5] = {{6, 5, 4, 3, -1},
                              {7, 8, 9, 11, 12},
                              {17, 18, 19, 20, -1},
                              {21, 22, 24, 25, -1},
                              {9, 20, -1, -1, -1}};
    for (int y = 0; y < 5; ++y)
        for (int n = 0; n < 5 && heroes[y][n] >= 0; ++n)
            QTest::addRow("%c %02d", 'A' + y, n + 1)
                << QStringLiteral("godin_%1(%2)").arg(QChar(u'a' + y)).arg(n) << heroes[y][n]
                << QStringLiteral("Архивни снимки за %1. година 20??").arg(y + 1);
}

void TestViews::archivePhoto() {
    QFETCH(QString, item);
    QFETCH(int, hero);
    QFETCH(QString, title);
    const Album &album = Album::builtIn();

    // Showing a participant first gives the archive view panels to hide, a text to replace and
    // bands to clear.
    action(QStringLiteral("Uchastnik(3)"))->trigger(); // something to hide and clear
    action(item)->trigger();

    QLabel *panel = label(QStringLiteral("Picture2(2)"));
    const QPixmap heroPicture = album.picture(album.participants.at(hero).hero);
    QVERIFY(panel->isVisible());
    QCOMPARE(panel->pixmap().cacheKey(), heroPicture.cacheKey());
    // The archive panel sits at (24, 48) and takes its picture's size.
    QCOMPARE(panel->geometry(), QRect(QPoint(24, 48), heroPicture.size()));
    QCOMPARE(text()->toPlainText(), title);
    for (const char *name : {"Picture2(0)", "Picture2(1)", "Label1(1)", "Label1(2)", "Label1(3)"})
        QVERIFY2(!label(QString::fromLatin1(name))->isVisible(), name);
    QVERIFY(label(QStringLiteral("Label1(0)"))->isVisible());
    // Archive views leave the surface in its plain colour and not in bands.
    QVERIFY(isPlain(surfaceImage(m_window)));
}

void TestViews::menuKeyboard_data() {
    QTest::addColumn<int>("menu");    // 0 Дневник, 1 Архив
    QTest::addColumn<int>("down");    // items down in the first menu
    QTest::addColumn<int>("subDown"); // items down in the year's submenu, -1 for none
    QTest::addColumn<QString>("expectedStart");
    QTest::newRow("participant 03") << 0 << 2 << -1 << "Отговори на избрания с номер 3\n";
    QTest::newRow("photo C 02") << 1 << 2 << 1 << "Архивни снимки за 3. година 20??";
}

void TestViews::menuKeyboard() {
    QFETCH(int, menu);
    QFETCH(int, down);
    QFETCH(int, subDown);
    QFETCH(QString, expectedStart);

    // The window must be active for the key clicks to reach its menu bar.
    QApplication::setActiveWindow(m_window);
    QVERIFY(QTest::qWaitForWindowActive(m_window));
    // F10 opens the first menu, as desktops usually do.
    QTest::keyClick(m_window, Qt::Key_F10);
    // Menus open through the event loop, so the popup is polled for until it appears.
    QTRY_VERIFY(QApplication::activePopupWidget());
    if (menu == 1) {
        QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Right);
        // Right moves from the first top-level menu to the second, whose popup carries the object
        // name Spisyk(1).
        QTRY_COMPARE(QApplication::activePopupWidget()->objectName(), QStringLiteral("Spisyk(1)"));
    }
    // A menu opened from the keyboard starts on its first item.
    for (int i = 0; i < down; ++i)
        QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Down);
    // For "photo C 02": two Downs reach godi(2), Right opens its submenu, one Down reaches the
    // second photo, and Return shows the third year's title.
    if (subDown >= 0) {
        QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Right);
        QTRY_VERIFY(QApplication::activePopupWidget()->objectName().startsWith(u"godi("));
        for (int i = 0; i < subDown; ++i)
            QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Down);
    }
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Return);
    // Return triggers the item and closes every popup, so the text is checked only once none is
    // left.
    QTRY_VERIFY(!QApplication::activePopupWidget());
    QVERIFY2(text()->toPlainText().startsWith(expectedStart),
             qPrintable(text()->toPlainText().left(60)));
}

void TestViews::participantArchiveParticipant() {
    action(QStringLiteral("Uchastnik(4)"))->trigger();
    // godin_b(4) shows participant 12's hero, which the last check expects the hidden panel to
    // still hold.
    action(QStringLiteral("godin_b(4)"))->trigger();
    action(QStringLiteral("Uchastnik(5)"))->trigger();
    QVERIFY(!label(QStringLiteral("Picture2(2)"))->isVisible());
    for (const char *name : {"Picture2(0)", "Picture2(1)", "Label1(1)", "Label1(2)", "Label1(3)"})
        QVERIFY2(label(QString::fromLatin1(name))->isVisible(), name);
    QVERIFY(text()->toPlainText().startsWith(QStringLiteral("Отговори на избрания с номер 6\n")));
    // Participant 5 has an odd index, so its bands are horizontal.
    QCOMPARE(orientationOf(surfaceImage(m_window)), Orientation::Horizontal);
    // The archive panel keeps its last photo while hidden.
    QCOMPARE(label(QStringLiteral("Picture2(2)"))->pixmap().cacheKey(),
             Album::builtIn().picture(Album::builtIn().participants.at(12).hero).cacheKey());
}

// A random source that gives one colour per ramp: red, then green.
class ScriptedRandom final : public RandomSource {
public:
    // Takes the values that next returns in order.
    explicit ScriptedRandom(QList<float> values)
        : m_values(std::move(values)) {}
    // The counter wraps by modulo, so the list repeats once it is used up.
    float next() override { return m_values.at(m_next++ % m_values.size()); }

private:
    QList<float> m_values;
    qsizetype m_next = 0;
};

void TestViews::sameParticipantTwice() {
    // 0.01 -> 1 (on), 0.02 -> 2 (off): first ramp red only, second green only.
    m_window->setRandomSource(
        std::make_unique<ScriptedRandom>(QList<float>{0.01f, 0.02f, 0.02f, 0.02f, 0.01f, 0.02f}));
    // Choosing the same participant twice rebuilds the same text but draws the bands again from
    // the random source, so the two pictures can differ.
    action(QStringLiteral("Uchastnik(2)"))->trigger();
    const QString first = text()->toPlainText();
    const QImage firstBands = surfaceImage(m_window);
    action(QStringLiteral("Uchastnik(2)"))->trigger();
    QCOMPARE(text()->toPlainText(), first);
    const QImage secondBands = surfaceImage(m_window);
    QCOMPARE(orientationOf(secondBands), Orientation::Vertical);
    // The far column is the ramp's brightest, where one colour channel shows alone.
    const int last = secondBands.width() - 1;
    QCOMPARE(qRed(firstBands.pixel(last, 0)) > 0 && qGreen(firstBands.pixel(last, 0)) == 0, true);
    QCOMPARE(qGreen(secondBands.pixel(last, 0)) > 0 && qRed(secondBands.pixel(last, 0)) == 0, true);
}

void TestViews::typedTextIsDiscarded() {
    QApplication::setActiveWindow(m_window);
    // The editor takes typed keys only while it has focus.
    text()->setFocus();
    QTest::keyClicks(text(), QStringLiteral("typed by hand"));
    QVERIFY(text()->toPlainText().contains(QStringLiteral("typed by hand")));
    // A participant command replaces the whole text, hand edits included.
    action(QStringLiteral("Uchastnik(0)"))->trigger();
    QVERIFY(!text()->toPlainText().contains(QStringLiteral("typed")));
    QTest::keyClicks(text(), QStringLiteral("more"));
    action(QStringLiteral("godin_e(1)"))->trigger();
    QCOMPARE(text()->toPlainText(), QStringLiteral("Архивни снимки за 5. година 20??"));
    // No command brings the introduction back.
    QVERIFY(!text()->toPlainText().contains(QStringLiteral("зорвел е набор")));
}

void TestViews::selectionSurvivesArchive() {
    // -1 means no participant is selected, which is the state after opening.
    QCOMPARE(m_window->selectedParticipant(), std::int16_t(-1));
    action(QStringLiteral("godin_a(0)"))->trigger();
    QCOMPARE(m_window->selectedParticipant(), std::int16_t(-1));
    action(QStringLiteral("Uchastnik(7)"))->trigger();
    const QColor swatch = label(QStringLiteral("Label1(3)"))->palette().color(QPalette::Window);
    // An archive command keeps the selection and leaves the swatch colour as it was.
    action(QStringLiteral("godin_d(2)"))->trigger();
    QCOMPARE(m_window->selectedParticipant(), std::int16_t(7));
    QCOMPARE(label(QStringLiteral("Label1(3)"))->palette().color(QPalette::Window), swatch);
}

void TestViews::archiveTitleReadsTheMenu() {
    // The title takes the year's caption as the menu shows it at the click.
    QCOMPARE(archiveTitle(QStringLiteral("1. година 20??")),
             QStringLiteral("Архивни снимки за 1. година 20??"));
    // Retitling the submenu before the click shows that the title is read from the menu and not
    // from the album.
    action(QStringLiteral("godi(1)"))->menu()->setTitle(QStringLiteral("2. година 2003"));
    action(QStringLiteral("godin_b(0)"))->trigger();
    QCOMPARE(text()->toPlainText(), QStringLiteral("Архивни снимки за 2. година 2003"));
}

void TestViews::panelsResizeToEachPicture() {
    QLabel *hero = label(QStringLiteral("Picture2(1)"));
    action(QStringLiteral("Uchastnik(23)"))->trigger(); // 100 x 150
    QCOMPARE(hero->size(), QSize(100, 150));
    action(QStringLiteral("Uchastnik(5)"))->trigger(); // 81 x 80
    QCOMPARE(hero->size(), QSize(81, 80));
    // Every panel stays between the captions above and the text box below.
    for (int k = 0; k < 26; ++k) {
        action(QStringLiteral("Uchastnik(%1)").arg(k))->trigger();
        // bottom() is inclusive, so each panel must end at row 263 or above.
        QVERIFY(label(QStringLiteral("Picture2(0)"))->geometry().bottom() < 264);
        QVERIFY(hero->geometry().bottom() < 264);
    }
}

namespace {

// The built-in album's JSON, for albums a test varies.
QJsonObject builtInJson() {
    // The path comes from the build; if the file cannot be read, an empty object is returned,
    // which the later QVERIFY on albumFrom is expected to catch.
    QFile file(QStringLiteral(ZORVEL_ALBUM_JSON));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

// The error text is dropped; only fromJson's result decides the outcome, with pictures looked up
// under ":/album/".
bool albumFrom(const QJsonObject &json, Album *album) {
    QString error;
    return Album::fromJson(QJsonDocument(json).toJson(), QStringLiteral(":/album/"), album, &error);
}

} // namespace

void TestViews::picturesWaitUntilAViewNeedsThem() {
    // A fresh album, not the shared built-in one, so its decode count starts at zero regardless of
    // other tests.
    Album album;
    QVERIFY(albumFrom(builtInJson(), &album));
    IT_Danni_Zorvel window(album);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Showing the window decodes no picture; pictures are decoded when a view first needs one.
    QCOMPARE(album.decodedPictureCount(), 0);

    window.findChild<QAction *>(QStringLiteral("Uchastnik(9)"))->trigger();
    // Participant 9's view needs its photo and its hero, so two pictures are decoded.
    QCOMPARE(album.decodedPictureCount(), 2);
    // E 01 is participant 10's hero: already decoded, not decoded again.
    window.findChild<QAction *>(QStringLiteral("godin_e(0)"))->trigger();
    QCOMPARE(album.decodedPictureCount(), 2);
    window.findChild<QAction *>(QStringLiteral("Uchastnik(9)"))->trigger();
    QCOMPARE(album.decodedPictureCount(), 2);
}

void TestViews::ampersandsAreShownAsWritten() {
    // Starts from the built-in album and changes only the first participant's caption and the
    // first year's caption.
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
    // The archive title uses the year caption as written, with a single ampersand.
    window.findChild<QAction *>(QStringLiteral("godin_a(1)"))->trigger();
    QCOMPARE(window.findChild<QPlainTextEdit *>(QStringLiteral("Text1(0)"))->toPlainText(),
             QStringLiteral("Архивни снимки за 1. година 2001 & 2002"));
}

QTEST_MAIN(TestViews)
#include "tst_views.moc"
