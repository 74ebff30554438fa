#include "ui/BackgroundSurface.h"

#include <QPaintEvent>
#include <QPainter>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace zorvel {

namespace {

// The logical pixel a physical one shows; the band painter uses the same rule.
int logicalOf(int physical, qreal dpr) {
    return int(std::floor(physical / dpr));
}

// Same ratio: the pixels stay where they were, so what QPainter drew at a
// fractional ratio survives untouched. Only the overlap is copied.
void copyOverlap(const QImage &from, QImage &to) {
    const int width = std::min(from.width(), to.width());
    const int height = std::min(from.height(), to.height());
    for (int y = 0; y < height; ++y)
        std::memcpy(to.scanLine(y), from.constScanLine(y), std::size_t(width) * sizeof(QRgb));
}

// For each new physical pixel along one axis, the old physical pixel showing
// the same logical pixel, or -1 where that logical pixel is new.
std::vector<int> sourceIndices(int newPhysical, qreal newDpr, int oldLogical, int oldPhysical,
                               qreal oldDpr) {
    // The first old physical pixel of each logical one. A ratio below 1 skips
    // logical pixels; they borrow from their left (upper) neighbour.
    std::vector<int> firstPhysical(std::size_t(std::max(oldLogical, 0)), -1);
    for (int i = oldPhysical - 1; i >= 0; --i) {
        const int logical = logicalOf(i, oldDpr);
        if (logical < oldLogical)
            firstPhysical[std::size_t(logical)] = i;
    }
    for (std::size_t l = 1; l < firstPhysical.size(); ++l) {
        if (firstPhysical[l] < 0)
            firstPhysical[l] = firstPhysical[l - 1];
    }

    std::vector<int> source(std::size_t(newPhysical), -1);
    for (int i = 0; i < newPhysical; ++i) {
        const int logical = logicalOf(i, newDpr);
        if (logical >= oldLogical)
            break;
        source[std::size_t(i)] = firstPhysical[std::size_t(logical)];
    }
    return source;
}

// Different ratio: rebuild the picture on the logical pixel grid, the way the
// band painter would have drawn it at the new ratio.
void resample(const QImage &from, QSize fromLogical, QImage &to) {
    const std::vector<int> sourceX =
        sourceIndices(to.width(), to.devicePixelRatio(), fromLogical.width(), from.width(),
                      from.devicePixelRatio());
    const std::vector<int> sourceY =
        sourceIndices(to.height(), to.devicePixelRatio(), fromLogical.height(), from.height(),
                      from.devicePixelRatio());
    for (int y = 0; y < to.height() && sourceY[std::size_t(y)] >= 0; ++y) {
        const auto *source =
            reinterpret_cast<const QRgb *>(from.constScanLine(sourceY[std::size_t(y)]));
        auto *target = reinterpret_cast<QRgb *>(to.scanLine(y));
        for (int x = 0; x < to.width() && sourceX[std::size_t(x)] >= 0; ++x)
            target[x] = source[sourceX[std::size_t(x)]];
    }
}

} // namespace

BackgroundSurface::BackgroundSurface(QColor backColour, QWidget *parent)
    : QWidget(parent)
    , m_backColour(backColour) {
    // paintEvent() covers every exposed pixel, so Qt need not clear first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

QColor BackgroundSurface::backColour() const {
    return m_backColour;
}

QImage &BackgroundSurface::canvas() {
    const QSize logicalSize = size();
    const qreal dpr = devicePixelRatioF();
    if (!m_canvas.isNull() && logicalSize == m_canvasSize && dpr == m_canvas.devicePixelRatio())
        return m_canvas;

    QImage fresh(logicalSize * dpr, QImage::Format_RGB32);
    fresh.setDevicePixelRatio(dpr);
    fresh.fill(m_backColour.rgb());
    if (!m_canvas.isNull() && !fresh.isNull()) {
        if (dpr == m_canvas.devicePixelRatio())
            copyOverlap(m_canvas, fresh);
        else
            resample(m_canvas, m_canvasSize, fresh);
    }
    m_canvas = std::move(fresh);
    m_canvasSize = logicalSize;
    return m_canvas;
}

void BackgroundSurface::paintEvent(QPaintEvent *event) {
    // Until something is drawn the surface is plain back colour, and a fill
    // shows it without making the canvas at all: the first frame then needs
    // neither the image's memory nor a blit through the window's clip.
    if (m_canvas.isNull()) {
        QPainter(this).fillRect(event->rect(), m_backColour);
        // The first command draws into the canvas, and making it touches a
        // fresh megabyte page by page: a few milliseconds on a virtual
        // machine. Made once this frame is out instead, it is ready before
        // anyone can have opened a menu, so no command waits for it.
        if (m_firstFramePending) {
            m_firstFramePending = false;
            QTimer::singleShot(0, this, [this] {
                canvas();
                emit firstFrameShown();
            });
        }
        return;
    }
    const QImage &image = canvas();
    const QRect exposed = event->rect();
    const qreal dpr = image.devicePixelRatio();
    const QRectF source(exposed.x() * dpr, exposed.y() * dpr, exposed.width() * dpr,
                        exposed.height() * dpr);
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(QRectF(exposed), image, source);
}

} // namespace zorvel
