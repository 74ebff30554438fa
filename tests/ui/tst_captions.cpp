// Caption text stays readable on every label colour, in a light and a dark
// desktop palette, whichever of the two is switched to while the program
// runs: measured on the drawn pixels.

#include "content/Album.h"
#include "paint/Contrast.h"
#include "ui/AlbumPictures.h"
#include "ui/IT_Danni_Zorvel.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QTest>

#include <algorithm>

using zorvel::Album;
using zorvel::IT_Danni_Zorvel;

namespace {

// Qt's default light palette, and the dark one a Breeze desktop hands out.
QPalette lightPalette() {
    return QPalette(QColor(0xEF, 0xEF, 0xEF));
}

QPalette darkPalette() {
    QPalette palette;
    const QColor window(0x31, 0x36, 0x3B);
    const QColor text(0xFC, 0xFC, 0xFC);
    for (const auto role : {QPalette::Window, QPalette::Button})
        palette.setColor(role, window);
    palette.setColor(QPalette::Base, QColor(0x23, 0x26, 0x29));
    for (const auto role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
        palette.setColor(role, text);
    return palette;
}

constexpr int kLabelCount = 4;
// A caption of a dozen letters at 12 pt covers far more pixels than this.
constexpr int kMinTextPixels = 40;

struct Measure {
    QRgb ground = 0;
    int textPixels = 0;
    double bestContrast = 1;
    QRgb strongest = 0;
};

// The label's own colour is in its corner; every other pixel is text or its
// antialiased edge, and the strongest of them shows what the text reads as.
Measure measure(QLabel *label) {
    const QImage image = label->grab().toImage().convertToFormat(QImage::Format_RGB32);
    Measure m;
    m.ground = image.pixel(0, 0);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            if (pixel == m.ground)
                continue;
            ++m.textPixels;
            const double contrast = zorvel::contrastRatio(pixel, m.ground);
            if (contrast > m.bestContrast) {
                m.bestContrast = contrast;
                m.strongest = pixel;
            }
        }
    }
    return m;
}

} // namespace

class TestCaptions : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void readable_data();
    void readable();
    void lightThemeLooksAsBefore();

private:
    void choose(int participant) {
        m_window->findChild<QAction *>(QStringLiteral("Uchastnik(%1)").arg(participant))->trigger();
    }
    void checkCaptions(const QString &palette, QRgb swatch);

    IT_Danni_Zorvel *m_window = nullptr;
};

void TestCaptions::init() {
    QApplication::setPalette(lightPalette());
    m_window = new IT_Danni_Zorvel(Album::builtIn());
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
}

void TestCaptions::cleanup() {
    delete m_window;
    m_window = nullptr;
    QApplication::setPalette(lightPalette());
}

void TestCaptions::checkCaptions(const QString &palette, QRgb swatch) {
    const QRgb buttonText = QApplication::palette().color(QPalette::ButtonText).rgb();
    for (int i = 0; i < kLabelCount; ++i) {
        auto *label = m_window->findChild<QLabel *>(QStringLiteral("Label1(%1)").arg(i));
        QVERIFY(label && label->isVisible());
        const Measure m = measure(label);
        const QRgb ground = i == 3 ? swatch : qRgb(255, 192, 128);
        const QString where = QStringLiteral("%1 palette, %2 on #%3: best text pixel %4:1")
                                  .arg(palette, label->objectName())
                                  .arg(ground & 0xFFFFFF, 6, 16, QLatin1Char('0'))
                                  .arg(m.bestContrast, 0, 'f', 2);
        QCOMPARE(m.ground, ground);
        QVERIFY2(m.textPixels >= kMinTextPixels, qPrintable(where));
        QVERIFY2(m.bestContrast >= zorvel::kMinTextContrast, qPrintable(where));
        // Fully covered stem pixels show the text colour itself: the
        // desktop's own where it reads well enough, else black or white.
        QCOMPARE(QColor(m.strongest), QColor(zorvel::readableTextColour(buttonText, ground)));
    }
}

void TestCaptions::readable_data() {
    QTest::addColumn<int>("participant");
    QTest::addColumn<bool>("darkFirst");
    const qsizetype count = Album::builtIn().participants.size();
    for (int k = 0; k < count; ++k) {
        QTest::addRow("participant %02d, dark then light", k + 1) << k << true;
        QTest::addRow("participant %02d, light then dark", k + 1) << k << false;
    }
}

// The palette is switched before the swatch takes its colour and again after,
// so both moments that recolour the captions are covered.
void TestCaptions::readable() {
    QFETCH(int, participant);
    QFETCH(bool, darkFirst);
    const QRgb swatch =
        zorvel::swatchColour(Album::builtIn().participants.at(participant).colour).rgb();
    const QPalette palettes[] = {darkFirst ? darkPalette() : lightPalette(),
                                 darkFirst ? lightPalette() : darkPalette()};
    const QString names[] = {darkFirst ? QStringLiteral("dark") : QStringLiteral("light"),
                             darkFirst ? QStringLiteral("light") : QStringLiteral("dark")};

    // Qt hands a new application palette on to the widgets from the event loop.
    const auto switchTo = [this](const QPalette &palette) {
        QApplication::setPalette(palette);
        QTRY_COMPARE(m_window->palette().color(QPalette::ButtonText),
                     palette.color(QPalette::ButtonText));
    };
    switchTo(palettes[0]);
    choose(participant);
    checkCaptions(names[0], swatch);
    if (QTest::currentTestFailed())
        return;
    switchTo(palettes[1]);
    if (QTest::currentTestFailed())
        return;
    checkCaptions(names[1], swatch);
}

// Where the desktop's black text already reads well, nothing changes.
void TestCaptions::lightThemeLooksAsBefore() {
    // The first participant whose swatch black text reads well on.
    const auto &participants = Album::builtIn().participants;
    const auto light = std::find_if(participants.begin(), participants.end(), [](const auto &p) {
        return zorvel::contrastRatio(qRgb(0, 0, 0), zorvel::swatchColour(p.colour).rgb()) >= 4.5;
    });
    if (light == participants.end())
        QSKIP("every swatch of this album is too dark for black captions");
    choose(int(light - participants.begin()));
    for (int i = 0; i < kLabelCount; ++i) {
        auto *label = m_window->findChild<QLabel *>(QStringLiteral("Label1(%1)").arg(i));
        QCOMPARE(label->palette().color(QPalette::WindowText), QColor(Qt::black));
    }
}

QTEST_MAIN(TestCaptions)
#include "tst_captions.moc"
