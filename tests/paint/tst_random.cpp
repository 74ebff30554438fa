#include "paint/ColourSwitches.h"
#include "paint/RandomSource.h"

#include <QList>
#include <QTest>

#include <cstdint>

using namespace zorvel;

namespace {

// Hands out a fixed list of numbers and counts how many were taken.
class ScriptedRandom final : public RandomSource {
public:
    explicit ScriptedRandom(QList<float> numbers)
        : m_numbers(std::move(numbers)) {}

    float next() override {
        if (m_taken >= m_numbers.size()) {
            m_overrun = true;
            return 0.0f;
        }
        return m_numbers[m_taken++];
    }

    qsizetype taken() const { return m_taken; }
    bool overrun() const { return m_overrun; }

private:
    QList<float> m_numbers;
    qsizetype m_taken = 0;
    bool m_overrun = false;
};

// The generator written out again with 64-bit arithmetic and an explicit
// modulus, to check the implementation's 32-bit wrap-and-mask shortcut.
constexpr std::uint64_t kModulus = std::uint64_t(1) << 24;

std::uint64_t nextState(std::uint64_t state) {
    return (state * 0x43FD43FDull + 0xC39EC3ull) % kModulus;
}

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
    void basicRandomFirstSwitchesAreYellow();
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
    std::uint64_t state = 0x50000;
    for (int i = 0; i < 100000; ++i) {
        state = nextState(state);
        const float r = random.next();
        QVERIFY2(r >= 0.0f && r < 1.0f, qPrintable(QStringLiteral("number %1").arg(i)));
        // Every 24-bit state divided by 2^24 is exact in float.
        QCOMPARE(r, float(state) / float(kModulus));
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

void TestRandom::basicRandomFirstSwitchesAreYellow() {
    // The first three numbers are 0.7055, 0.5334 and 0.5795: 71, 53 and 58
    // after scaling, so red and green are on and blue is off.
    BasicRandom random;
    const ColourSwitches switches = zorvel::drawColourSwitches(random);
    QCOMPARE(switches.red, 1);
    QCOMPARE(switches.green, 1);
    QCOMPARE(switches.blue, 0);
}

QTEST_GUILESS_MAIN(TestRandom)
#include "tst_random.moc"
