// The window as a Wayland client, on a compositor of its own (run_on_weston.sh
// starts a headless weston and records the protocol). A maximized or
// full-screen window must take exactly the size the compositor configures,
// or the compositor ends the connection and with it the program; and the
// size the window announces must be its window geometry, frame included.

#include "AlbumWindow.h"
#include "ui/Geometry.h"

#include <QFile>
#include <QGuiApplication>
#include <QMenuBar>
#include <QRegularExpression>
#include <QScreen>
#include <QTest>
#include <QWindow>

using namespace zorvel;
using namespace zorvel::testing;

class tst_Wayland : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void takesTheConfiguredSize_data();
    void takesTheConfiguredSize();
    void announcesItsSizeWithTheFrame();
};

namespace {

const QSize kClientSize = geometry::toPixels(geometry::kClientArea).size();

QWidget *surfaceOf(const QWidget &window) {
    return window.findChild<QWidget *>(QStringLiteral("surface"));
}

// The last "<object>.<request>(<width>, <height>)" sent on an xdg_toplevel,
// as libwayland's WAYLAND_DEBUG=client log records it.
QSize lastSent(const QString &log, const QString &request) {
    const QRegularExpression sent(
        QStringLiteral(R"(-> xdg_toplevel@\d+\.%1\((\d+), (\d+)\))").arg(request));
    QSize size;
    for (auto it = sent.globalMatch(log); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        size = QSize(match.captured(1).toInt(), match.captured(2).toInt());
    }
    return size;
}

} // namespace

void tst_Wayland::initTestCase() {
    if (!QGuiApplication::platformName().startsWith(u"wayland"))
        QSKIP("needs a Wayland compositor: tests/ui/run_on_weston.sh runs this test on weston");
}

// As the title bar's maximize button does (Qt draws it on Wayland), and as a
// compositor may make a window full screen: the window takes the size, the
// surface with its colour and bands fills all of the client area, and back in
// the normal state the window has its designed size again.
void tst_Wayland::takesTheConfiguredSize_data() {
    QTest::addColumn<Qt::WindowState>("state");
    QTest::newRow("maximized") << Qt::WindowMaximized;
    QTest::newRow("full screen") << Qt::WindowFullScreen;
}

void tst_Wayland::takesTheConfiguredSize() {
    QFETCH(Qt::WindowState, state);
    const auto window = shownWindow();
    QVERIFY(window);
    QWidget *surface = surfaceOf(*window);
    QVERIFY(surface);
    QCOMPARE(surface->size(), kClientSize);
    const QSize designed = window->size();
    QVERIFY(choose(*window, participantItem(0)));

    window->windowHandle()->setWindowStates(state);
    QTRY_VERIFY(window->windowState() & state);
    QTRY_VERIFY(window->width() > designed.width() && window->height() > designed.height());
    // Full screen has no frame: the window is the screen.
    if (state == Qt::WindowFullScreen)
        QTRY_COMPARE(window->size(), window->screen()->geometry().size());
    const int menuBarHeight = window->menuBar()->height();
    QCOMPARE(surface->geometry(),
             QRect(0, menuBarHeight, window->width(), window->height() - menuBarHeight));
    // A command in the larger window still works and leaves it as it is.
    QVERIFY(choose(*window, participantItem(1)));
    QVERIFY(choose(*window, archiveItem(0, 0)));
    QVERIFY(window->windowState() & state);

    window->windowHandle()->setWindowStates(Qt::WindowNoState);
    QTRY_COMPARE(window->size(), designed);
    QCOMPARE(surface->size(), kClientSize);
}

// Both limits the compositor last heard of are the window geometry at the
// designed size: the client area, the menu bar and the frame Qt draws.
void tst_Wayland::announcesItsSizeWithTheFrame() {
    const QString logPath = qEnvironmentVariable("ZORVEL_WAYLAND_LOG");
    if (logPath.isEmpty())
        QSKIP("needs the protocol log that run_on_weston.sh records");
    // Only what this window's toplevel was sent counts, not earlier windows'.
    const qint64 before = QFile(logPath).size();
    const auto window = shownWindow();
    QVERIFY(window);
    const QSize windowGeometry = window->frameGeometry().size();
    QVERIFY(windowGeometry.width() > window->width());

    // The requests reach the log as they are sent; the window's first frames
    // follow its showing.
    QString log;
    QTest::qWaitFor(
        [&] {
            QFile file(logPath);
            if (!file.open(QIODevice::ReadOnly) || !file.seek(before))
                return false;
            log = QString::fromUtf8(file.readAll());
            return lastSent(log, QStringLiteral("set_max_size")) == windowGeometry;
        },
        5000);
    QCOMPARE(lastSent(log, QStringLiteral("set_min_size")), windowGeometry);
    QCOMPARE(lastSent(log, QStringLiteral("set_max_size")), windowGeometry);
}

QTEST_MAIN(tst_Wayland)
#include "tst_wayland.moc"
