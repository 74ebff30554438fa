// The bands belong to the window's surface: they stay when the window is
// hidden, shown or repainted, and the controls stay in front of them.

#include "AlbumWindow.h"
#include "content/Album.h"
#include "ui/IT_Danni_Zorvel.h"

#include <QAction>
#include <QLabel>
#include <QPainter>
#include <QTest>
#include <QWindow>

#include <algorithm>

using zorvel::Album;
using zorvel::IT_Danni_Zorvel;

class TestBackground : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void bandsSurviveRepaints_data();
    void bandsSurviveRepaints();
    void clearLeavesOnlyBackColour();
    void widthIsTheOuterWidthInTwips();
    void forcedLargerWindowIsCovered_data();
    void forcedLargerWindowIsCovered();

private:
    // The client area as drawn, with the text box blanked out: whether its caret
    // is showing depends on focus, which hiding and showing may move.
    QImage grabClient() {
        QImage image = m_window->centralWidget()->grab().toImage();
        QPainter(&image).fillRect(
            m_window->findChild<QWidget *>(QStringLiteral("Text1(0)"))->geometry(), Qt::gray);
        return image;
    }
    void trigger(const QString &name) { m_window->findChild<QAction *>(name)->trigger(); }
    std::unique_ptr<IT_Danni_Zorvel> m_window;
};

void TestBackground::init() {
    QApplication::setCursorFlashTime(0);
    m_window = zorvel::testing::shownWindow();
    QVERIFY(m_window);
}

void TestBackground::cleanup() {
    m_window.reset();
}

void TestBackground::bandsSurviveRepaints_data() {
    QTest::addColumn<QString>("participant");
    QTest::newRow("vertical") << "Uchastnik(0)";
    QTest::newRow("horizontal") << "Uchastnik(1)";
}

void TestBackground::bandsSurviveRepaints() {
    QFETCH(QString, participant);
    trigger(participant);
    const QImage before = grabClient();
    QVERIFY(before.pixelColor(540, 430) != QColor(128, 128, 255));

    m_window->hide();
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    QCOMPARE(grabClient(), before);

    m_window->showMinimized();
    m_window->showNormal();
    m_window->centralWidget()->repaint(); // drawn again from what the surface kept
    QCOMPARE(grabClient(), before);

    // The controls stay in front of the bands: the captions keep their colour.
    const QImage image = grabClient();
    const QRect caption = m_window->findChild<QLabel *>(QStringLiteral("Label1(1)"))->geometry();
    QCOMPARE(image.pixelColor(caption.left() + 1, caption.bottom() - 1), QColor(255, 192, 128));
}

void TestBackground::clearLeavesOnlyBackColour() {
    trigger(QStringLiteral("Uchastnik(1)"));
    trigger(QStringLiteral("godin_a(0)"));
    const QImage image = m_window->centralWidget()->grab().toImage();
    QRegion controls;
    for (QWidget *child :
         m_window->centralWidget()->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
        if (child->isVisible())
            controls += child->geometry();
    int checked = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (!controls.contains(QPoint(x, y))) {
                QCOMPARE(image.pixelColor(x, y), QColor(128, 128, 255));
                ++checked;
            }
    // Not an empty grab: even the largest archive panel (457 x 193) beside
    // the text box leaves over a fifth of the client area to look at.
    QCOMPARE(image.size(), QSize(543, 441));
    QVERIFY(checked > 543 * 441 / 5);
}

void TestBackground::widthIsTheOuterWidthInTwips() {
    // Offscreen, Qt gives the window a frame of 2 pixels a side: the width the
    // bands are measured by includes it, unlike the 543-pixel client area.
    QCOMPARE(m_window->centralWidget()->width(), 543);
    QCOMPARE(m_window->frameGeometry().width() - m_window->width(), 4);
    QCOMPARE(m_window->widthTwips(), 547.0f * 15);
}

void TestBackground::forcedLargerWindowIsCovered_data() {
    QTest::addColumn<QSize>("forced");
    QTest::newRow("wider and taller, like full screen") << QSize(1024, 700);
    QTest::newRow("only taller") << QSize(543, 640);
}

// A window manager may force a size on the fixed window (full screen): the
// surface then fills the whole client area, first in the window's colour and
// then with bands whose pitch and length come from the outer width as always,
// and the controls keep their places.
void TestBackground::forcedLargerWindowIsCovered() {
    QFETCH(QSize, forced);
    QWidget *surface = m_window->centralWidget();
    const int menuBar = surface->y();
    m_window->windowHandle()->resize(forced);
    QTRY_COMPARE(surface->size(), QSize(forced.width(), forced.height() - menuBar));
    QCOMPARE(m_window->findChild<QWidget *>(QStringLiteral("Text1(0)"))->geometry(),
             QRect(8, 264, 529, 169));

    QImage image = surface->grab().toImage();
    for (const QPoint p : {QPoint(0, image.height() - 1), QPoint(image.width() - 1, 0),
                           QPoint(image.width() - 1, image.height() - 1)})
        QCOMPARE(image.pixelColor(p), QColor(128, 128, 255));

    trigger(QStringLiteral("Uchastnik(0)")); // vertical bands
    image = surface->grab().toImage();
    const int outerWidth = int(m_window->widthTwips()) / 15;
    QCOMPARE(outerWidth, m_window->frameGeometry().width());
    // Between the pictures and the text box every column shows its band: the
    // last band starting at or before it, W * b / 256 <= x. The lines run
    // down to y = W; further down only the window's colour shows.
    const int clear = 250;
    const int bottom = image.height() - 1;
    for (int x = 0; x < image.width(); ++x) {
        const int band = std::min(255, (256 * (x + 1) + outerWidth - 1) / outerWidth - 1);
        const QColor colour = image.pixelColor(x, clear);
        const int level = std::max({colour.red(), colour.green(), colour.blue()});
        QVERIFY2(
            level == band,
            qPrintable(QStringLiteral("x=%1: %2, band %3").arg(x).arg(colour.name()).arg(band)));
        QCOMPARE(image.pixelColor(x, bottom),
                 bottom <= outerWidth ? colour : QColor(128, 128, 255));
    }
}

QTEST_MAIN(TestBackground)
#include "tst_background.moc"
