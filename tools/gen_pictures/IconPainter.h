#pragma once

#include <QImage>

namespace zorvel {

// The program icon, a hamburger, drawn as vectors at whatever pixel size is
// asked for so that every rendition is sharp (no scaled-down bitmaps).
class IconPainter {
public:
    // Transparent ARGB32 (not premultiplied) square image of the icon.
    static QImage render(int size);
};

} // namespace zorvel
