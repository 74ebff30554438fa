#include "ui/WaylandSize.h"

#include <QEvent>
#include <QGuiApplication>
#include <QSize>
#include <QWidget>
#include <QWindow>

#if ZORVEL_WAYLAND_SIZE
#include "xdg-shell-client-protocol.h"

#include <qpa/qplatformnativeinterface.h>
#include <qpa/qplatformwindow.h>

#include <wayland-client-core.h>
#endif

namespace zorvel {

#if ZORVEL_WAYLAND_SIZE

namespace {

// Whether the window runs as a Wayland client (Qt's wayland platform plugins).
bool isWaylandPlatform(QStringView platformName) {
    return platformName.startsWith(u"wayland");
}

// Follows the window from its first showing and announces its size again
// whenever Qt may have announced its own limits or the frame may differ.
class SizeAnnouncer : public QObject {
public:
    explicit SizeAnnouncer(QWidget &widget)
        : QObject(&widget)
        , m_widget(widget) {
        widget.installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override {
        // The native window exists by the time the widget is shown, and its
        // toplevel right after.
        if (watched == &m_widget && event->type() == QEvent::Show && !m_window)
            follow(m_widget.windowHandle());
        else if (watched == m_window &&
                 (event->type() == QEvent::Expose || event->type() == QEvent::WindowStateChange))
            announce();
        return false;
    }

private:
    void follow(QWindow *window) {
        if (!window)
            return;
        m_window = window;
        window->installEventFilter(this);
        // A new toplevel, or new limits from Qt (which it announces without
        // the frame): announce ours over them.
        const auto again = [this] {
            m_announced = QSize();
            announce();
        };
        connect(window, &QWindow::visibleChanged, this, again);
        connect(window, &QWindow::minimumWidthChanged, this, again);
        connect(window, &QWindow::minimumHeightChanged, this, again);
        connect(window, &QWindow::maximumWidthChanged, this, again);
        connect(window, &QWindow::maximumHeightChanged, this, again);
    }

    void announce() {
        QPlatformNativeInterface *native = QGuiApplication::platformNativeInterface();
        const QPlatformWindow *platformWindow = m_window->handle();
        if (!native || !platformWindow || !m_window->isVisible())
            return;
        auto *toplevel = static_cast<xdg_toplevel *>(
            native->nativeResourceForWindow(QByteArrayLiteral("xdg_toplevel"), m_window));
        if (!toplevel)
            return;
        // The protocol's sizes are those of the window geometry in surface
        // units: Qt's platform window measures in them, and its frame
        // margins are the frame it draws (none in full screen).
        const QSize size =
            platformWindow->windowMinimumSize().grownBy(platformWindow->frameMargins());
        if (size == m_announced || size.isEmpty())
            return;
        // Both apply with the window's next commit, which Qt makes with its
        // next frame.
        xdg_toplevel_set_min_size(toplevel, size.width(), size.height());
        xdg_toplevel_set_max_size(toplevel, size.width(), size.height());
        m_announced = size;
    }

    QWidget &m_widget;
    QWindow *m_window = nullptr;
    QSize m_announced;
};

} // namespace

bool announceFixedSizeOnWayland(QWidget &window) {
    if (!isWaylandPlatform(QGuiApplication::platformName()))
        return false;
    new SizeAnnouncer(window);
    return true;
}

#else

// Built without it (Qt sizes a fixed window on Wayland itself, or its private
// headers were missing): the window keeps Qt's own fixed size.
bool announceFixedSizeOnWayland(QWidget &) {
    return false;
}

#endif

} // namespace zorvel
