// The window as it opens: every control at its place with its looks, only
// the heading and the introduction visible, a plain background.

#include "AlbumWindow.h"
#include "content/Album.h"
#include "ui/IT_Danni_Zorvel.h"

#include <QBuffer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QMenuBar>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <pictures/Pictures.h>

using zorvel::Album;
using zorvel::IT_Danni_Zorvel;

class TestWindow : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void controlRectangles_data();
    void controlRectangles();
    void onlyHeadingAndTextVisible();
    void captionLabels_data();
    void captionLabels();
    void textBox();
    void windowFrame();
    void plainBackground();
    void clickingChangesNothing();
    void cutOutHeroShowsOnItsPanel();

private:
    std::unique_ptr<IT_Danni_Zorvel> m_window;
};

void TestWindow::init() {
    QApplication::setCursorFlashTime(0); // no blinking caret in pixel checks
    m_window = zorvel::testing::shownWindow();
    QVERIFY(m_window);
}

void TestWindow::cleanup() {
    m_window.reset();
}

void TestWindow::controlRectangles_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("rect");
    QTest::newRow("heading") << "Label1(0)" << QRect(200, 0, 137, 25);
    QTest::newRow("photo caption") << "Label1(1)" << QRect(8, 8, 161, 25);
    QTest::newRow("hero caption") << "Label1(2)" << QRect(360, 8, 161, 25);
    QTest::newRow("colour swatch") << "Label1(3)" << QRect(200, 40, 137, 25);
    QTest::newRow("photo panel") << "Picture2(0)" << QRect(8, 40, 33, 57);
    QTest::newRow("hero panel") << "Picture2(1)" << QRect(360, 40, 33, 57);
    QTest::newRow("archive panel") << "Picture2(2)" << QRect(24, 48, 457, 193);
    QTest::newRow("text box") << "Text1(0)" << QRect(8, 264, 529, 169);
}

void TestWindow::controlRectangles() {
    QFETCH(QString, name);
    QFETCH(QRect, rect);
    auto *widget = m_window->findChild<QWidget *>(name);
    QVERIFY(widget);
    QCOMPARE(widget->geometry(), rect);
    // Positions are measured from the client area, just below the menu bar.
    QCOMPARE(widget->parentWidget(), m_window->centralWidget());
    QCOMPARE(m_window->centralWidget()->geometry().topLeft(),
             QPoint(0, m_window->menuBar()->height()));
}

void TestWindow::onlyHeadingAndTextVisible() {
    const QStringList visible{"Label1(0)", "Text1(0)"};
    const QStringList hidden{"Label1(1)",   "Label1(2)",   "Label1(3)",
                             "Picture2(0)", "Picture2(1)", "Picture2(2)"};
    for (const QString &name : visible)
        QVERIFY2(m_window->findChild<QWidget *>(name)->isVisible(), qPrintable(name));
    for (const QString &name : hidden)
        QVERIFY2(!m_window->findChild<QWidget *>(name)->isVisible(), qPrintable(name));
    for (int i = 0; i < 3; ++i) {
        auto *panel = m_window->findChild<QLabel *>(QStringLiteral("Picture2(%1)").arg(i));
        QVERIFY(panel->pixmap().isNull());
    }
    QVERIFY(m_window->menuBar()->isVisible());
    QCOMPARE(m_window->selectedParticipant(), std::int16_t(-1));
}

void TestWindow::captionLabels_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::newRow("heading") << "Label1(0)"
                             << "ИТ - зорвел";
    QTest::newRow("photo caption") << "Label1(1)"
                                   << "Примерна снимка";
    QTest::newRow("hero caption") << "Label1(2)"
                                  << "Любим герой";
    QTest::newRow("colour swatch") << "Label1(3)"
                                   << "Предпочитан цвят";
}

