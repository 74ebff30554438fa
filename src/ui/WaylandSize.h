#pragma once

// How the window keeps its fixed size on Wayland.
//
// Under X11 the window's minimum and maximum sizes are both its one size, and
// a window manager that forces a larger one on it (full screen) simply gets
// it. On Wayland a maximized or full-screen window must take exactly the size
// the compositor configures, or the compositor ends the connection (weston:
// "xdg_surface geometry does not match the configured maximized state").
// Qt 6.4 cannot: it holds a window to its maximum size even then
// (QWaylandWindow::setGeometry_helper bounds every configured size by it), so
// a fixed-size window answers with its old size and the program dies. It also
// announces the limits (QWaylandXdgSurface::setSizeHints) without the frame
// it draws itself, which the protocol counts.
//
// So on Wayland, where this is built in (Qt before 6.9, with its private Gui
// headers and libwayland-client), the window sets Qt only a minimum size, and
// Qt takes whatever size it is configured with; the window tells the
// compositor its fixed size itself, frame included, as its minimum and
// maximum. Compositors that honour a fixed size then offer no maximizing at
// all; one that maximizes anyway gets the window's colour and bands over the
// whole client area, as a window manager forcing full screen does under X11.
// Where it is not built in, the window keeps Qt's own fixed size everywhere.

class QWidget;

namespace zorvel {

// Keeps the fixed size (the window's minimum size and the frame Qt draws
// around it) announced to the compositor as the window's minimum and maximum,
// in the protocol's units, from the moment the window is shown: again after
// Qt announced its own limits and whenever the frame may have changed. Call
// once, before the window is shown. Returns whether it does: on Wayland with
// this code built in. Otherwise it does nothing, and the window holds Qt to
// its one size.
bool announceFixedSizeOnWayland(QWidget &window);

} // namespace zorvel
