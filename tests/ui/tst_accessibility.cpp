// Walks the window as a screen reader would and checks that every visible
// control says, in Bulgarian, what it is and what it shows; and listens to
// the events a screen reader hears while the user works the menus.

#include "AlbumWindow.h"
#include "content/Album.h"
#include "ui/IT_Danni_Zorvel.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTest>

#include <algorithm>

using zorvel::Album;
using zorvel::IT_Danni_Zorvel;

namespace {

struct Seen {
    QString objectName;
    QAccessible::Role role;
    QString name;
    QString description;
};

void walk(QAccessibleInterface *node, QList<Seen> &out) {
    if (!node || node->state().invisible)
        return;
    if (QObject *object = node->object())
        out.append({object->objectName(), node->role(), node->text(QAccessible::Name),
                    node->text(QAccessible::Description)});
    for (int i = 0; i < node->childCount(); ++i)
        walk(node->child(i), out);
}

QList<Seen> visibleNodes(QWidget *window) {
    QList<Seen> nodes;
    walk(QAccessible::queryAccessibleInterface(window), nodes);
    return nodes;
}

const Seen *find(const QList<Seen> &nodes, const QString &objectName) {
    for (const Seen &node : nodes)
        if (node.objectName == objectName)
            return &node;
    return nullptr;
}

// Every accessibility event the window sends, as a screen reader gets it.
struct Heard {
    QAccessible::Event type;
    QPointer<QObject> object;
    QString objectName;
};
QList<Heard> g_heard;

void hear(QAccessibleEvent *event) {
    QObject *object = event->object();
    g_heard.append({event->type(), object, object ? object->objectName() : QString()});
}

// Menu items of the album being built, picked by what a test needs of them.
using zorvel::testing::archiveItem;
using zorvel::testing::participantItem;

int lastParticipant() {
    return int(Album::builtIn().participants.size()) - 1;
}
// The archive menu holds five years at most.
int lastYear() {
    return int(std::min<qsizetype>(Album::builtIn().years.size(), 5)) - 1;
}
int lastPhoto(int year) {
    return int(Album::builtIn().years.at(year).photos.size()) - 1;
}
// In picturesAreDescribed: the participant the album describes, and another.
int describedParticipant() {
    return std::min(3, lastParticipant());
}
int otherParticipant() {
    const int described = describedParticipant();
    return described < lastParticipant() ? described + 1 : described - 1;
}

bool isCyrillic(const QString &text) {
    for (QChar c : text)
        if (c.script() == QChar::Script_Cyrillic)
            return true;
    return false;
}

} // namespace

class TestAccessibility : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void everyVisibleControlIsNamed_data();
    void everyVisibleControlIsNamed();
    void namesFollowTheView();
    void menusAreNamed_data();
    void menusAreNamed();
    void focusBehindAnOpenMenuIsNotAnnounced_data();
    void focusBehindAnOpenMenuIsNotAnnounced();
    void textBoxHasTheKeyboardAfterMenus_data();
    void textBoxHasTheKeyboardAfterMenus();
    void picturePanelsAreImages_data();
    void picturePanelsAreImages();
    void picturesAreDescribed_data();
    void picturesAreDescribed();
    void swatchSaysItsColour_data();
    void swatchSaysItsColour();

private:
    void trigger(const QString &name) { m_window->findChild<QAction *>(name)->trigger(); }
    QPlainTextEdit *text() const {
        return m_window->findChild<QPlainTextEdit *>(QStringLiteral("Text1(0)"));
    }
    IT_Danni_Zorvel *m_window = nullptr;
};

void TestAccessibility::initTestCase() {
    // In place of a screen reader's bridge. The window puts its own handler
    // in front of this one when it is first made, as it does in front of the
    // bridge, so what is heard here is what a screen reader would hear.
    QAccessible::installUpdateHandler(hear);
}

void TestAccessibility::init() {
    m_window = new IT_Danni_Zorvel(Album::builtIn());
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
    QApplication::setActiveWindow(m_window);
    QVERIFY(QTest::qWaitForWindowActive(m_window));
    g_heard.clear();
}

void TestAccessibility::cleanup() {
    delete m_window;
    m_window = nullptr;
}

void TestAccessibility::everyVisibleControlIsNamed_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<QStringList>("expectedControls");
    QTest::newRow("at start") << QString() << QStringList{"Label1(0)", "Text1(0)"};
    QTest::newRow("participant") << "Uchastnik(0)"
                                 << QStringList{"Label1(0)", "Label1(1)",   "Label1(2)",
                                                "Label1(3)", "Picture2(0)", "Picture2(1)",
                                                "Text1(0)"};
    QTest::newRow("archive photo")
        << "godin_a(0)" << QStringList{"Label1(0)", "Picture2(2)", "Text1(0)"};
}

