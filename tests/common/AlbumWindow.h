#pragma once

// The album window as most window tests use it: made on an album, shown and
// exposed; its menu items found and triggered by objectName, as a user would
// choose them.

#include "content/Album.h"
#include "ui/IT_Danni_Zorvel.h"

#include <QAction>
#include <QTest>

#include <memory>

namespace zorvel::testing {

// The window, shown and exposed; null when the window system never exposed it.
inline std::unique_ptr<IT_Danni_Zorvel> shownWindow(const Album &album = Album::builtIn()) {
    auto window = std::make_unique<IT_Danni_Zorvel>(album);
    window->show();
    if (!QTest::qWaitForWindowExposed(window.get()))
        return nullptr;
    return window;
}

// The menu item with this objectName, e.g. "Uchastnik(3)" or "godin_b(0)";
// null when there is none.
inline QAction *menuItem(const QWidget &window, const QString &name) {
    return window.findChild<QAction *>(name);
}

// The menu item names of the album's commands.
inline QString participantItem(qsizetype index) {
    return QStringLiteral("Uchastnik(%1)").arg(index);
}

inline QString archiveItem(qsizetype year, qsizetype photo) {
    return QStringLiteral("godin_%1(%2)").arg(QChar(char16_t(u'a' + year))).arg(photo);
}

// Chooses the item as a user does; false when the window has no such item.
[[nodiscard]] inline bool choose(const QWidget &window, const QString &name) {
    QAction *item = menuItem(window, name);
    if (!item)
        return false;
    item->trigger();
    return true;
}

} // namespace zorvel::testing
