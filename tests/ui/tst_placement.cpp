// Where the fixed-size window opens: centred on the screen under the pointer
// where it fits; on a screen too small for it (a high scale factor on a small
// screen), from the top, so the menu bar and the top of the text box show.

#include "content/Album.h"
#include "ui/IT_Danni_Zorvel.h"
#include "ui/Placement.h"

#include <QCursor>
#include <QMenuBar>
#include <QScreen>
#include <QTest>

using zorvel::openingPosition;

class TestPlacement : public QObject {
    Q_OBJECT

private slots:
    void openingPosition_data();
    void openingPosition();
    void pointerScreen_data();
    void pointerScreen();
};

void TestPlacement::openingPosition_data() {
    QTest::addColumn<QSize>("window");
    QTest::addColumn<QRect>("available");
    QTest::addColumn<QPoint>("expected");

    // The window at scale 1 is 543 x 460 with its menu bar; at 1.75 it is
    // 950 x 805 and at 2 1086 x 920 device pixels, i.e. 543 x 460 logical
    // pixels on a 1280 x 800 screen of 731 x 457 or 640 x 400 logical ones.
    QTest::newRow("fits: centred") << QSize(543, 460) << QRect(0, 0, 1024, 768) << QPoint(240, 154);
    QTest::newRow("fits exactly: at the corner")
        << QSize(543, 460) << QRect(0, 0, 543, 460) << QPoint(0, 0);
    QTest::newRow("below a 30 px panel: centred in what is left")
        << QSize(543, 460) << QRect(0, 30, 1024, 738) << QPoint(240, 169);
    QTest::newRow("second screen to the right: centred there")
        << QSize(543, 460) << QRect(1920, 0, 1280, 800) << QPoint(2288, 170);
    QTest::newRow("scale 1.75 on 1280 x 800: 3 px too tall, from the top, centred across")
        << QSize(543, 460) << QRect(0, 0, 731, 457) << QPoint(94, 0);
    QTest::newRow("scale 2 on 1280 x 800: too tall, from the top")
        << QSize(543, 460) << QRect(0, 0, 640, 400) << QPoint(48, 0);
    QTest::newRow("too tall below a panel: from the panel's edge")
        << QSize(543, 460) << QRect(0, 24, 640, 376) << QPoint(48, 24);
    QTest::newRow("too wide and too tall: from the top-left corner")
        << QSize(543, 460) << QRect(100, 50, 500, 300) << QPoint(100, 50);
    QTest::newRow("too wide only: from the left, centred down")
        << QSize(543, 460) << QRect(0, 0, 500, 700) << QPoint(0, 120);
}

void TestPlacement::openingPosition() {
    QFETCH(QSize, window);
    QFETCH(QRect, available);
    QFETCH(QPoint, expected);
    QCOMPARE(zorvel::openingPosition(window, available), expected);
}

void TestPlacement::pointerScreen_data() {
    QTest::addColumn<QPoint>("pointer");
    QTest::addColumn<QPoint>("expected");
    // Run with two screens (small-screen.json): 1920 x 1080 at scale 1, and
    // 1280 x 800 at scale 2 at x = 1920, which the offscreen platform takes
    // in logical pixels: 640 x 400.
    QTest::newRow("pointer on the large screen: centred on it")
        << QPoint(100, 100) << QPoint((1920 - 543) / 2, -1);
    QTest::newRow("pointer on the small screen: top of it, centred across")
        << QPoint(2000, 100) << QPoint(1920 + (640 - 543) / 2, 0);
}

void TestPlacement::pointerScreen() {
    QFETCH(QPoint, pointer);
    QFETCH(QPoint, expected);
    if (QGuiApplication::screens().size() != 2)
        QSKIP("needs the two screens of small-screen.json");

    QCursor::setPos(pointer);
    QCOMPARE(QCursor::pos(), pointer);
    zorvel::IT_Danni_Zorvel window(zorvel::Album::builtIn());
    zorvel::placeOnPointerScreen(window);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(window.screen(), QGuiApplication::screenAt(pointer));

    const QRect frame = window.frameGeometry();
    QCOMPARE(frame.x(), expected.x());
    if (expected.y() >= 0) {
        QCOMPARE(frame.y(), expected.y());
    } else {
        // Centred down: as much room above as below, give or take the frame,
        // which the platform adds only once the window is shown.
        const QRect screen = window.screen()->availableGeometry();
        const int above = frame.top() - screen.top();
        const int below = screen.bottom() - frame.bottom();
        QVERIFY2(std::abs(above - below) <= frame.height() - window.height(),
                 qPrintable(QStringLiteral("%1 px above, %2 below").arg(above).arg(below)));
    }
    // The menu bar and the top of the text box are on the screen.
    const QRect screen = window.screen()->geometry();
    QVERIFY(screen.contains(window.menuBar()->mapToGlobal(QPoint(0, 0))));
    auto *text = window.findChild<QWidget *>(QStringLiteral("Text1(0)"));
    QVERIFY(screen.contains(text->mapToGlobal(QPoint(0, 0))));
}

QTEST_MAIN(TestPlacement)
#include "tst_placement.moc"
