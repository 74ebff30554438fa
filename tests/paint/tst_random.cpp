#include "ScriptedRandom.h"
#include "paint/ColourSwitches.h"
#include "paint/RandomSource.h"

#include <QList>
#include <QTest>

#include <cstdint>

using namespace zorvel;
using zorvel::testing::ScriptedRandom;

namespace {

// The generator's first numbers, x / 2^24 for the 24-bit states x that follow
// 0x50000: about 0.7055, 0.5334 and 0.5795.
constexpr std::uint32_t kFirstStates[] = {0xB49EC3, 0x888E7A, 0x945B55};

} // namespace

class TestRandom : public QObject {
    Q_OBJECT

private slots:
    void switchFromRandom_data();
    void switchFromRandom();
    void drawColourSwitches_data();
    void drawColourSwitches();
    void basicRandomFollowsTheGenerator();
    void basicRandomRepeatsAcrossInstances();
    void basicRandomFirstRamps();
};

void TestRandom::switchFromRandom_data() {
    QTest::addColumn<float>("r");
    QTest::addColumn<std::int32_t>("expected");

    // Exact halves go to the even neighbour.
    QTest::newRow("12.5 rounds down to 12") << 0.125f << 0;
    QTest::newRow("37.5 rounds up to 38") << 0.375f << 0;
    QTest::newRow("62.5 rounds down to 62") << 0.625f << 0;
    QTest::newRow("87.5 rounds up to 88") << 0.875f << 0;
    // r * 100 is formed in double: in float these would round to exact halves
    // and come out even.
    QTest::newRow("0.015f is just below 1.5") << 0.015f << 1;
    QTest::newRow("0.025f is just above 2.5") << 0.025f << 1;
    QTest::newRow("0.165f is just above 16.5") << 0.165f << 1;
    QTest::newRow("zero") << 0.0f << 0;
    QTest::newRow("70.55 rounds up to odd 71") << 0.7055475f << 1;
    QTest::newRow("53.34 rounds down to odd 53") << 0.533424f << 1;
    QTest::newRow("largest float below 1 gives 100") << 0.99999994f << 0;
}

void TestRandom::switchFromRandom() {
    QFETCH(float, r);
    QFETCH(std::int32_t, expected);
    QCOMPARE(zorvel::switchFromRandom(r), expected);
}

void TestRandom::drawColourSwitches_data() {
    QTest::addColumn<QList<float>>("script");
    QTest::addColumn<int>("red");
    QTest::addColumn<int>("green");
    QTest::addColumn<int>("blue");
    QTest::addColumn<int>("taken");

    // 0.01 -> 1 (odd), 0.02 -> 2 (even). Every script has numbers to spare so
    // that taking too many shows up in "taken".
    QTest::newRow("first pass already on")
        << QList<float>{0.01f, 0.02f, 0.02f, 0.01f, 0.01f, 0.01f} << 1 << 0 << 0 << 3;
    QTest::newRow("green and blue still drawn after red")
        << QList<float>{0.01f, 0.01f, 0.01f, 0.02f} << 1 << 1 << 1 << 3;
    QTest::newRow("only blue on") << QList<float>{0.0f, 0.02f, 0.01f, 0.01f} << 0 << 0 << 1 << 3;
    QTest::newRow("all off once, then drawn again")
        << QList<float>{0.0f, 0.02f, 0.04f, 0.02f, 0.01f, 0.0f, 0.01f} << 0 << 1 << 0 << 6;
    QTest::newRow("halves round to even, so all off twice")
        << QList<float>{0.125f, 0.375f, 0.625f, 0.875f, 0.125f, 0.375f, 0.02f, 0.02f, 0.03f, 0.01f}
        << 0 << 0 << 1 << 9;
}

void TestRandom::drawColourSwitches() {
    QFETCH(QList<float>, script);
    QFETCH(int, red);
    QFETCH(int, green);
    QFETCH(int, blue);
    QFETCH(int, taken);

    ScriptedRandom random(script);
    const ColourSwitches switches = zorvel::drawColourSwitches(random);
    QVERIFY(!random.overrun());
    QCOMPARE(switches.red, red);
    QCOMPARE(switches.green, green);
    QCOMPARE(switches.blue, blue);
    QCOMPARE(random.taken(), qsizetype(taken));
}

void TestRandom::basicRandomFollowsTheGenerator() {
    BasicRandom random;
    for (const std::uint32_t state : kFirstStates) {
        // Every 24-bit state divided by 2^24 is exact in float.
        QCOMPARE(random.next(), float(state) / 16777216.0f);
    }
    for (int i = 3; i < 100000; ++i) {
        const float r = random.next();
        QVERIFY2(r >= 0.0f && r < 1.0f,
                 qPrintable(QStringLiteral("number %1 is %2").arg(i).arg(r)));
    }
}

void TestRandom::basicRandomRepeatsAcrossInstances() {
    BasicRandom first;
    BasicRandom second;
    QList<float> sequence;
    for (int i = 0; i < 1000; ++i)
        sequence.append(first.next());
    for (int i = 0; i < 1000; ++i)
        QCOMPARE(second.next(), sequence[i]);
    // Not stuck on one value, which would also repeat.
    QVERIFY(sequence[0] != sequence[1]);
}

void TestRandom::basicRandomFirstRamps() {
    // The first three numbers scale to 71, 53 and 58: red and green on, blue
    // off. The next ramps, three numbers each, light red and blue twice, then
    // all three, then green and blue.
    const ColourSwitches expected[] = {{1, 1, 0}, {1, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};
    BasicRandom random;
    for (const ColourSwitches &ramp : expected) {
        const ColourSwitches switches = zorvel::drawColourSwitches(random);
        QCOMPARE(switches.red, ramp.red);
        QCOMPARE(switches.green, ramp.green);
        QCOMPARE(switches.blue, ramp.blue);
    }
}

QTEST_GUILESS_MAIN(TestRandom)
#include "tst_random.moc"
