#pragma once

// What a test needs from the machine (an X server, a compositor) is not there. On a
// developer's machine that may be a missing package: the check is skipped, saying why. Under
// CI (CI=true), where scripts/setup.sh --tests has installed everything, it is a fault of the
// set-up and the check fails (tests/common/unavailable.sh does the same for scripts).

#include <QTest>

#define ZORVEL_UNAVAILABLE(reason)                                                                 \
    do {                                                                                           \
        if (qEnvironmentVariable("CI") == QLatin1String("true"))                                   \
            QFAIL(reason " (CI=true: a machine under CI must have what the tests need)");          \
        QSKIP(reason);                                                                             \
    } while (false)
