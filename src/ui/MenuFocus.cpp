#include "ui/MenuFocus.h"

#include <QAccessible>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>

namespace zorvel {

namespace {

QAccessible::UpdateHandler g_next = nullptr;

bool isFocusBehindOpenMenu(const QAccessibleEvent *event) {
    if (event->type() != QAccessible::Focus ||
        !qobject_cast<QMenu *>(QApplication::activePopupWidget()))
        return false;
    const QObject *object = event->object();
    return object && object->isWidgetType() && !qobject_cast<const QMenu *>(object) &&
           !qobject_cast<const QMenuBar *>(object);
}

void filter(QAccessibleEvent *event) {
    if (isFocusBehindOpenMenu(event))
        return;
    if (g_next) {
        g_next(event);
        return;
    }
    // Nothing handled updates before: deliver the event as Qt does without a
    // handler, to the platform's accessibility bridge.
    QAccessible::installUpdateHandler(nullptr);
    QAccessible::updateAccessibility(event);
    QAccessible::installUpdateHandler(filter);
}

} // namespace

void filterFocusBehindOpenMenus() {
    static const bool installed = [] {
        g_next = QAccessible::installUpdateHandler(filter);
        return true;
    }();
    Q_UNUSED(installed);
}

} // namespace zorvel
