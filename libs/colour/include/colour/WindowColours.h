#pragma once

// The window's own colours, for everything that shows the album the way the window does: the
// window itself, the pictures the build lays onto its background, the PDF and the web album.

#include <colour/Rgb.h>

namespace zorvel::colour {

// Behind the controls and the pictures (a picture's transparent parts are laid onto it).
inline constexpr Rgb kWindowBackground{128, 128, 255};
// Behind the caption labels.
inline constexpr Rgb kLabelBackground{255, 192, 128};

} // namespace zorvel::colour
