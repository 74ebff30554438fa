#pragma once

namespace zorvel {

// When the arrow keys move from one open menu of the menu bar to the next,
// Qt hands the keyboard focus back to the window's focus widget (the text
// box) just after the next menu has opened, and tells screen readers that
// the text box has the focus while that menu is still open. While a popup
// menu holds the keyboard nothing outside the menus can have the focus, so
// such focus events are dropped here before they reach a screen reader; all
// other events pass unchanged. Installs once, in front of whatever handled
// accessibility updates before.
void filterFocusBehindOpenMenus();

} // namespace zorvel
