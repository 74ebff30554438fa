#pragma once

// Memory figures of this process from /proc/self/status (Linux), shared by
// the stress test and the start-up benchmark.

#include <QByteArray>
#include <QFile>

namespace zorvel::testing {

// A field of /proc/self/status in KiB, e.g. "VmRSS" (resident now) or "VmHWM"
// (peak resident); -1 where there is no /proc or no such field.
inline long long procStatusKiB(const QByteArray &field) {
    // Files under /proc report no size, so read to the end rather than by line.
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray prefix = field + ':';
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(prefix))
            return line.mid(prefix.size()).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

} // namespace zorvel::testing
