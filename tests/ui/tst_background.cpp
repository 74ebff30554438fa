// The bands belong to the window's surface: they stay when the window is
// hidden, shown or repainted, and the controls stay in front of them.

#include "content/Album.h"
#include "ui/IT_Danni_Zorvel.h"
#include "AlbumWindow.h"

#include <QAction>
#include <QLabel>
#include <QPainter>
#include <QTest>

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
    QVERIFY(checked > 543 * 441 / 2);
}

void TestBackground::widthIsTheOuterWidthInTwips() {
    // Offscreen, Qt gives the window a frame of 2 pixels a side: the width the
    // bands are measured by includes it, unlike the 543-pixel client area.
    QCOMPARE(m_window->centralWidget()->width(), 543);
    QCOMPARE(m_window->frameGeometry().width() - m_window->width(), 4);
    QCOMPARE(m_window->widthTwips(), 547.0f * 15);
}

QTEST_MAIN(TestBackground)
#include "tst_background.moc"
