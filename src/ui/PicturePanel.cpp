#include "ui/PicturePanel.h"

#include <QAccessible>
#include <QAccessibleWidget>

namespace zorvel {

namespace {

class PicturePanelAccessible : public QAccessibleWidget, public QAccessibleImageInterface {
public:
    explicit PicturePanelAccessible(QWidget *panel)
        : QAccessibleWidget(panel, QAccessible::Graphic) {}

    void *interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::ImageInterface)
            return static_cast<QAccessibleImageInterface *>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QString imageDescription() const override { return widget()->accessibleDescription(); }

    QSize imageSize() const override { return panel()->pixmap().deviceIndependentSize().toSize(); }

    // The picture is drawn from the panel's top-left corner.
    QPoint imagePosition() const override {
        return panel()->mapToGlobal(panel()->contentsRect().topLeft());
    }

private:
    const QLabel *panel() const { return static_cast<const QLabel *>(widget()); }
};

QAccessibleInterface *picturePanelFactory(const QString &className, QObject *object) {
    if (className == QLatin1String(PicturePanel::staticMetaObject.className()) &&
        object->isWidgetType())
        return new PicturePanelAccessible(static_cast<QWidget *>(object));
    return nullptr;
}

} // namespace

PicturePanel::PicturePanel(QWidget *parent)
    : QLabel(parent) {
    // Before any panel is asked for its interface: Qt keeps the first one.
    static const bool installed = [] {
        QAccessible::installFactory(picturePanelFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

} // namespace zorvel
