// The Bulgarian name a screen reader hears for a favourite colour: the
// colour difference against published reference values, the conversion to
// CIELAB against known colours, the names of basic and album colours, and a
// swatch going by the word the class wrote.

#include <QTest>

#include <colour/ColourNames.h>

using zorvel::colour::ciede2000;
using zorvel::colour::colourName;
using zorvel::colour::Lab;
using zorvel::colour::Rgb;
using zorvel::colour::swatchName;
using zorvel::colour::toLab;

Q_DECLARE_METATYPE(Lab)

class TestColourNames : public QObject {
    Q_OBJECT

private slots:
    void differenceMatchesPublishedPairs_data();
    void differenceMatchesPublishedPairs();
    void srgbToLab_data();
    void srgbToLab();
    void names_data();
    void names();
    void swatchGoesByTheWrittenWord_data();
    void swatchGoesByTheWrittenWord();
};

// Pairs from Sharma, Wu and Dalal's CIEDE2000 test data, chosen for the
// parts of the formula that are easy to get wrong.
void TestColourNames::differenceMatchesPublishedPairs_data() {
    QTest::addColumn<Lab>("one");
    QTest::addColumn<Lab>("two");
    QTest::addColumn<double>("expected");
    QTest::newRow("blues, small chroma difference")
        << Lab{50, 2.6772, -79.7751} << Lab{50, 0, -82.7485} << 2.0425;
    QTest::newRow("blues, larger chroma difference")
        << Lab{50, 3.1571, -77.2803} << Lab{50, 0, -82.7485} << 2.8615;
    QTest::newRow("neutral against a slight colour") << Lab{50, 0, 0} << Lab{50, -1, 2} << 2.3669;
    QTest::newRow("hues 180 degrees apart, mean below 360")
        << Lab{50, 2.49, -0.001} << Lab{50, -2.49, 0.0009} << 7.1792;
    QTest::newRow("hues 180 degrees apart, mean above 360")
        << Lab{50, 2.49, -0.001} << Lab{50, -2.49, 0.0011} << 7.2195;
    QTest::newRow("hue difference wrapping the other way")
        << Lab{50, -0.001, 2.49} << Lab{50, 0.0009, -2.49} << 4.8045;
    QTest::newRow("lightness and hue both differ")
        << Lab{50, 2.5, 0} << Lab{73, 25, -18} << 27.1492;
    QTest::newRow("exactly one unit") << Lab{50, 2.5, 0} << Lab{50, 3.1736, 0.5854} << 1.0;
    QTest::newRow("blue region, where the rotation term matters")
        << Lab{22.7233, 20.0904, -46.694} << Lab{23.0331, 14.973, -42.5619} << 2.0373;
    QTest::newRow("near white") << Lab{90.8027, -2.0831, 1.441} << Lab{91.1528, -1.6435, 0.0447}
                                << 1.4441;
}

void TestColourNames::differenceMatchesPublishedPairs() {
    QFETCH(Lab, one);
    QFETCH(Lab, two);
    QFETCH(double, expected);
    QVERIFY2(qAbs(ciede2000(one, two) - expected) < 1e-4,
             qPrintable(QString::number(ciede2000(one, two), 'f', 6)));
    // The difference is symmetric.
    QVERIFY(qAbs(ciede2000(two, one) - expected) < 1e-4);
}

void TestColourNames::srgbToLab_data() {
    QTest::addColumn<QList<int>>("rgb");
    QTest::addColumn<Lab>("expected");
    QTest::newRow("black") << QList<int>{0, 0, 0} << Lab{0, 0, 0};
    QTest::newRow("white") << QList<int>{255, 255, 255} << Lab{100, 0, 0};
    QTest::newRow("red") << QList<int>{255, 0, 0} << Lab{53.24, 80.09, 67.20};
    QTest::newRow("green") << QList<int>{0, 255, 0} << Lab{87.73, -86.18, 83.18};
    QTest::newRow("blue") << QList<int>{0, 0, 255} << Lab{32.30, 79.19, -107.86};
    QTest::newRow("mid grey") << QList<int>{128, 128, 128} << Lab{53.59, 0, 0};
}

