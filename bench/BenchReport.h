#pragma once

// How every benchmark here reports: a figure divided by its baseline from the
// same run, the target for that ratio, and whether it is met. Absolute times
// depend on the machine; the ratio is what the targets are about.

#include <cstdio>

namespace zorvel::bench {

// Prints one line and returns whether the ratio is within target.
inline bool printRatio(const char *what, double value, double baseline, const char *unit,
                       double target) {
    const double ratio = baseline > 0 ? value / baseline : 0;
    // A figure that is missing (a benchmark that did not run) is a failure, not 0x.
    const bool ok = baseline > 0 && value > 0 && ratio <= target;
    std::printf("  %-44s %9.3f %-3s / %9.3f %-3s = %5.2fx  target <= %.2fx  %s\n", what, value,
                unit, baseline, unit, ratio, target, ok ? "OK" : "OVER");
    std::fflush(stdout);
    return ok;
}

} // namespace zorvel::bench
