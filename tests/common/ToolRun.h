#pragma once

// A tool run as a teacher or the build runs it, optionally under strace (to stop it at a chosen
// system call) or as another user: its exit status and what it printed, line by line.

#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

#include <Unavailable.h>

namespace zorvel::testing {

struct ToolRun {
    int exitCode = -1;     // -1 when it did not exit by itself
    bool finished = false; // false: did not end within the time given
    bool crashed = false;  // ended by a signal
    QStringList out;
    QStringList err;
};

inline QStringList outputLines(const QByteArray &bytes) {
    QString text = QString::fromUtf8(bytes);
    if (text.endsWith(u'\n'))
        text.chop(1);
    return text.isEmpty() ? QStringList() : text.split(u'\n');
}

// program with arguments; with prefix (e.g. {"strace", "-f", ...}) the program is its last
// argument. environment: the tool's (by default the test's own).
inline ToolRun
runTool(const QString &program, const QStringList &arguments, const QStringList &prefix = {},
        int timeoutMs = 120'000,
        const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment()) {
    QProcess process;
    process.setProcessEnvironment(environment);
    if (prefix.isEmpty())
        process.start(program, arguments);
    else
        process.start(prefix.first(), prefix.mid(1) + QStringList{program} + arguments);
    ToolRun run;
    run.finished = process.waitForFinished(timeoutMs);
    run.crashed = run.finished && process.exitStatus() == QProcess::CrashExit;
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = outputLines(process.readAllStandardOutput());
    run.err = outputLines(process.readAllStandardError());
    return run;
}

inline QString stracePath() {
    return QStandardPaths::findExecutable(QStringLiteral("strace"));
}

// Why strace, installed, cannot stop a program here (tracing not allowed), or nothing.
inline QString straceCannotTrace() {
    const ToolRun probe =
        runTool(QStringLiteral("true"), {},
                {stracePath(), QStringLiteral("-o"), QStringLiteral("/dev/null")});
    if (probe.exitCode != 0)
        return QStringLiteral("strace cannot trace here: ") + probe.err.join(u' ');
    return {};
}

} // namespace zorvel::testing

// For a test that stops a tool with strace: strace missing is a fault of the set-up (a failure
// under CI), tracing forbidden (a container without ptrace) a skip that says so.
#define ZORVEL_NEEDS_STRACE()                                                                      \
    do {                                                                                           \
        if (zorvel::testing::stracePath().isEmpty())                                               \
            ZORVEL_UNAVAILABLE("strace is not installed (scripts/setup.sh --tests installs it)");  \
        if (const QString why = zorvel::testing::straceCannotTrace(); !why.isEmpty())              \
            QSKIP(qPrintable(why));                                                                \
    } while (false)