void TestColourNames::srgbToLab() {
    QFETCH(QList<int>, rgb);
    QFETCH(Lab, expected);
    const Lab lab = toLab(rgb[0], rgb[1], rgb[2]);
    const QString seen = QStringLiteral("%1 %2 %3").arg(lab.l).arg(lab.a).arg(lab.b);
    QVERIFY2(qAbs(lab.l - expected.l) < 0.01, qPrintable(seen));
    QVERIFY2(qAbs(lab.a - expected.a) < 0.01, qPrintable(seen));
    QVERIFY2(qAbs(lab.b - expected.b) < 0.01, qPrintable(seen));
}

void TestColourNames::names_data() {
    QTest::addColumn<QList<int>>("rgb");
    QTest::addColumn<QString>("expected");
    // Pure and everyday colours.
    QTest::newRow("black") << QList<int>{0, 0, 0} << QStringLiteral("черно");
    QTest::newRow("white") << QList<int>{255, 255, 255} << QStringLiteral("бяло");
    QTest::newRow("mid grey") << QList<int>{128, 128, 128} << QStringLiteral("сиво");
    QTest::newRow("pure red") << QList<int>{255, 0, 0} << QStringLiteral("червено");
    QTest::newRow("pure green") << QList<int>{0, 200, 0} << QStringLiteral("зелено");
    QTest::newRow("pure blue") << QList<int>{0, 0, 255} << QStringLiteral("синьо");
    QTest::newRow("pure yellow") << QList<int>{255, 255, 0} << QStringLiteral("жълто");
    QTest::newRow("navy") << QList<int>{0, 0, 128} << QStringLiteral("тъмносиньо");
    QTest::newRow("chocolate brown") << QList<int>{123, 63, 0} << QStringLiteral("кафяво");
    QTest::newRow("orange") << QList<int>{255, 165, 0} << QStringLiteral("оранжево");
    // Favourite colours of the placeholder album, named as a person would.
    QTest::newRow("album 1, green-blue") << QList<int>{0, 204, 153} << QStringLiteral("тюркоазено");
    QTest::newRow("album 3") << QList<int>{0, 153, 0} << QStringLiteral("зелено");
    QTest::newRow("album 5") << QList<int>{204, 204, 0} << QStringLiteral("жълто");
    QTest::newRow("album 7") << QList<int>{204, 102, 0} << QStringLiteral("оранжево");
    QTest::newRow("album 9") << QList<int>{153, 0, 0} << QStringLiteral("тъмночервено");
    QTest::newRow("album 13") << QList<int>{255, 102, 153} << QStringLiteral("розово");
    QTest::newRow("album 16") << QList<int>{204, 102, 255} << QStringLiteral("виолетово");
    QTest::newRow("album 20") << QList<int>{51, 51, 204} << QStringLiteral("синьо");
    QTest::newRow("album 21") << QList<int>{0, 153, 204} << QStringLiteral("светлосиньо");
    QTest::newRow("album 26") << QList<int>{204, 255, 51} << QStringLiteral("жълтозелено");
    // Out-of-range components are taken at the nearest end.
    QTest::newRow("components beyond 0..255")
        << QList<int>{300, -40, -1} << QStringLiteral("червено");
}

void TestColourNames::names() {
    QFETCH(QList<int>, rgb);
    QFETCH(QString, expected);
    QCOMPARE(colourName(rgb[0], rgb[1], rgb[2]), expected);
}

void TestColourNames::swatchGoesByTheWrittenWord_data() {
    QTest::addColumn<QString>("written");
    QTest::addColumn<QString>("expected");
    // Gold, whose nearest common name is "жълто".
    QTest::newRow("a word the class wrote, not the nearest name")
        << QStringLiteral("златиста") << QStringLiteral("златиста");
    QTest::newRow("the word as written, capital and all")
        << QStringLiteral("Златисто") << QStringLiteral("Златисто");
    QTest::newRow("numbers: the nearest name") << QString() << QStringLiteral("жълто");
}

void TestColourNames::swatchGoesByTheWrittenWord() {
    QFETCH(QString, written);
    QFETCH(QString, expected);
    QCOMPARE(swatchName(Rgb{255, 215, 0}, written), expected);
}

QTEST_GUILESS_MAIN(TestColourNames)
#include "tst_colour_names.moc"