void TestWindow::captionLabels() {
    QFETCH(QString, name);
    QFETCH(QString, caption);
    auto *label = m_window->findChild<QLabel *>(name);
    QVERIFY(label);
    QCOMPARE(label->text(), caption);
    QCOMPARE(label->alignment(), Qt::AlignHCenter | Qt::AlignTop);
    QVERIFY(label->autoFillBackground());
    QCOMPARE(label->palette().color(QPalette::Window), QColor(255, 192, 128));
    QCOMPARE(label->font().family(), QStringLiteral("Times New Roman"));
    QCOMPARE(label->font().pointSize(), 12);
    // What is drawn is Times New Roman itself or its metric twin, not a
    // wider stand-in that the layout was not made for.
    const QString drawnFamily = QFontInfo(label->font()).family();
    QVERIFY2(drawnFamily == u"Times New Roman" || drawnFamily == u"Liberation Serif",
             qPrintable(drawnFamily));
    QCOMPARE(label->font().stretch(), int(QFont::AnyStretch));
    QCOMPARE(label->font().weight(), QFont::Normal);
    QCOMPARE(label->focusPolicy(), Qt::NoFocus);
    // The caption fits on one line within the label.
    QVERIFY(QFontMetrics(label->font()).horizontalAdvance(caption) <= label->width());

    // Shown, it is an opaque rectangle in its own colour.
    label->show();
    const QImage image = label->grab().toImage();
    QCOMPARE(image.pixelColor(1, image.height() - 2), QColor(255, 192, 128));
    QCOMPARE(image.pixelColor(image.width() - 2, 1), QColor(255, 192, 128));
}

