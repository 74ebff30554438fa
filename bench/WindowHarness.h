#pragma once

// What the benchmarks that time the album window share: the application set
// up for timing, the window shown and exposed, and one full frame of it.

#include <QApplication>
#include <QElapsedTimer>
#include <QWidget>
#include <QWindow>

namespace zorvel::bench {

// Call before making the QApplication: offscreen unless QT_QPA_PLATFORM says
// otherwise.
inline void preferOffscreen() {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

// Call after making it: no caret blinking into the frames being timed.
inline void quietCaret() {
    QApplication::setCursorFlashTime(0);
}

// One frame: marks every widget of the window dirty and delivers the posted
// events: one update request, in which the repaint manager paints every
// visible widget into the backing store and flushes it. QWidget::repaint() on
// the window would not do: it leaves out opaque children whose pixels in the
// backing store are still valid, which here is the whole client area.
inline void frame(QWidget *window) {
    window->update();
    for (QWidget *widget : window->findChildren<QWidget *>())
        widget->update();
    QCoreApplication::sendPostedEvents();
}

// Shows the window, waits until it is exposed (5 s at most) and draws a frame.
inline void showExposed(QWidget *window) {
    constexpr int kExposeTimeoutMs = 5000;
    window->show();
    QElapsedTimer waited;
    waited.start();
    while (!window->windowHandle()->isExposed() && waited.elapsed() < kExposeTimeoutMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    frame(window);
}

} // namespace zorvel::bench
