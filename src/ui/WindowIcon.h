#pragma once

#include <QIcon>

namespace zorvel {

// The window's icon in every size the package installs: one PNG per size under :/icons, each
// in its own folder as in an icon theme. The icon knows its files from the start and decodes
// them the first time anything asks it for a size or a picture: an X11 or Windows desktop does
// as the window is first shown, to give the window manager or task bar every size; a platform
// that shows no window icon never needs them, and start-up does not wait for them.
QIcon windowIconInAllSizes();

} // namespace zorvel