void TestWindow::textBox() {
    auto *text = m_window->findChild<QPlainTextEdit *>(QStringLiteral("Text1(0)"));
    QVERIFY(text);
    QCOMPARE(text->toPlainText(), QString(Album::builtIn().introduction)
                                      .replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    // Every line ends in a line break, so the caret can stand on an empty last line.
    QCOMPARE(text->document()->blockCount(),
             Album::builtIn().introduction.count(QStringLiteral("\r\n")) + 1);
    QCOMPARE(text->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    QCOMPARE(text->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    QCOMPARE(text->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QVERIFY(text->verticalScrollBar()->isVisible());
    QVERIFY(!text->horizontalScrollBar()->isVisible());
    QVERIFY(!text->isReadOnly());
    QCOMPARE(text->font().family(), QStringLiteral("Times New Roman"));
    QCOMPARE(text->font().pointSize(), 12);
    // The emoji face named after it never becomes the face of the text.
    QCOMPARE(
        QFontInfo(text->font()).family(),
        QFontInfo(m_window->findChild<QLabel *>(QStringLiteral("Label1(0)"))->font()).family());
    // Opens focused, showing the text from its first line.
    QApplication::setActiveWindow(m_window.get());
    QTRY_COMPARE(QApplication::focusWidget(), text);
    QCOMPARE(text->verticalScrollBar()->value(), 0);
    QCOMPARE(text->textCursor().position(), 0);
}

void TestWindow::windowFrame() {
    QCOMPARE(m_window->objectName(), QStringLiteral("IT_Danni_Zorvel"));
    QCOMPARE(m_window->windowTitle(),
             Album::builtIn().webAddress + QStringLiteral("    ИТ - данни за зорвел"));
    QCOMPARE(m_window->centralWidget()->size(), QSize(543, 441));
    QCOMPARE(m_window->minimumSize(), m_window->maximumSize());
    QCOMPARE(m_window->size(), QSize(543, 441 + m_window->menuBar()->height()));
    // The window icon carries every size the package installs, each drawn
    // for its size rather than scaled; 32 px is the 256-colour picture.
    const QIcon icon = m_window->windowIcon();
    QList<QSize> sizes = icon.availableSizes();
    std::sort(sizes.begin(), sizes.end(), [](QSize a, QSize b) { return a.width() < b.width(); });
    const QList<QSize> installed{{16, 16}, {32, 32}, {48, 48}, {64, 64}, {128, 128}, {256, 256}};
    QCOMPARE(sizes, installed);
    for (const QSize &size : installed) {
        const QImage drawn = icon.pixmap(size).toImage();
        const QImage file(
            QStringLiteral(ZORVEL_ICON_DIR "/%1x%1/apps/org.example.Zorvel.png").arg(size.width()));
        QVERIFY2(!file.isNull(), qPrintable(QString::number(size.width())));
        QCOMPARE(drawn.convertToFormat(QImage::Format_ARGB32),
                 file.convertToFormat(QImage::Format_ARGB32));
        QCOMPARE(file.format() == QImage::Format_Indexed8, size.width() == 32);
    }

    // Nothing reacts to resizing: the window keeps its size and every control its place.
    m_window->resize(800, 700);
    QTest::qWait(10);
    QCOMPARE(m_window->size(), QSize(543, 441 + m_window->menuBar()->height()));
    QCOMPARE(m_window->findChild<QWidget *>(QStringLiteral("Text1(0)"))->geometry(),
             QRect(8, 264, 529, 169));
}

void TestWindow::plainBackground() {
    const QImage image = m_window->centralWidget()->grab().toImage();
    QCOMPARE(image.size(), QSize(543, 441));
    // Sample the background outside the two visible controls.
    const QPoint points[] = {{0, 0}, {100, 100}, {542, 30}, {4, 440}, {540, 250}, {300, 200}};
    for (const QPoint &p : points)
        QCOMPARE(image.pixelColor(p), QColor(128, 128, 255));
}

void TestWindow::clickingChangesNothing() {
    auto *text = m_window->findChild<QPlainTextEdit *>(QStringLiteral("Text1(0)"));
    const QString before = text->toPlainText();
    const QImage imageBefore = m_window->centralWidget()->grab().toImage();
    QTest::mouseClick(m_window->findChild<QWidget *>(QStringLiteral("Label1(0)")), Qt::LeftButton);
    QTest::mouseClick(m_window->centralWidget(), Qt::LeftButton, {}, QPoint(100, 150));
    QCOMPARE(text->toPlainText(), before);
    QCOMPARE(m_window->centralWidget()->grab().toImage(), imageBefore);
}

// A hero cut out on a transparent background, prepared as the build prepares it, shows on the
// colour its panel has: the margin round the figure is the panel's colour, nothing is white.
void TestWindow::cutOutHeroShowsOnItsPanel() {
    namespace pictures = zorvel::pictures;
    const QColor figure(220, 0, 0);
    QImage cutOut(100, 120, QImage::Format_ARGB32);
    cutOut.fill(Qt::transparent);
    QPainter(&cutOut).fillRect(QRect(30, 30, 40, 60), figure);
    QByteArray png;
    QBuffer buffer(&png);
    QVERIFY(buffer.open(QIODevice::WriteOnly));
    QVERIFY(cutOut.save(&buffer, "png"));
    const pictures::Picture picture = pictures::decodePicture(png);
    QVERIFY2(picture.ok(), qPrintable(picture.problem));

    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    QFile hero(folder.filePath(QStringLiteral("hero.jpg")));
    QVERIFY(hero.open(QIODevice::WriteOnly));
    hero.write(pictures::prepared(picture, pictures::Role::Hero, pictures::kPanelBackground));
    hero.close();
    const QJsonObject participant{
        {QStringLiteral("caption"), QStringLiteral("Проба")},
        {QStringLiteral("answers"), QJsonArray{QStringLiteral("Отговор")}},
        {QStringLiteral("colour"), QJsonArray{10, 20, 30}},
        {QStringLiteral("photo"), QStringLiteral("hero.jpg")},
        {QStringLiteral("hero"), QStringLiteral("hero.jpg")}};
    const QJsonObject json{
        {QStringLiteral("questions"), QJsonArray{QStringLiteral("Въпрос?")}},
        {QStringLiteral("participants"), QJsonArray{participant}},
        {QStringLiteral("years"),
         QJsonArray{QJsonObject{{QStringLiteral("caption"), QStringLiteral("1. година")},
                                {QStringLiteral("photos"), QJsonArray{}}}}}};
    Album album;
    QString error;
    QVERIFY2(Album::fromJson(QJsonDocument(json).toJson(), folder.path() + u'/', &album, &error),
             qPrintable(error));

    const auto window = zorvel::testing::shownWindow(album);
    QVERIFY(window);
    QVERIFY(zorvel::testing::choose(*window, zorvel::testing::participantItem(0)));
    auto *panel = window->findChild<QLabel *>(QStringLiteral("Picture2(1)"));
    QVERIFY(panel);
    QVERIFY(panel->autoFillBackground());
    QCOMPARE(panel->palette().color(QPalette::Window), QColor(pictures::kPanelBackground));
    QCOMPARE(panel->size(), QSize(100, 120));

    const QImage shown = window->centralWidget()->grab().toImage();
    const QRect inside = panel->geometry();
    const auto near = [](QColor a, QColor b) {
        constexpr int kJpegTolerance = 12;
        return qAbs(a.red() - b.red()) <= kJpegTolerance &&
               qAbs(a.green() - b.green()) <= kJpegTolerance &&
               qAbs(a.blue() - b.blue()) <= kJpegTolerance;
    };
    const QPoint margin[] = {{2, 2}, {97, 2}, {2, 117}, {97, 117}, {15, 60}, {50, 105}};
    for (const QPoint &at : margin) {
        const QColor colour = shown.pixelColor(inside.topLeft() + at);
        QVERIFY2(
            near(colour, QColor(pictures::kPanelBackground)),
            qPrintable(QStringLiteral("(%1, %2): %3").arg(at.x()).arg(at.y()).arg(colour.name())));
    }
    QVERIFY(near(shown.pixelColor(inside.topLeft() + QPoint(50, 60)), figure));
}

QTEST_MAIN(TestWindow)
#include "tst_window.moc"
