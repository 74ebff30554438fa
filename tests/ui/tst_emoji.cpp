// Emoji in an answer, as children write them, in the window on a real X server (run through
// under-xvfb.sh): each one is drawn in colour from the emoji face that comes with the program,
// none blank and none a black outline from another installed face, and the text round them is
// drawn exactly as without the emoji face.

#include "AlbumWindow.h"
#include "content/Album.h"
#include "ui/IT_Danni_Zorvel.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTest>
#include <QTextCursor>

#include <algorithm>

using zorvel::Album;
using zorvel::IT_Danni_Zorvel;

namespace {

constexpr auto kEmojiFamily = "Noto Color Emoji";
// The answer shown, each emoji between words so that each has a place of its own on the line.
const QString kAnswer =
    QStringLiteral("Смях 😂 сърце ❤️ четка 🎨 котка 🐱 край");
// A pixel counts as coloured when its channels differ by this much: black, grey and white
// (an outline glyph, anti-aliased, on the text box's white) never do.
constexpr int kColouredSpread = 60;
// The share of an emoji's place that must be coloured; the four faces fill about half of it.
constexpr double kColouredShare = 0.15;

int spread(QRgb pixel) {
    return std::max({qRed(pixel), qGreen(pixel), qBlue(pixel)}) -
           std::min({qRed(pixel), qGreen(pixel), qBlue(pixel)});
}

} // namespace

class TestEmoji : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void drawnInColour_data();
    void drawnInColour();
    void otherTextUnchanged();

private:
    // Where the text box shows the text's characters [from, from + length), in the window.
    QRect placeOf(qsizetype from, qsizetype length) const;

    Album m_album;
    std::unique_ptr<IT_Danni_Zorvel> m_window;
    QPlainTextEdit *m_text = nullptr;
    QImage m_shot; // the window as the X server holds it
};

void TestEmoji::initTestCase() {
    QVERIFY2(QGuiApplication::platformName() == u"xcb",
             "run on an X server: tests/common/under-xvfb.sh tst_emoji");
    QVERIFY2(QFontDatabase::families().contains(QLatin1String(kEmojiFamily)),
             "the emoji face is missing: scripts/setup.sh installs fonts-noto-color-emoji");
    QApplication::setCursorFlashTime(0);

    m_album = Album::freshBuiltIn();
    QStringList &answers = m_album.participants[0].answers;
    if (answers.isEmpty())
        answers.append(kAnswer);
    else
        answers[0] = kAnswer;

    m_window = zorvel::testing::shownWindow(m_album);
    QVERIFY(m_window);
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    QVERIFY(zorvel::testing::choose(*m_window, zorvel::testing::participantItem(0)));
    m_text = m_window->findChild<QPlainTextEdit *>(QStringLiteral("Text1(0)"));
    QVERIFY(m_text);
    QVERIFY(m_text->toPlainText().contains(kAnswer));

    // What the server shows, once the answer has reached it.
    const QRect answer = placeOf(m_text->toPlainText().indexOf(kAnswer), kAnswer.size());
    QTRY_VERIFY_WITH_TIMEOUT(
        [&] {
            m_shot = m_window->screen()->grabWindow(m_window->winId()).toImage();
            const QImage line = m_shot.copy(answer);
            for (int y = 0; y < line.height(); ++y)
                for (int x = 0; x < line.width(); ++x)
                    if (spread(line.pixel(x, y)) >= kColouredSpread)
                        return true;
            return false;
        }(),
        5000);
}

void TestEmoji::cleanupTestCase() {
    m_window.reset();
}

QRect TestEmoji::placeOf(qsizetype from, qsizetype length) const {
    QTextCursor cursor(m_text->document());
    cursor.setPosition(int(from));
    const QRect start = m_text->cursorRect(cursor);
    cursor.setPosition(int(from + length));
    const QRect end = m_text->cursorRect(cursor);
    const QRect inViewport(QPoint(start.left() + 1, start.top()),
                           QPoint(end.left(), start.bottom()));
    return inViewport.translated(m_text->viewport()->mapTo(m_window.get(), QPoint(0, 0)));
}

void TestEmoji::drawnInColour_data() {
    QTest::addColumn<QString>("emoji");
    QTest::newRow("face with tears of joy") << QStringLiteral("😂");
    QTest::newRow("red heart, emoji style (U+2764 U+FE0F)") << QStringLiteral("❤️");
    QTest::newRow("artist palette") << QStringLiteral("🎨");
    QTest::newRow("cat face") << QStringLiteral("🐱");
}

void TestEmoji::drawnInColour() {
    QFETCH(QString, emoji);
    const qsizetype at = m_text->toPlainText().indexOf(kAnswer) + kAnswer.indexOf(emoji);
    const QRect place = placeOf(at, emoji.size());
    // As wide as a colour emoji at 12 pt: a missing glyph or an outline is narrower.
    QVERIFY2(place.width() >= place.height() * 3 / 4,
             qPrintable(QStringLiteral("%1x%2").arg(place.width()).arg(place.height())));
    const QImage drawn = m_shot.copy(place);
    int coloured = 0;
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width(); ++x)
            coloured += spread(drawn.pixel(x, y)) >= kColouredSpread ? 1 : 0;
    const double share = double(coloured) / (drawn.width() * drawn.height());
    if (share < kColouredShare)
        drawn.save(
            QStringLiteral("tst_emoji-%1.png").arg(QTest::currentDataTag()).replace(u' ', u'-'));
    QVERIFY2(share >= kColouredShare, qPrintable(QStringLiteral("%1 of %2 px coloured")
                                                     .arg(coloured)
                                                     .arg(drawn.width() * drawn.height())));
}

// The emoji face is asked for emoji only: every other character is drawn exactly as with the
// text face alone.
void TestEmoji::otherTextUnchanged() {
    QFont textFaceAlone = m_text->font();
    textFaceAlone.setFamilies({textFaceAlone.family()});
    QCOMPARE(QFontInfo(m_text->font()).family(), QFontInfo(textFaceAlone).family());

    const auto drawnWith = [&](const QFont &font) {
        QPlainTextEdit box;
        box.setFont(font);
        box.setPlainText(m_album.introduction + QStringLiteral("„Цитат“ – № 5, ½ € © ABCxyz 0123"));
        box.resize(m_text->size());
        return box.grab().toImage();
    };
    QCOMPARE(drawnWith(m_text->font()), drawnWith(textFaceAlone));
}

QTEST_MAIN(TestEmoji)
#include "tst_emoji.moc"
