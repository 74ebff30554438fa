#include "ui/Placement.h"

#include <QCursor>
#include <QGuiApplication>
#include <QLayout>
#include <QScreen>
#include <QWidget>

namespace zorvel {

namespace {

int openingEdge(int size, int start, int available) {
    return size <= available ? start + (available - size) / 2 : start;
}

} // namespace

QPoint openingPosition(QSize frameSize, QRect available) {
    return {openingEdge(frameSize.width(), available.left(), available.width()),
            openingEdge(frameSize.height(), available.top(), available.height())};
}

void placeOnPointerScreen(QWidget &window) {
    const QScreen *screen = QGuiApplication::screenAt(QCursor::pos());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // The fixed size comes from the layout; the frame is not known before the
    // window manager has framed the window, so the size is without it.
    if (QLayout *layout = window.layout())
        layout->activate();
    window.move(openingPosition(window.frameGeometry().size(), screen->availableGeometry()));
}

} // namespace zorvel
