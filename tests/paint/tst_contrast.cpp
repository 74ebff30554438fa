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

struct Ground {
    const char *what;
    QRgb colour;
    // The colour text ends up in, with light and with dark button text.
    QRgb onLight;
    QRgb onDark;
};

// Every favourite-colour swatch of the album and the fixed label colour. Dark
// button text (#FCFCFC) keeps its colour only where it reaches 4.5:1 itself.
constexpr Ground kGrounds[] = {
    {"swatch 01", qRgb(0, 204, 153), kBlack, kBlack},
    {"swatch 02", qRgb(0, 153, 204), kBlack, kBlack},
    {"swatch 03", qRgb(0, 153, 0), kBlack, kBlack},
    {"swatch 04", qRgb(51, 204, 51), kBlack, kBlack},
    {"swatch 05", qRgb(204, 204, 0), kBlack, kBlack},
    {"swatch 06, black only 4.04:1", qRgb(204, 51, 0), kWhite, kDarkButtonText},
    {"swatch 07", qRgb(204, 102, 0), kBlack, kBlack},
    {"swatch 08", qRgb(255, 51, 0), kBlack, kBlack},
    {"swatch 09, black only 2.35:1", qRgb(153, 0, 0), kWhite, kDarkButtonText},
    {"swatch 10", qRgb(255, 80, 80), kBlack, kBlack},
    {"swatch 11, black only 3.76:1", qRgb(204, 0, 102), kWhite, kDarkButtonText},
    {"swatch 12", qRgb(255, 0, 102), kBlack, kBlack},
    {"swatch 13", qRgb(255, 102, 153), kBlack, kBlack},
    {"swatch 14", qRgb(255, 102, 204), kBlack, kBlack},
    {"swatch 15", qRgb(255, 153, 255), kBlack, kBlack},
    {"swatch 16", qRgb(204, 102, 255), kBlack, kBlack},
    {"swatch 17", qRgb(153, 102, 255), kBlack, kBlack},
    {"swatch 18", qRgb(102, 153, 255), kBlack, kBlack},
    {"swatch 19, black 4.91:1 and white 4.28:1", qRgb(102, 102, 255), kBlack, kBlack},
    {"swatch 20, black only 2.49:1", qRgb(51, 51, 204), kWhite, kDarkButtonText},
    {"swatch 21", qRgb(0, 153, 204), kBlack, kBlack},
    {"swatch 22", qRgb(0, 204, 102), kBlack, kBlack},
    {"swatch 23", qRgb(102, 255, 102), kBlack, kBlack},
    {"swatch 24", qRgb(102, 255, 51), kBlack, kBlack},
    {"swatch 25", qRgb(102, 153, 0), kBlack, kBlack},
    {"swatch 26, #FCFCFC only 1.14:1", qRgb(204, 255, 51), kBlack, kBlack},
    {"fixed orange, #FCFCFC only 1.56:1", qRgb(255, 192, 128), kBlack, kBlack},
};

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

    for (const Ground &ground : kGrounds) {
        QTest::addRow("light, %s", ground.what)
            << kLightButtonText << ground.colour << ground.onLight;
        QTest::addRow("dark, %s", ground.what) << kDarkButtonText << ground.colour << ground.onDark;
    }
    // The desktop's colour is kept whenever it is good enough, even where
    // black or white would contrast more.
    QTest::newRow("grey #767676 on white kept") << qRgb(0x76, 0x76, 0x76) << kWhite
                                                << qRgb(0x76, 0x76, 0x76);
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
