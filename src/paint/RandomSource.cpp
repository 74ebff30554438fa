#include "paint/RandomSource.h"

namespace zorvel {

namespace {

constexpr std::uint32_t kMultiplier = 0x43FD43FD;
constexpr std::uint32_t kIncrement = 0xC39EC3;
constexpr std::uint32_t kStateMask = 0xFFFFFF; // the state is 24 bits wide
constexpr double kStateRange = 16777216.0;     // 2^24

} // namespace

float BasicRandom::next() {
    // Unsigned arithmetic wraps mod 2^32; masking then leaves it mod 2^24.
    m_state = (m_state * kMultiplier + kIncrement) & kStateMask;
    return float(double(m_state) / kStateRange);
}

} // namespace zorvel
