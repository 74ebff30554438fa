#pragma once

#include <QImage>
#include <QSize>

namespace zorvel {

// Head-and-shoulders placeholder photo of one classmate, numbered 1..26.
// Colours and hair style follow from the number alone, so every run draws
// the same pictures.
class PortraitPainter {
public:
    static constexpr QSize kPhotoSize{160, 205};

    static QImage render(int number);
};

} // namespace zorvel
