#pragma once

// Shared by the two start-up programs that bench_startup times: each shows its
// window, and at its first painted frame prints when that was and how much
// memory the process had needed by then, and quits. Both programs go through
// exactly this code, so whatever it costs is the same on both sides.

#include "ProcessMemory.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <ctime>
#include <functional>

namespace zorvel::bench {

// CLOCK_MONOTONIC is one clock for every process on the machine, so the
// parent can subtract the moment it started this process from this.
inline long long monotonicNanoseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1'000'000'000LL + now.tv_nsec;
}

// The peak resident memory of this process so far. Read here rather than
// from the parent's rusage: a child started with vfork or posix_spawn
// inherits the parent's peak through exec on Linux.
inline long long peakResidentKiB() {
    return zorvel::testing::procStatusKiB("VmHWM");
}

// Watches every paint event of one window. The first one belongs to the
// backing-store sync that draws the whole window and flushes it; a zero
// timer runs only after that sync has returned to the event loop, so the
// frame is complete when the report is printed.
class FirstFrameProbe : public QObject {
public:
    // extra is printed on the report line after the standard fields.
    FirstFrameProbe(QWidget *window, std::function<QByteArray()> extra = {})
        : m_window(window)
        , m_extra(std::move(extra)) {
        qApp->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override {
        if (!m_seen && event->type() == QEvent::Paint) {
            auto *widget = qobject_cast<QWidget *>(watched);
            if (widget && widget->window() == m_window) {
                m_seen = true;
                QTimer::singleShot(0, qApp, [this] { report(); });
            }
        }
        return false;
    }

private:
    void report() {
        const long long frame = monotonicNanoseconds();
        const QByteArray extra = m_extra ? m_extra() : QByteArray();
        std::printf("frame_ns=%lld peak_kib=%lld%s%s\n", frame, peakResidentKiB(),
                    extra.isEmpty() ? "" : " ", extra.constData());
        std::fflush(stdout);
        QApplication::quit();
    }

    QWidget *m_window;
    std::function<QByteArray()> m_extra;
    bool m_seen = false;
};

} // namespace zorvel::bench
