#pragma once

// A random source for tests: hands out the numbers a test scripted, then the
// same list again from the start, and counts how many it handed out.
// 0.01 switches a colour channel on (1 after scaling by 100 is odd), 0.02 off.

#include "paint/RandomSource.h"

#include <QList>

namespace zorvel::testing {

inline constexpr float kSwitchOn = 0.01f;
inline constexpr float kSwitchOff = 0.02f;

class ScriptedRandom final : public RandomSource {
public:
    explicit ScriptedRandom(QList<float> numbers)
        : m_numbers(std::move(numbers)) {}

    float next() override { return m_numbers.at(m_taken++ % m_numbers.size()); }

    qsizetype taken() const { return m_taken; }
    // Whether more numbers were taken than the script holds.
    bool overrun() const { return m_taken > m_numbers.size(); }

private:
    QList<float> m_numbers;
    qsizetype m_taken = 0;
};

} // namespace zorvel::testing
