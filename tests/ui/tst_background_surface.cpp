#include "ImageDifference.h"
#include "ui/BackgroundSurface.h"

#include <QPixmap>
#include <QScreen>
#include <QTest>

#include <cmath>

using namespace zorvel;

using zorvel::testing::imageDifference;

namespace {

const QColor kBack(10, 20, 30);
constexpr QSize kStartSize(120, 80);
constexpr QRgb kOutside = 0xFF'00'FF'00;

// A colour for every logical pixel, different from its neighbours and from
// the back colour.
QRgb logicalColour(int x, int y) {
    return qRgb(100 + (x * 5) % 150, 100 + (y * 11) % 150, (x * y) % 256);
}

// Draws logicalColour() the way the band painter does: physical pixel (X, Y)
// shows logical pixel (floor(X / d), floor(Y / d)).
void paintLogicalPattern(QImage &canvas) {
    const qreal dpr = canvas.devicePixelRatio();
    for (int y = 0; y < canvas.height(); ++y)
        for (int x = 0; x < canvas.width(); ++x)
            canvas.setPixel(x, y,
                            logicalColour(int(std::floor(x / dpr)), int(std::floor(y / dpr))));
}

// Empty when what the window system has of the widget's window shows the
// canvas. The offscreen platform keeps physical pixels but hands out only a
// logical-sized corner of them when scaled, so the comparison covers what it
// hands out; the full picture at any ratio is checked through grab().
QString screenDifference(QWidget &widget, const QImage &canvas) {
    const QImage shown =
        widget.screen()->grabWindow(widget.winId()).toImage().convertToFormat(QImage::Format_RGB32);
    if (shown.isNull())
        return QStringLiteral("nothing on screen");
    return imageDifference(shown, canvas.copy(QRect(QPoint(0, 0), shown.size())));
}

} // namespace

class TestBackgroundSurface : public QObject {
    Q_OBJECT

private slots:
    void showsBackColourBeforeAnythingIsDrawn();
    void firstFrameShownOnceAfterTheFirstPaint();
    void canvasStartsAsBackColour();
    void shownPictureIsTheCanvas();
    void partialRepaintShowsTheRightPixels();
    void resizeKeepsDrawnContent_data();
    void resizeKeepsDrawnContent();
    void movingToAnotherRatioKeepsThePicture_data();
    void movingToAnotherRatioKeepsThePicture();
};