void TestAccessibility::everyVisibleControlIsNamed() {
    QFETCH(QString, command);
    QFETCH(QStringList, expectedControls);
    if (!command.isEmpty())
        trigger(command);

    const QList<Seen> nodes = visibleNodes(m_window);
    for (const QString &name : expectedControls)
        QVERIFY2(find(nodes, name), qPrintable(name + " is not reachable"));
    for (const Seen &node : nodes) {
        if (node.objectName.isEmpty() || node.objectName.startsWith(u"qt_"))
            continue; // Qt's own parts: scroll bars, viewport
        QVERIFY2(!node.name.isEmpty(), qPrintable(node.objectName + " has no accessible name"));
        QVERIFY2(isCyrillic(node.name), qPrintable(node.objectName + ": " + node.name));
        if (!node.description.isEmpty())
            QVERIFY2(isCyrillic(node.description), qPrintable(node.objectName));
    }
    const Seen *text = find(nodes, QStringLiteral("Text1(0)"));
    QCOMPARE(text->role, QAccessible::EditableText);
    QVERIFY(!text->description.isEmpty());
}

void TestAccessibility::namesFollowTheView() {
    const Album &album = Album::builtIn();
    const auto person = album.participants.size() - 1;
    const zorvel::Participant &participant = album.participants.at(person);
    trigger(QStringLiteral("Uchastnik(%1)").arg(person));
    QList<Seen> nodes = visibleNodes(m_window);
    QVERIFY(find(nodes, QStringLiteral("Picture2(0)"))->name.contains(participant.caption));
    QVERIFY(find(nodes, QStringLiteral("Picture2(1)"))->name.startsWith(u"Любим герой"));
    // The swatch names its colour, not just its caption.
    QVERIFY(find(nodes, QStringLiteral("Label1(3)"))
                ->name.contains(QStringLiteral("(червено %1, зелено %2, синьо %3)")
                                    .arg(participant.colour.red)
                                    .arg(participant.colour.green)
                                    .arg(participant.colour.blue)));
    QVERIFY(find(nodes, QStringLiteral("Text1(0)"))->description.contains(participant.caption));

    const zorvel::SchoolYear &year = album.years.at(0);
    trigger(QStringLiteral("godin_a(%1)").arg(year.photos.size() - 1));
    nodes = visibleNodes(m_window);
    QCOMPARE(find(nodes, QStringLiteral("Picture2(2)"))->name,
             QStringLiteral("Архивна снимка %1, %2").arg(year.photos.last().caption, year.caption));
    QVERIFY(!find(nodes, QStringLiteral("Picture2(0)")));
}

void TestAccessibility::menusAreNamed_data() {
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QString>("expected");
    QTest::newRow("Дневник") << "Spisyk(0)" << QStringLiteral("Дневник");
    QTest::newRow("Архив") << "Spisyk(1)" << QStringLiteral("Архив");
    const Album &album = Album::builtIn();
    for (qsizetype y = 0; y < album.years.size(); ++y)
        QTest::addRow("year %lld", qlonglong(y + 1))
            << QStringLiteral("godi(%1)").arg(y) << album.years.at(y).caption;
}

void TestAccessibility::menusAreNamed() {
    QFETCH(QString, menu);
    QFETCH(QString, expected);
    auto *popup = m_window->findChild<QMenu *>(menu);
    QVERIFY(popup);
    QAccessibleInterface *node = QAccessible::queryAccessibleInterface(popup);
    QCOMPARE(node->role(), QAccessible::PopupMenu);
    QCOMPARE(node->text(QAccessible::Name), expected);
}

// Qt announces a focus change only while a screen reader is attached, which
// an offscreen test cannot have: the window's filter in front of the bridge
// is given the events that Qt sends when the arrow keys move from one open
// menu to the next (tests/e2e/atspi_walk.py hears them from Qt itself).
void TestAccessibility::focusBehindAnOpenMenuIsNotAnnounced_data() {
    QTest::addColumn<QString>("openMenu"); // empty: none
    QTest::addColumn<QString>("target");
    QTest::addColumn<int>("event");
    QTest::addColumn<bool>("announced");
    QTest::newRow("text box focused while Архив is open")
        << "Spisyk(1)"
        << "Text1(0)" << int(QAccessible::Focus) << false;
    QTest::newRow("the menu bar focused while Архив is open")
        << "Spisyk(1)"
        << "menubar" << int(QAccessible::Focus) << true;
    QTest::newRow("an item of the open menu focused")
        << "Spisyk(1)"
        << "Spisyk(1)" << int(QAccessible::Focus) << true;
    QTest::newRow("text box focused with no menu open")
        << QString() << "Text1(0)" << int(QAccessible::Focus) << true;
    QTest::newRow("text box renamed while a menu is open")
        << "Spisyk(0)"
        << "Text1(0)" << int(QAccessible::NameChanged) << true;
}

