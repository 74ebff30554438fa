// The text box starts with its own face alone and names the colour emoji face once its text
// holds a character that face cannot draw, however the text got there: drawn in colour then,
// and the face alone (which start-up relies on) as long as every character is the face's own.

#include "ui/EmojiFace.h"

#include <QApplication>
#include <QClipboard>
#include <QFontDatabase>
#include <QFontInfo>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextCursor>

#include <algorithm>
#include <memory>

using zorvel::EmojiFace;

namespace {

constexpr auto kEmojiFamily = "Noto Color Emoji";
// The text face as the window has it: Times New Roman, on Linux its metric twin.
constexpr auto kTextFamily = "Times New Roman";
constexpr auto kTwinFamily = "Liberation Serif";
const QString kWords = QStringLiteral("Смях и ");
const QString kEmoji = QStringLiteral("😂");
// As tst_emoji: a coloured pixel's channels differ by this much, and this share of the emoji's
// place must be coloured.
constexpr int kColouredSpread = 60;
constexpr double kColouredShare = 0.15;

QFont textFace() {
    QFont font(QString::fromLatin1(kTextFamily), 12);
    font.setStyleHint(QFont::Serif);
    font.setHintingPreference(QFont::PreferFullHinting);
    return font;
}

enum class Route { SetByTheWindow, Pasted, Typed, SetOnTheDocument };

void putIn(QPlainTextEdit &box, EmojiFace &face, Route route, const QString &text) {
    switch (route) {
    case Route::SetByTheWindow:
        face.setText(text);
        break;
    case Route::Pasted:
        QGuiApplication::clipboard()->setText(text);
        box.moveCursor(QTextCursor::End);
        box.paste();
        break;
    case Route::Typed:
        box.moveCursor(QTextCursor::End);
        QTest::sendKeyEvent(QTest::Click, &box, Qt::Key_unknown, text, Qt::NoModifier);
        break;
    case Route::SetOnTheDocument:
        box.document()->setPlainText(text);
        break;
    }
}

int spread(QRgb pixel) {
    return std::max({qRed(pixel), qGreen(pixel), qBlue(pixel)}) -
           std::min({qRed(pixel), qGreen(pixel), qBlue(pixel)});
}

} // namespace

Q_DECLARE_METATYPE(Route)

class TestEmojiFace : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void namedOnlyWhenTheFaceLacksACharacter_data();
    void namedOnlyWhenTheFaceLacksACharacter();
    void emojiDrawnInColour_data();
    void emojiDrawnInColour();

private:
    std::unique_ptr<QPlainTextEdit> m_box;
    EmojiFace *m_face = nullptr;
};

void TestEmojiFace::initTestCase() {
    if (QFontInfo(textFace()).family() != QLatin1String(kTwinFamily))
        QSKIP("the text face is not Liberation Serif here: scripts/setup.sh installs "
              "fonts-liberation2");
    if (!QFontDatabase::families().contains(QLatin1String(kEmojiFamily)))
        QSKIP("the emoji face is missing: scripts/setup.sh installs fonts-noto-color-emoji");
}

void TestEmojiFace::init() {
    m_box = std::make_unique<QPlainTextEdit>();
    m_box->setFont(textFace());
    m_box->resize(400, 120);
    m_face = new EmojiFace(m_box.get(), QString::fromLatin1(kEmojiFamily));
    m_box->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_box.get()));
}

void TestEmojiFace::cleanup() {
    m_box.reset();
}

void TestEmojiFace::namedOnlyWhenTheFaceLacksACharacter_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<Route>("route");
    QTest::addColumn<bool>("named");
    const struct {
        const char *tag;
        QString text;
        bool named;
    } texts[] = {
        {"Bulgarian and Latin words",
         QStringLiteral("Любимият ми герой е Batman, а цветът – синьо."), false},
        {"digits and typographic punctuation",
         QStringLiteral("„Цитат“ – № 5, ½ € © ABCxyz 0123 (…)"), false},
        {"line breaks of every kind", QStringLiteral("едно\r\nдве\nтри\rчетири\u2028пет\u2029шест"),
         false},
        {"an emoji beyond the first plane", QStringLiteral("котка 🐱"), true},
        {"a heart with its emoji selector (U+2764 U+FE0F)", QStringLiteral("сърце ❤️"),
         true},
        {"a character no Latin face has", QStringLiteral("дракон 龍"), true},
        {"an emoji at the end of a long text",
         QStringLiteral("дума ").repeated(5000) + QStringLiteral("🎨"), true},
    };
    const struct {
        const char *tag;
        Route route;
    } routes[] = {
        {"set by the window", Route::SetByTheWindow},
        {"pasted", Route::Pasted},
        {"set on the document", Route::SetOnTheDocument},
    };
    for (const auto &text : texts)
        for (const auto &route : routes)
            QTest::addRow("%s, %s", text.tag, route.tag) << text.text << route.route << text.named;
}

void TestEmojiFace::namedOnlyWhenTheFaceLacksACharacter() {
    QFETCH(QString, text);
    QFETCH(Route, route);
    QFETCH(bool, named);
    putIn(*m_box, *m_face, route, text);
    QCOMPARE(m_face->named(), named);
    const QStringList expected =
        named ? QStringList{QString::fromLatin1(kTextFamily), QString::fromLatin1(kTwinFamily),
                            QString::fromLatin1(kEmojiFamily)}
              : QStringList{QString::fromLatin1(kTextFamily)};
    QCOMPARE(m_box->font().families(), expected);
    // The face of all text stays the text face.
    QCOMPARE(QFontInfo(m_box->font()).family(), QString::fromLatin1(kTwinFamily));
}

void TestEmojiFace::emojiDrawnInColour_data() {
    QTest::addColumn<Route>("route");
    QTest::newRow("set by the window") << Route::SetByTheWindow;
    QTest::newRow("pasted") << Route::Pasted;
    QTest::newRow("typed") << Route::Typed;
    QTest::newRow("set on the document") << Route::SetOnTheDocument;
}

void TestEmojiFace::emojiDrawnInColour() {
    QFETCH(Route, route);
    m_face->setText(kWords);
    QVERIFY(!m_face->named());
    putIn(*m_box, *m_face, route,
          route == Route::Typed || route == Route::Pasted ? kEmoji : kWords + kEmoji);
    QCOMPARE(m_box->toPlainText(), kWords + kEmoji);

    QTextCursor cursor(m_box->document());
    cursor.setPosition(int(kWords.size()));
    const QRect start = m_box->cursorRect(cursor);
    cursor.setPosition(int(kWords.size() + kEmoji.size()));
    const QRect end = m_box->cursorRect(cursor);
    const QRect place(QPoint(start.left() + 1, start.top()), QPoint(end.left(), start.bottom()));
    QVERIFY2(place.width() >= place.height() * 3 / 4,
             qPrintable(QStringLiteral("%1x%2").arg(place.width()).arg(place.height())));
    const QImage drawn = m_box->viewport()->grab().toImage().copy(place);
    int coloured = 0;
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width(); ++x)
            coloured += spread(drawn.pixel(x, y)) >= kColouredSpread ? 1 : 0;
    QVERIFY2(coloured >= kColouredShare * drawn.width() * drawn.height(),
             qPrintable(QStringLiteral("%1 of %2 px coloured")
                            .arg(coloured)
                            .arg(drawn.width() * drawn.height())));
}

QTEST_MAIN(TestEmojiFace)
#include "tst_emoji_face.moc"
