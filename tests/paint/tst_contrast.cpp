// Which colour a caption is drawn in: the desktop's button-text colour where
// it reads well on the label's colour, otherwise black or white.

#include "paint/Contrast.h"

#include <QTest>

using namespace zorvel;

namespace {

// Button text of the default light palette and of a dark (Breeze) one.
constexpr QRgb kLightButtonText = 0xFF000000;
constexpr QRgb kDarkButtonText = 0xFFFCFCFC;
constexpr QRgb kBlack = 0xFF000000;
constexpr QRgb kWhite = 0xFFFFFFFF;

} // namespace

class TestContrast : public QObject {
    Q_OBJECT

private slots:
    void contrastRatio_data();
    void contrastRatio();
    void captionColour_data();
    void captionColour();
};

void TestContrast::contrastRatio_data() {
    QTest::addColumn<QRgb>("a");
    QTest::addColumn<QRgb>("b");
    QTest::addColumn<double>("ratio");
    // Reference values published with WCAG 2 and its common checkers.
    QTest::newRow("black on white") << kBlack << kWhite << 21.0;
    QTest::newRow("white on black, order does not matter") << kWhite << kBlack << 21.0;
    QTest::newRow("same colour") << qRgb(10, 200, 30) << qRgb(10, 200, 30) << 1.0;
    QTest::newRow("#767676 on white, just passes") << qRgb(0x76, 0x76, 0x76) << kWhite << 4.54;
    QTest::newRow("#777777 on white, just fails") << qRgb(0x77, 0x77, 0x77) << kWhite << 4.48;
    QTest::newRow("pure red on white") << qRgb(255, 0, 0) << kWhite << 4.00;
    QTest::newRow("pure green on black") << qRgb(0, 255, 0) << kBlack << 15.30;
    QTest::newRow("pure blue on white") << qRgb(0, 0, 255) << kWhite << 8.59;
    QTest::newRow("alpha is ignored") << qRgba(0, 0, 0, 0) << qRgba(255, 255, 255, 7) << 21.0;
}

void TestContrast::contrastRatio() {
    QFETCH(QRgb, a);
    QFETCH(QRgb, b);
    QFETCH(double, ratio);
    QVERIFY2(std::abs(zorvel::contrastRatio(a, b) - ratio) < 0.005,
             qPrintable(QString::number(zorvel::contrastRatio(a, b), 'f', 4)));
}

void TestContrast::captionColour_data() {
    QTest::addColumn<QRgb>("buttonText");
    QTest::addColumn<QRgb>("background");
    QTest::addColumn<QRgb>("expected");

    // The rule at its edges; the album's own colours are checked on the drawn
    // captions, in both palettes, by tst_captions.
    // Each side of 4.5:1 for black text: a grey, and a pure red and green,
    // whose places show the channels' weights; pure blue is too dark for
    // black at any strength. Where black misses, white reads better.
    QTest::newRow("light, grey #757575: black 4.56:1, kept")
        << kLightButtonText << qRgb(0x75, 0x75, 0x75) << kBlack;
    QTest::newRow("light, grey #747474: black 4.49:1, white")
        << kLightButtonText << qRgb(0x74, 0x74, 0x74) << kWhite;
    QTest::newRow("light, red 235: black 4.53:1, kept")
        << kLightButtonText << qRgb(235, 0, 0) << kBlack;
    QTest::newRow("light, red 234: black 4.4985:1, white")
        << kLightButtonText << qRgb(234, 0, 0) << kWhite;
    QTest::newRow("light, green 136: black 4.52:1, kept")
        << kLightButtonText << qRgb(0, 136, 0) << kBlack;
    QTest::newRow("light, green 135: black 4.47:1, white")
        << kLightButtonText << qRgb(0, 135, 0) << kWhite;
    QTest::newRow("light, pure blue: black 2.44:1, white")
        << kLightButtonText << qRgb(0, 0, 255) << kWhite;
    // Each side of 4.5:1 for dark-palette text, #FCFCFC. Just past it lies a
    // narrow band where #FCFCFC misses but pure white still reads better than
    // black; past that, black.
    QTest::newRow("dark, grey #747474: #FCFCFC 4.56:1, kept")
        << kDarkButtonText << qRgb(0x74, 0x74, 0x74) << kDarkButtonText;
    QTest::newRow("dark, grey #757575: #FCFCFC 4.49:1, white 4.61:1 over black 4.56:1")
        << kDarkButtonText << qRgb(0x75, 0x75, 0x75) << kWhite;
    QTest::newRow("dark, grey #767676: white 4.54:1 under black 4.62:1")
        << kDarkButtonText << qRgb(0x76, 0x76, 0x76) << kBlack;
    QTest::newRow("dark, red 235: #FCFCFC kept")
        << kDarkButtonText << qRgb(235, 0, 0) << kDarkButtonText;
    QTest::newRow("dark, red 236: white") << kDarkButtonText << qRgb(236, 0, 0) << kWhite;
    QTest::newRow("dark, red 237: black") << kDarkButtonText << qRgb(237, 0, 0) << kBlack;
    QTest::newRow("dark, green 136: #FCFCFC kept")
        << kDarkButtonText << qRgb(0, 136, 0) << kDarkButtonText;
    QTest::newRow("dark, green 137: white") << kDarkButtonText << qRgb(0, 137, 0) << kWhite;
    QTest::newRow("dark, green 138: black") << kDarkButtonText << qRgb(0, 138, 0) << kBlack;
    // The desktop's colour is kept whenever it is good enough, even where
    // black or white would contrast more.
    QTest::newRow("grey #767676 on white kept")
        << qRgb(0x76, 0x76, 0x76) << kWhite << qRgb(0x76, 0x76, 0x76);
    QTest::newRow("grey #777777 on white replaced") << qRgb(0x77, 0x77, 0x77) << kWhite << kBlack;
    QTest::newRow("a transparent desktop colour comes out opaque")
        << qRgba(0, 0, 0, 0) << kWhite << kBlack;
    // Black and white contrast equally with a luminance of sqrt(1.05 * 0.05)
    // - 0.05, about 0.179, near #767676; a desktop colour the same as the
    // ground forces the choice.
    QTest::newRow("grey #757575, just darker than the balance point: white")
        << qRgb(0x75, 0x75, 0x75) << qRgb(0x75, 0x75, 0x75) << kWhite;
    QTest::newRow("grey #777777, just lighter than the balance point: black")
        << qRgb(0x77, 0x77, 0x77) << qRgb(0x77, 0x77, 0x77) << kBlack;
}

void TestContrast::captionColour() {
    QFETCH(QRgb, buttonText);
    QFETCH(QRgb, background);
    QFETCH(QRgb, expected);
    const QRgb chosen = readableTextColour(buttonText, background);
    QCOMPARE(QString::number(chosen, 16), QString::number(expected, 16));
    QVERIFY(zorvel::contrastRatio(chosen, background) >= kMinTextContrast);
}

QTEST_GUILESS_MAIN(TestContrast)
#include "tst_contrast.moc"