void TestAccessibility::focusBehindAnOpenMenuIsNotAnnounced() {
    QFETCH(QString, openMenu);
    QFETCH(QString, target);
    QFETCH(int, event);
    QFETCH(bool, announced);
    if (!openMenu.isEmpty()) {
        auto *menu = m_window->findChild<QMenu *>(openMenu);
        menu->popup(m_window->mapToGlobal(QPoint(20, 20)));
        QTRY_COMPARE(QApplication::activePopupWidget(), menu);
    }
    QObject *object =
        target == u"menubar" ? m_window->menuBar() : m_window->findChild<QObject *>(target);
    QVERIFY(object);

    // The handler in front: the window's filter, which passes on to hear().
    const QAccessible::UpdateHandler front = QAccessible::installUpdateHandler(nullptr);
    QAccessible::installUpdateHandler(front);
    QVERIFY(front != hear);
    QAccessibleEvent sent(object, QAccessible::Event(event));
    front(&sent);
    QCOMPARE(g_heard.size(), announced ? 1 : 0);
    if (announced)
        QCOMPARE(g_heard.first().object, object);

    if (QWidget *popup = QApplication::activePopupWidget())
        popup->close();
}

// The text box takes the keyboard back however the menus were left.
void TestAccessibility::textBoxHasTheKeyboardAfterMenus_data() {
    QTest::addColumn<QList<int>>("keys");
    QTest::newRow("Дневник, then Архив with Right") << QList<int>{Qt::Key_F10, Qt::Key_Right};
    QTest::newRow("Архив, then back to Дневник with Left")
        << QList<int>{Qt::Key_F10, Qt::Key_Right, Qt::Key_Left};
    QTest::newRow("from a year's menu on to Дневник")
        << QList<int>{Qt::Key_F10, Qt::Key_Right, Qt::Key_Right, Qt::Key_Right};
}

void TestAccessibility::textBoxHasTheKeyboardAfterMenus() {
    QFETCH(QList<int>, keys);
    // Keys go to whatever has the keyboard: the open menu, else the window.
    for (int key : keys) {
        QWidget *target = QApplication::activePopupWidget();
        QTest::keyClick(target ? target : m_window, Qt::Key(key));
    }
    QVERIFY(qobject_cast<QMenu *>(QApplication::activePopupWidget()));
    while (QWidget *popup = QApplication::activePopupWidget())
        QTest::keyClick(popup, Qt::Key_Escape);
    QTest::keyClick(m_window->menuBar(), Qt::Key_Escape);
    QTRY_COMPARE(QApplication::focusWidget(), text());
}

void TestAccessibility::picturePanelsAreImages_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("panel");
    QTest::newRow("sample photo") << "Uchastnik(0)"
                                  << "Picture2(0)";
    QTest::newRow("favourite hero") << participantItem(lastParticipant()) << "Picture2(1)";
    QTest::newRow("archive photo")
        << archiveItem(lastYear(), lastPhoto(lastYear())) << "Picture2(2)";
}

void TestAccessibility::picturePanelsAreImages() {
    QFETCH(QString, command);
    QFETCH(QString, panel);
    auto *label = m_window->findChild<QLabel *>(panel);
    QAccessibleInterface *node = QAccessible::queryAccessibleInterface(label);
    // An image while it has no picture yet, and the same image after: a
    // role that changed would go unannounced.
    QCOMPARE(node->role(), QAccessible::Graphic);
    QVERIFY(node->imageInterface());
    QCOMPARE(node->imageInterface()->imageSize(), QSize(0, 0));

    trigger(command);
    QCOMPARE(QAccessible::queryAccessibleInterface(label), node);
    QCOMPARE(node->role(), QAccessible::Graphic);
    QAccessibleImageInterface *image = node->imageInterface();
    QVERIFY(image);
    QVERIFY(!label->pixmap().isNull());
    QCOMPARE(image->imageSize(), label->pixmap().deviceIndependentSize().toSize());
    QCOMPARE(image->imagePosition(), label->mapToGlobal(QPoint(0, 0)));
    QCOMPARE(image->imageDescription(), node->text(QAccessible::Description));
}

