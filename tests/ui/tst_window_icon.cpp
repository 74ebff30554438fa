// The window icon waits with its pictures until something asks for them, and then answers every
// question about sizes and pictures exactly as the icon Qt makes from the same files does.

#include "ui/WindowIcon.h"

#include <QDirIterator>
#include <QPainter>
#include <QTest>

namespace {

// The icon as Qt makes it from the installed sizes, the reference.
QIcon qtIconFromTheFiles() {
    QIcon icon;
    QDirIterator it(QStringLiteral(":/icons"), {QStringLiteral("*.png")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        icon.addFile(it.next());
    return icon;
}

// Painted on an image of this pixel ratio, as a widget on such a screen would paint it.
QImage painted(const QIcon &icon, QSize canvas, QRect rect, QIcon::Mode mode, qreal ratio) {
    QImage image(canvas * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    icon.paint(&painter, rect, Qt::AlignCenter, mode);
    return image;
}

} // namespace

class TestWindowIcon : public QObject {
    Q_OBJECT

private slots:
    void sizes();
    void sameAsQtsOwn_data();
    void sameAsQtsOwn();
};

void TestWindowIcon::sizes() {
    const QIcon icon = zorvel::windowIconInAllSizes();
    const QIcon reference = qtIconFromTheFiles();
    QVERIFY(!reference.isNull());
    QCOMPARE(icon.isNull(), reference.isNull());
    for (QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled, QIcon::Active, QIcon::Selected})
        for (QIcon::State state : {QIcon::Off, QIcon::On})
            QCOMPARE(icon.availableSizes(mode, state), reference.availableSizes(mode, state));
}

void TestWindowIcon::sameAsQtsOwn_data() {
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QIcon::Mode>("mode");
    const QList<QSize> sizes{{16, 16}, {32, 32},   {256, 256}, {8, 8},  {20, 20},
                             {40, 40}, {100, 100}, {300, 300}, {64, 24}};
    for (const QSize &size : sizes) {
        QTest::addRow("%dx%d", size.width(), size.height()) << size << QIcon::Normal;
        QTest::addRow("%dx%d disabled", size.width(), size.height()) << size << QIcon::Disabled;
        QTest::addRow("%dx%d selected", size.width(), size.height()) << size << QIcon::Selected;
    }
}

void TestWindowIcon::sameAsQtsOwn() {
    QFETCH(QSize, size);
    QFETCH(QIcon::Mode, mode);
    const QIcon icon = zorvel::windowIconInAllSizes();
    const QIcon reference = qtIconFromTheFiles();
    QCOMPARE(icon.actualSize(size, mode), reference.actualSize(size, mode));
    const QPixmap pixmap = icon.pixmap(size, mode);
    const QPixmap expected = reference.pixmap(size, mode);
    QCOMPARE(pixmap.size(), expected.size());
    QCOMPARE(pixmap.devicePixelRatio(), expected.devicePixelRatio());
    QCOMPARE(pixmap.toImage(), expected.toImage());
    const QSize canvas = size + QSize(10, 6);
    const QRect rect(QPoint(3, 2), size);
    for (qreal ratio : {1.0, 2.0})
        QCOMPARE(painted(icon, canvas, rect, mode, ratio),
                 painted(reference, canvas, rect, mode, ratio));
}

QTEST_MAIN(TestWindowIcon)
#include "tst_window_icon.moc"
