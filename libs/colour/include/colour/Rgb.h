#pragma once

namespace zorvel::colour {

// A colour as the album and the window keep it: red, green and blue, each 0..255.
struct Rgb {
    int red = 0;
    int green = 0;
    int blue = 0;

    friend bool operator==(const Rgb &, const Rgb &) = default;
};

} // namespace zorvel::colour
