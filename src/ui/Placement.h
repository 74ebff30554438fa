#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

namespace zorvel {

// Where the window opens. It has a fixed size, which at a high scale factor
// can be more than a small screen holds. Along each axis: centred in the
// screen's available area where it fits; where it does not, from the area's
// top (left) edge, so that the title bar, the menu bar and the top of the text
// box stay on screen and only the bottom (right) is cut off.
QPoint openingPosition(QSize frameSize, QRect available);

// Moves the not yet shown window to its opening position on the screen that
// holds the pointer.
void placeOnPointerScreen(QWidget &window);

} // namespace zorvel
