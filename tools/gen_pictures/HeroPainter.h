#pragma once

#include <QImage>
#include <QSize>

namespace zorvel {

// Each classmate's favourite cartoon hero, a different friendly figure per
// number 1..26, drawn centred on a pastel background at that picture's size.
class HeroPainter {
public:
    static constexpr int kHeroCount = 26;

    // Pixel size of hero picture number (1-based).
    static QSize pictureSize(int number);
    static QImage render(int number);
};

} // namespace zorvel
