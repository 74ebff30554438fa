// Whatever a user types or pastes into the text box, however large or odd,
// the next menu command replaces it whole, and it cannot be brought back with
// undo. Large pastes take a while to lay out; nothing here asserts a time, a
// hang shows up as the test's own time limit.
//
// Qt adds a paste to the document one paragraph (line) at a time, so the
// number of lines, more than the number of characters, sets how long a paste
// takes: the kinds below keep their lines a few dozen characters long or more
// (seven characters to the line made 1.4 million paragraphs of ten million
// characters, half a minute to paste). Both commands replace the box the same
// way, so each large paste is followed by one of them, in turn; every kind is
// also typed and followed by both.

#include "AlbumWindow.h"
#include "content/Album.h"
#include "ui/IT_Danni_Zorvel.h"
#include "views/Views.h"

#include <QAction>
#include <QClipboard>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>

#include <algorithm>

using namespace zorvel;

namespace {

// Ten million UTF-16 code units: 20 MB in memory, 10 to 40 MB as UTF-8.
constexpr qsizetype kLargeText = 10'000'000;
constexpr int kCombiningMarks = 60;
// Combining Diacritical Marks, U+0300 to U+036F.
constexpr char16_t kFirstCombiningMark = 0x0300;
constexpr int kCombiningMarkCount = 0x70;
// How often a line repeats what stays inside it (see the top of the file).
constexpr int kControlRunsPerLine = 8;
constexpr int kMalformedRunsPerLine = 8;
constexpr int kEmojiRunsPerLine = 4;

QString repeatedTo(const QString &pattern, qsizetype size) {
    return pattern.repeated(size / pattern.size() + 1).left(size);
}

// One character stacked with many combining marks, which the shaper has to
// place one on another.
QString combiningStack() {
    QString stack = QStringLiteral("a");
    for (int i = 0; i < kCombiningMarks; ++i)
        stack += QChar(kFirstCombiningMark + i % kCombiningMarkCount);
    return stack + u' ';
}

// Every C0 control and DEL; then the line and paragraph separators, each
// kind of line break once (LF and CR among the controls, CR LF, a lone CR).
// The controls that stay inside a line come first a few times over, so a
// line is a few hundred characters long.
QString controlCharacters() {
    QString inLine;
    for (char16_t c = 0; c < 0x20; ++c) {
        if (c != u'\n' && c != u'\r')
            inLine += QChar(c);
    }
    inLine += QChar(0x7F);
    QString text = inLine.repeated(kControlRunsPerLine);
    for (char16_t c = 0; c < 0x20; ++c)
        text += QChar(c);
    text += QChar(0x7F);
    text += QChar(0x2028); // line separator
    text += QChar(0x2029); // paragraph separator
    text += QStringLiteral("\r\n\r");
    return text;
}

// UTF-16 that is not well formed, and code points that are not characters,
// a few times over on each line.
QString malformedUtf16() {
    QString text;
    text += QChar(0xD800); // high surrogate with no low one
    text += u'x';
    text += QChar(0xDC00); // low surrogate on its own
    text += QChar(0xFFFF);
    text += QChar(0xFEFF);
    text += QChar(0xFFFD);
    return text.repeated(kMalformedRunsPerLine) + u'\n';
}

struct Kind {
    const char *name;
    QString pattern;
    // Text the box keeps character for character (no line or paragraph
    // separators, which Qt turns into line breaks), so what it shows and
    // what a copy gives must be the paste itself.
    bool verbatim = false;
};

QList<Kind> kinds() {
    return {
        {"latin lines", QStringLiteral("The quick brown fox jumps over the lazy dog.\n")},
        {"cyrillic lines", QStringLiteral("Съешь же ещё этих мягких французских булок.\n")},
        {"cjk without a line break", QStringLiteral("天地玄黃宇宙洪荒日月盈昃辰宿列張")},
        {"emoji surrogate pairs",
         QStringLiteral("\U0001F600\U0001F44D\U0001F3FD\U0001F469\u200D\U0001F4BB ")
                 .repeated(kEmojiRunsPerLine) +
             u'\n'},
        {"right to left mixed", QStringLiteral("שלום עולם مرحبا بالعالم abc 123 \u200F\n")},
        {"nul and control characters", controlCharacters()},
        {"malformed utf-16", malformedUtf16()},
        {"combining marks", combiningStack()},
        // One paragraph with no break opportunity at all: a blob, a URL.
        {"letters without a break", QStringLiteral("abcdefghijklmnopqrstuvwxyz"), true},
        {"base64 without a break", QStringLiteral("QUJDREVGR0hJSktMTU5PUFFSU1RVVldYWVo0MTIz"),
         true},
        {"url without a space", QStringLiteral("https://example.org/a/b?c=d&e=f%20x-y_z."), true},
    };
}

} // namespace

// ctest gives each test function in a registration of its own
// (tests/robustness/CMakeLists.txt): a new function needs one too.
class TestInput : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void pastedTextIsReplaced_data();
    void pastedTextIsReplaced();
    void typedTextIsReplaced_data();
    void typedTextIsReplaced();

