// The text box's layout for long paragraphs must wrap exactly as Qt's own
// plain-text layout does. Qt's layout is the reference: both lay out the same
// text in text boxes of the window's size and font, and every line must start
// and end at the same character and sit at the same height. The texts are
// short enough for Qt's own (quadratic) way to finish quickly.

#include "ui/Geometry.h"
#include "ui/LongLineLayout.h"

#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>

using zorvel::LongLineLayout;

namespace {

struct Line {
    int start;
    int length;
    qreal y;
    bool operator==(const Line &) const = default;
};

QList<Line> linesOf(QPlainTextEdit &box) {
    QList<Line> lines;
    QTextDocument *document = box.document();
    for (QTextBlock block = document->firstBlock(); block.isValid(); block = block.next()) {
        const QRectF rect = document->documentLayout()->blockBoundingRect(block);
        const QTextLayout *layout = block.layout();
        for (int i = 0; i < layout->lineCount(); ++i) {
            const QTextLine line = layout->lineAt(i);
            lines.append(
                {block.position() + line.textStart(), line.textLength(), rect.top() + line.y()});
        }
    }
    return lines;
}

void setUpLikeTheWindow(QPlainTextEdit &box) {
    box.setGeometry(zorvel::geometry::toPixels(zorvel::geometry::kText1));
    QFont font(QString::fromLatin1(zorvel::geometry::kFontFamily),
               zorvel::geometry::kCaptionPointSize);
    font.setStyleHint(QFont::Serif);
    box.setFont(font);
    box.setLineWrapMode(QPlainTextEdit::WidgetWidth);
    box.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    box.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    box.show();
}

const QString kWords =
    QStringLiteral("Lorem ipsum dolor sit amet, consectetur adipiscing elit, sed do eiusmod tempor "
                   "incididunt ut labore et dolore magna aliqua. ");

QString combiningStack(int marks) {
    QString stack = QStringLiteral("a");
    for (int i = 0; i < marks; ++i)
        stack += QChar(0x0300 + i % 0x70);
    return stack;
}

} // namespace

class TestLongLines : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void wrapsAsQtDoes_data();
    void wrapsAsQtDoes();
    void editsInsideALongParagraphWrapAsQtDoes_data();
    void editsInsideALongParagraphWrapAsQtDoes();

private:
    void compareWithQt();
    QPlainTextEdit *m_qt = nullptr;
    QPlainTextEdit *m_ours = nullptr;
};

void TestLongLines::init() {
    m_qt = new QPlainTextEdit;
    m_ours = new QPlainTextEdit;
    LongLineLayout::install(m_ours);
    setUpLikeTheWindow(*m_qt);
    setUpLikeTheWindow(*m_ours);
    QVERIFY(QTest::qWaitForWindowExposed(m_ours));
}

void TestLongLines::cleanup() {
    delete m_qt;
    delete m_ours;
}

void TestLongLines::compareWithQt() {
    const QList<Line> expected = linesOf(*m_qt);
    const QList<Line> actual = linesOf(*m_ours);
    QCOMPARE(actual.size(), expected.size());
    for (qsizetype i = 0; i < expected.size(); ++i) {
        if (!(actual[i] == expected[i]))
            QFAIL(qPrintable(QStringLiteral("line %1: starts at %2, %3 long, y %4; Qt: %5, %6, %7")
                                 .arg(i)
                                 .arg(actual[i].start)
                                 .arg(actual[i].length)
                                 .arg(actual[i].y)
                                 .arg(expected[i].start)
                                 .arg(expected[i].length)
                                 .arg(expected[i].y)));
    }
    QCOMPARE(m_ours->document()->lineCount(), m_qt->document()->lineCount());
    QCOMPARE(m_ours->verticalScrollBar()->maximum(), m_qt->verticalScrollBar()->maximum());
}

void TestLongLines::wrapsAsQtDoes_data() {
    QTest::addColumn<QString>("text");
    QTest::newRow("short paragraphs") << (kWords + u'\n').repeated(30);
    QTest::newRow("one long paragraph of words") << kWords.repeated(60);
    QTest::newRow("no break opportunity") << QString(20000, u'x');
    QTest::newRow("narrow letters, no break") << QString(20000, u'i');
    QTest::newRow("words, then a run without breaks, then words")
        << kWords.repeated(20) + QString(6000, u'W') + u' ' + kWords.repeated(20);
    // Around the length beyond which a line is broken anywhere at once.
    for (int run : {200, 255, 256, 257, 300, 1000}) {
        QTest::addRow("runs of %d letters between words", run)
            << (kWords + QString(run, u'x') + u' ').repeated(20);
        QTest::addRow("runs of %d letters joined by hyphens", run)
            << (QString(run, u'm') + u'-').repeated(20);
    }
    QTest::newRow("url without spaces")
        << QStringLiteral("https://example.org/a/b?c=d&e=f%20x-y_z.").repeated(500);
    QTest::newRow("base64")
        << QStringLiteral("QUJDREVGR0hJSktMTU5PUFFSU1RVVldYWVo+/w==").repeated(400);
    QTest::newRow("cjk, a break between any two")
        << QStringLiteral("天地玄黃宇宙洪荒日月盈昃").repeated(500);
    QTest::newRow("right to left without spaces")
        << QStringLiteral("שלוםעולםمرحبابالعالمabc123").repeated(300);
    QTest::newRow("combining marks stacked past the run length")
        << (combiningStack(300) + u' ' + kWords).repeated(10);
    QTest::newRow("combining marks without spaces") << combiningStack(300).repeated(20);
    QTest::newRow("a run of spaces") << QString(5000, u' ') + u'x' + QString(5000, u' ');
    QTest::newRow("tabs, then words") << QString(3000, u'\t') + kWords.repeated(5);
    QTest::newRow("no-break spaces only") << QString(6000, QChar(0x00A0));
}

void TestLongLines::wrapsAsQtDoes() {
    QFETCH(QString, text);
    m_qt->setPlainText(text);
    m_ours->setPlainText(text);
    // toPlainText is Qt's own rendering of the text (no-break spaces become
    // spaces), the same for both.
    QCOMPARE(m_ours->toPlainText(), m_qt->toPlainText());
    compareWithQt();
}

void TestLongLines::editsInsideALongParagraphWrapAsQtDoes_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("inserted");
    QTest::newRow("a letter into a run") << QString(8000, u'x') << 4000 << QStringLiteral("y");
    QTest::newRow("a space into a run") << QString(8000, u'x') << 3000 << QStringLiteral(" ");
    QTest::newRow("a run into words") << kWords.repeated(40) << 1000 << QString(3000, u'z');
    QTest::newRow("a line break into a run") << QString(8000, u'x') << 5000 << QStringLiteral("\n");
}

void TestLongLines::editsInsideALongParagraphWrapAsQtDoes() {
    QFETCH(QString, text);
    QFETCH(int, position);
    QFETCH(QString, inserted);
    for (QPlainTextEdit *box : {m_qt, m_ours}) {
        box->setPlainText(text);
        linesOf(*box); // laid out before the edit, as on screen
        QTextCursor cursor(box->document());
        cursor.setPosition(position);
        cursor.insertText(inserted);
    }
    QCOMPARE(m_ours->toPlainText(), text.insert(position, inserted));
    QCOMPARE(m_qt->toPlainText(), text);
    compareWithQt();
}

QTEST_MAIN(TestLongLines)
#include "tst_long_lines.moc"
