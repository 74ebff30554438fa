#pragma once

#include <QColor>
#include <QImage>
#include <QSize>
#include <QWidget>

namespace zorvel {

// A widget that keeps what was drawn on it, the way the window background
// behaves: painters draw into canvas() and call update(); repaints, hiding and
// showing only show the canvas again.
class BackgroundSurface : public QWidget {
    Q_OBJECT

public:
    explicit BackgroundSurface(QColor backColour, QWidget *parent = nullptr);

    QColor backColour() const;

    // The persistent drawing surface, Format_RGB32, with the widget's size in
    // logical pixels and its device pixel ratio. Made on first use filled with
    // the back colour. After the widget's size or ratio changed it is made
    // again keeping what was drawn (nearest-neighbour on the logical pixel
    // grid); area the widget gained shows the back colour.
    QImage &canvas();

signals:
    // Emitted once, in the event-loop turn after the surface was first painted: the window's
    // first frame is out by then, and work that need not delay it can run.
    void firstFrameShown();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QImage m_canvas;
    // The widget size the canvas was made for, in logical pixels.
    QSize m_canvasSize;
    QColor m_backColour;
    bool m_firstFramePending = true;
};

} // namespace zorvel