private:
    enum class Commands { Participant, Archive, Both };
    void addCommandRows(const QString &prefix, const QString &content, bool verbatim,
                        Commands commands);
    void triggerAndCheck(const QString &command, const QString &expected);
    QPlainTextEdit *text() const {
        return m_window->findChild<QPlainTextEdit *>(QStringLiteral("Text1(0)"));
    }

    std::unique_ptr<IT_Danni_Zorvel> m_window;
};

void TestInput::init() {
    m_window = zorvel::testing::shownWindow();
    QVERIFY(m_window);
    QApplication::setActiveWindow(m_window.get());
    text()->setFocus();
}

void TestInput::cleanup() {
    m_window.reset();
    QApplication::clipboard()->clear();
}

void TestInput::addCommandRows(const QString &prefix, const QString &content, bool verbatim,
                               Commands commands) {
    // The commands that follow the input: one participant, one archive photo,
    // from the middle of the album where it has one.
    const Album &album = Album::builtIn();
    const int participant = int(std::min<qsizetype>(12, album.participants.size() - 1));
    const int year = int(std::min<qsizetype>(2, std::min<qsizetype>(album.years.size(), 5) - 1));
    const int photo = int(std::min<qsizetype>(1, album.years.at(year).photos.size() - 1));
    if (commands != Commands::Archive) {
        QTest::addRow("%s, then a participant", qPrintable(prefix))
            << content << verbatim << zorvel::testing::participantItem(participant)
            << participantText(album, participant)
                   .replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    }
    if (commands != Commands::Participant) {
        QTest::addRow("%s, then an archive photo", qPrintable(prefix))
            << content << verbatim << zorvel::testing::archiveItem(year, photo)
            << archiveTitle(album.years.at(year).caption);
    }
}

// What the command shows, checked whole, and that undo cannot bring back
// what was there before it.
void TestInput::triggerAndCheck(const QString &command, const QString &expected) {
    QAction *action = m_window->findChild<QAction *>(command);
    QVERIFY(action);
    action->trigger();
    QCoreApplication::processEvents();
    QCOMPARE(text()->toPlainText(), expected);

    QVERIFY(!text()->document()->isUndoAvailable());
    QTest::keyClick(text(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(text()->toPlainText(), expected);
}

void TestInput::pastedTextIsReplaced_data() {
    QTest::addColumn<QString>("content");
    QTest::addColumn<bool>("verbatim");
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("expected"); // the text box afterwards
    // The commands in turn, so each follows pastes of lines and of text
    // without a break.
    const QList<Kind> all = kinds();
    for (qsizetype i = 0; i < all.size(); ++i)
        addCommandRows(QStringLiteral("10M %1").arg(QLatin1String(all.at(i).name)),
                       repeatedTo(all.at(i).pattern, kLargeText), all.at(i).verbatim,
                       i % 2 == 0 ? Commands::Participant : Commands::Archive);
}

void TestInput::pastedTextIsReplaced() {
    QFETCH(QString, content);
    QFETCH(bool, verbatim);
    QFETCH(QString, command);
    QFETCH(QString, expected);

    QApplication::clipboard()->setText(content);
    QCOMPARE(QApplication::clipboard()->text().size(), content.size());
    QTest::keyClick(text(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(text(), Qt::Key_V, Qt::ControlModifier);
    // Paint it once, as a user would see it, before the command.
    QCoreApplication::processEvents();
    // The box holds the whole paste; a pasted CR LF becomes one line break.
    QCOMPARE(text()->document()->characterCount() - 1,
             content.size() - content.count(QStringLiteral("\r\n")));
    if (verbatim) {
        // Shown from its end, where the caret is, and still the same text;
        // selecting all and copying gives back exactly what was pasted.
        QVERIFY(text()->verticalScrollBar()->value() > 0);
        QVERIFY(text()->toPlainText() == content);
        QApplication::clipboard()->clear();
        QTest::keyClick(text(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(text(), Qt::Key_C, Qt::ControlModifier);
        QVERIFY(QApplication::clipboard()->text() == content);
    }

    triggerAndCheck(command, expected);
}

void TestInput::typedTextIsReplaced_data() {
    QTest::addColumn<QString>("content");
    QTest::addColumn<bool>("verbatim");
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("expected"); // the text box afterwards
    for (const Kind &kind : kinds())
        addCommandRows(QStringLiteral("typed %1").arg(QLatin1String(kind.name)), kind.pattern,
                       kind.verbatim, Commands::Both);
}

void TestInput::typedTextIsReplaced() {
    QFETCH(QString, content);
    QFETCH(QString, command);
    QFETCH(QString, expected);

    // One key event per character, a surrogate pair as one: keyClicks sends
    // Latin-1 only on Qt 6.4. Keys a text box ignores (most control
    // characters) are part of what is typed all the same.
    const QString before = text()->toPlainText();
    for (qsizetype i = 0; i < content.size(); ++i) {
        const bool pair = content.at(i).isHighSurrogate() && i + 1 < content.size() &&
                          content.at(i + 1).isLowSurrogate();
        QTest::sendKeyEvent(QTest::Click, text(), Qt::Key_unknown, content.mid(i, pair ? 2 : 1),
                            Qt::NoModifier);
        i += pair ? 1 : 0;
    }
    QCoreApplication::processEvents();
    QVERIFY(text()->toPlainText() != before);

    triggerAndCheck(command, expected);
}

QTEST_MAIN(TestInput)
#include "tst_input.moc"