void TestBackgroundSurface::showsBackColourBeforeAnythingIsDrawn() {
    // Nothing has asked for the canvas yet, so the surface paints its back
    // colour directly; every physical pixel must get it, at any ratio.
    BackgroundSurface surface(kBack);
    surface.resize(kStartSize);
    surface.show();
    QVERIFY(QTest::qWaitForWindowExposed(&surface));
    const QImage grabbed = surface.grab().toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(grabbed.size(), kStartSize * surface.devicePixelRatioF());
    QImage expected(grabbed.size(), QImage::Format_RGB32);
    expected.fill(kBack);
    const QString difference = imageDifference(grabbed, expected);
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

// Work that must not delay the first frame waits for this: it comes in the event-loop turn after
// the first paint, and never again.
void TestBackgroundSurface::firstFrameShownOnceAfterTheFirstPaint() {
    BackgroundSurface surface(kBack);
    surface.resize(kStartSize);
    int shown = 0;
    bool painted = false;
    bool paintedBeforeShown = false;
    connect(&surface, &BackgroundSurface::firstFrameShown, &surface, [&] {
        ++shown;
        paintedBeforeShown = painted;
    });
    struct PaintWatch : QObject {
        bool *painted;
        explicit PaintWatch(bool *p)
            : painted(p) {}
        bool eventFilter(QObject *, QEvent *event) override {
            if (event->type() == QEvent::Paint)
                *painted = true;
            return false;
        }
    } watch(&painted);
    surface.installEventFilter(&watch);
    QCoreApplication::processEvents();
    QCOMPARE(shown, 0);
    surface.show();
    // Painted twice more before the event loop turns: still one signal.
    surface.grab();
    surface.grab();
    QVERIFY(QTest::qWaitForWindowExposed(&surface));
    QTRY_COMPARE(shown, 1);
    QVERIFY(paintedBeforeShown);
    surface.repaint();
    surface.resize(kStartSize + QSize(10, 10));
    surface.hide();
    surface.show();
    QVERIFY(QTest::qWaitForWindowExposed(&surface));
    QTest::qWait(20);
    QCOMPARE(shown, 1);
}

void TestBackgroundSurface::canvasStartsAsBackColour() {
    BackgroundSurface surface(kBack);
    surface.resize(kStartSize);
    QCOMPARE(surface.backColour(), kBack);

    const qreal dpr = surface.devicePixelRatioF();
    // The scaled runs of this test (see CMakeLists.txt) must really be scaled.
    const QByteArray scale = qgetenv("QT_SCALE_FACTOR");
    if (!scale.isEmpty())
        QCOMPARE(dpr, scale.toDouble());
    QImage &canvas = surface.canvas();
    QCOMPARE(canvas.format(), QImage::Format_RGB32);
    QCOMPARE(canvas.devicePixelRatio(), dpr);
    QCOMPARE(canvas.size(), kStartSize * dpr);
    QImage expected(canvas.size(), QImage::Format_RGB32);
    expected.fill(kBack);
    QString difference = imageDifference(canvas, expected);
    QVERIFY2(difference.isEmpty(), qPrintable(difference));

    // Asked for again with nothing changed, it is the same drawing.
    canvas.setPixel(3, 4, kOutside);
    QCOMPARE(surface.canvas().pixel(3, 4), kOutside);
}

void TestBackgroundSurface::shownPictureIsTheCanvas() {
    BackgroundSurface surface(kBack);
    surface.resize(kStartSize);
    surface.show();
    QVERIFY(QTest::qWaitForWindowExposed(&surface));
    paintLogicalPattern(surface.canvas());
    surface.update();
    QTRY_VERIFY2(screenDifference(surface, surface.canvas()).isEmpty(),
                 qPrintable(screenDifference(surface, surface.canvas())));

    const QImage grabbed = surface.grab().toImage().convertToFormat(QImage::Format_RGB32);
    QString difference = imageDifference(grabbed, surface.canvas());
    QVERIFY2(difference.isEmpty(), qPrintable(difference));

    // Hidden and shown again, and repainted, it still shows the drawing.
    surface.hide();
    surface.show();
    QVERIFY(QTest::qWaitForWindowExposed(&surface));
    surface.repaint();
    difference = screenDifference(surface, surface.canvas());
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
    difference = imageDifference(surface.grab().toImage().convertToFormat(QImage::Format_RGB32),
                                 surface.canvas());
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

void TestBackgroundSurface::partialRepaintShowsTheRightPixels() {
    BackgroundSurface surface(kBack);
    surface.resize(kStartSize);
    paintLogicalPattern(surface.canvas());

    // Rendering only part of the widget must take that part of the canvas,
    // not its top-left corner.
    const QRect part(20, 10, 40, 30);
    const qreal dpr = surface.devicePixelRatioF();
    QImage target(kStartSize * dpr, QImage::Format_RGB32);
    target.setDevicePixelRatio(dpr);
    target.fill(kOutside);
    surface.render(&target, part.topLeft(), QRegion(part));

    QImage expected(target.size(), QImage::Format_RGB32);
    expected.fill(kOutside);
    const QRect physicalPart(part.topLeft() * dpr, part.size() * dpr);
    for (int y = physicalPart.top(); y <= physicalPart.bottom(); ++y)
        for (int x = physicalPart.left(); x <= physicalPart.right(); ++x)
            expected.setPixel(x, y, surface.canvas().pixel(x, y));
    const QString difference = imageDifference(target, expected);
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

void TestBackgroundSurface::resizeKeepsDrawnContent_data() {
    QTest::addColumn<QSize>("newSize");

    QTest::newRow("grow both ways") << QSize(150, 100);
    QTest::newRow("shrink both ways") << QSize(70, 50);
    QTest::newRow("narrower but taller") << QSize(90, 110);
    QTest::newRow("one pixel wider") << QSize(121, 80);
}

void TestBackgroundSurface::resizeKeepsDrawnContent() {
    QFETCH(QSize, newSize);

    BackgroundSurface surface(kBack);
    surface.resize(kStartSize);
    paintLogicalPattern(surface.canvas());
    const QImage before = surface.canvas().copy();

    surface.resize(newSize);
    const qreal dpr = surface.devicePixelRatioF();
    const QImage &after = surface.canvas();
    QCOMPARE(after.size(), newSize * dpr);
    QCOMPARE(after.devicePixelRatio(), dpr);

    // What was drawn stays where it was; the area gained shows the back colour.
    QImage expected(after.size(), QImage::Format_RGB32);
    for (int y = 0; y < expected.height(); ++y) {
        for (int x = 0; x < expected.width(); ++x) {
            const bool old = x < before.width() && y < before.height();
            expected.setPixel(x, y, old ? before.pixel(x, y) : kBack.rgb());
        }
    }
    QString difference = imageDifference(after, expected);
    QVERIFY2(difference.isEmpty(), qPrintable(difference));

    // Shown at the new size, the widget shows exactly that.
    surface.show();
    QVERIFY(QTest::qWaitForWindowExposed(&surface));
    difference = imageDifference(surface.grab().toImage().convertToFormat(QImage::Format_RGB32),
                                 surface.canvas());
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

void TestBackgroundSurface::movingToAnotherRatioKeepsThePicture_data() {
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QSize>("newSize");

    QTest::newRow("1 to 2") << "plain"
                            << "double" << kStartSize;
    QTest::newRow("2 to 1") << "double"
                            << "plain" << kStartSize;
    QTest::newRow("1 to 1.5") << "plain"
                              << "fractional" << kStartSize;
    QTest::newRow("1.5 to 2") << "fractional"
                              << "double" << kStartSize;
    QTest::newRow("2 to 1.5") << "double"
                              << "fractional" << kStartSize;
    QTest::newRow("1 to 2, also wider and shorter") << "plain"
                                                    << "double" << QSize(150, 60);
    QTest::newRow("1.5 to 1, also taller") << "fractional"
                                           << "plain" << QSize(120, 100);
}

void TestBackgroundSurface::movingToAnotherRatioKeepsThePicture() {
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QSize, newSize);

    auto screenNamed = [](const QString &name) -> QScreen * {
        for (QScreen *screen : QGuiApplication::screens()) {
            if (screen->name() == name)
                return screen;
        }
        return nullptr;
    };
    QScreen *first = screenNamed(from);
    QScreen *second = screenNamed(to);
    if (!first || !second)
        QSKIP("Needs the offscreen screens of screens.json (ctest tst_background_surface_screens)");

    BackgroundSurface surface(kBack);
    surface.resize(kStartSize);
    surface.move(first->geometry().topLeft() + QPoint(50, 50));
    surface.show();
    QVERIFY(QTest::qWaitForWindowExposed(&surface));
    QCOMPARE(surface.devicePixelRatioF(), first->devicePixelRatio());
    paintLogicalPattern(surface.canvas());

    surface.move(second->geometry().topLeft() + QPoint(50, 50));
    QTRY_COMPARE(surface.devicePixelRatioF(), second->devicePixelRatio());
    surface.resize(newSize);

    // The same logical picture, drawn anew at the new ratio; area the widget
    // gained shows the back colour.
    const QImage &canvas = surface.canvas();
    const qreal dpr = second->devicePixelRatio();
    QCOMPARE(canvas.devicePixelRatio(), dpr);
    QCOMPARE(canvas.size(), newSize * dpr);
    QImage expected(canvas.size(), QImage::Format_RGB32);
    expected.setDevicePixelRatio(dpr);
    paintLogicalPattern(expected);
    for (int y = 0; y < expected.height(); ++y) {
        for (int x = 0; x < expected.width(); ++x) {
            if (std::floor(x / dpr) >= kStartSize.width() ||
                std::floor(y / dpr) >= kStartSize.height())
                expected.setPixel(x, y, kBack.rgb());
        }
    }
    const QString difference = imageDifference(canvas, expected);
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

QTEST_MAIN(TestBackgroundSurface)
#include "tst_background_surface.moc"
