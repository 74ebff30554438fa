// Walks the window as a screen reader would and checks that every visible
// control says, in Bulgarian, what it is and what it shows.

#include "content/Album.h"
#include "ui/IT_Danni_Zorvel.h"

#include <QAccessible>
#include <QAction>
#include <QTest>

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
    void init();
    void cleanup();
    void everyVisibleControlIsNamed_data();
    void everyVisibleControlIsNamed();
    void namesFollowTheView();

private:
    void trigger(const QString &name) { m_window->findChild<QAction *>(name)->trigger(); }
    IT_Danni_Zorvel *m_window = nullptr;
};

void TestAccessibility::init() {
    m_window = new IT_Danni_Zorvel(Album::builtIn());
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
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
                ->name.contains(QStringLiteral("червено %1, зелено %2, синьо %3")
                                    .arg(participant.colour.red())
                                    .arg(participant.colour.green())
                                    .arg(participant.colour.blue())));
    QVERIFY(find(nodes, QStringLiteral("Text1(0)"))->description.contains(participant.caption));

    const zorvel::SchoolYear &year = album.years.at(0);
    trigger(QStringLiteral("godin_a(%1)").arg(year.photos.size() - 1));
    nodes = visibleNodes(m_window);
    QCOMPARE(find(nodes, QStringLiteral("Picture2(2)"))->name,
             QStringLiteral("Архивна снимка %1, %2").arg(year.photos.last().caption, year.caption));
    QVERIFY(!find(nodes, QStringLiteral("Picture2(0)")));
}

QTEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