// The album's own words for what a picture shows; the built-in album has
// none, and a picture without them has an empty description.
void TestAccessibility::picturesAreDescribed_data() {
    QTest::addColumn<bool>("described");
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("panel");
    QTest::addColumn<QString>("expected");
    const QString described = participantItem(describedParticipant());
    const QString describedPhoto = archiveItem(lastYear(), lastPhoto(lastYear()));
    QTest::newRow("sample photo") << true << described << "Picture2(0)"
                                  << QStringLiteral("Момче с очила пред черна дъска.");
    QTest::newRow("favourite hero")
        << true << described << "Picture2(1)" << QStringLiteral("Анимационен заек с морков.");
    QTest::newRow("archive photo") << true << describedPhoto << "Picture2(2)"
                                   << QStringLiteral("Класът на екскурзия в планината.");
    QTest::newRow("a participant the album says nothing of")
        << true << participantItem(otherParticipant()) << "Picture2(0)" << QString();
    // The album as built says what it says of these pictures, which for the
    // placeholder album is nothing.
    const Album &album = Album::builtIn();
    QTest::newRow("built-in album, sample photo")
        << false << described << "Picture2(0)"
        << album.participants.at(describedParticipant()).photoDescription;
    QTest::newRow("built-in album, archive photo")
        << false << describedPhoto << "Picture2(2)"
        << album.years.at(lastYear()).photos.at(lastPhoto(lastYear())).description;
}

void TestAccessibility::picturesAreDescribed() {
    QFETCH(bool, described);
    QFETCH(QString, command);
    QFETCH(QString, panel);
    QFETCH(QString, expected);
    Album album = Album::freshBuiltIn();
    if (described) {
        const int person = describedParticipant();
        album.participants[person].photoDescription =
            QStringLiteral("Момче с очила пред черна дъска.");
        album.participants[person].heroDescription = QStringLiteral("Анимационен заек с морков.");
        album.years[lastYear()].photos[lastPhoto(lastYear())].description =
            QStringLiteral("Класът на екскурзия в планината.");
    }
    delete m_window;
    m_window = new IT_Danni_Zorvel(album);
    // What the previous participant left is replaced, not kept.
    trigger(participantItem(describedParticipant()));
    trigger(command);

    QAccessibleInterface *node =
        QAccessible::queryAccessibleInterface(m_window->findChild<QLabel *>(panel));
    QCOMPARE(node->text(QAccessible::Description), expected);
    QCOMPARE(node->imageInterface()->imageDescription(), expected);
    delete m_window;
    m_window = nullptr;
}

void TestAccessibility::swatchSaysItsColour_data() {
    QTest::addColumn<QColor>("colour");
    // The word the class wrote for the colour, if any.
    QTest::addColumn<QString>("written");
    QTest::addColumn<QString>("expected");
    QTest::newRow("dark red")
        << QColor(153, 0, 0) << QString()
        << QStringLiteral("Предпочитан цвят: тъмночервено (червено 153, зелено 0, синьо 0)");
    QTest::newRow("blue") << QColor(51, 51, 204) << QString()
                          << QStringLiteral(
                                 "Предпочитан цвят: синьо (червено 51, зелено 51, синьо 204)");
    QTest::newRow("yellow-green")
        << QColor(204, 255, 51) << QString()
        << QStringLiteral("Предпочитан цвят: жълтозелено (червено 204, зелено 255, синьо 51)");
    QTest::newRow("gold, by the word the class wrote, not the nearest name")
        << QColor(255, 215, 0) << QStringLiteral("Златиста")
        << QStringLiteral("Предпочитан цвят: Златиста (червено 255, зелено 215, синьо 0)");
}

void TestAccessibility::swatchSaysItsColour() {
    QFETCH(QColor, colour);
    QFETCH(QString, written);
    QFETCH(QString, expected);
    // The colours are set here, so the names do not depend on the album built.
    Album album = Album::freshBuiltIn();
    album.participants[0].colour = {colour.red(), colour.green(), colour.blue()};
    album.participants[0].colourName = written;
    delete m_window;
    m_window = new IT_Danni_Zorvel(album);
    trigger(participantItem(0));
    auto *swatch = m_window->findChild<QLabel *>(QStringLiteral("Label1(3)"));
    QCOMPARE(QAccessible::queryAccessibleInterface(swatch)->text(QAccessible::Name), expected);
    delete m_window;
    m_window = nullptr;
}

QTEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
