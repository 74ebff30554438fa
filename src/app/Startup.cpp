#include "app/Startup.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <vector>

namespace zorvel {

namespace {

// While the application object is being made, Qt's messages are held back:
// its platform plugin reports a missing display (or a plugin that cannot
// start) in several lines and then ends start-up with a fatal message and an
// abort, which reads like a crash. One line says what went wrong instead.
// Qt's own threads (the X event reader, D-Bus) may log while it starts.
std::atomic<bool> g_starting = true;
std::mutex g_heldMutex;
QtMessageHandler g_defaultHandler = nullptr;

struct HeldMessage {
    QtMsgType type;
    QByteArray category;
    QString text;
};
std::vector<HeldMessage> g_held;

// The platform plugin's own complaint names the cause ("could not connect to
// display :1"); the fatal message after it only says that start-up failed.
// Called with g_heldMutex held.
QString startupProblem(const QString &fatal) {
    for (const HeldMessage &held : g_held) {
        if (held.category.startsWith("qt.qpa"))
            return held.text.trimmed();
    }
    return fatal.section(QLatin1Char('\n'), 0, 0).trimmed();
}

// The one line a failed start-up leaves, then the end of the process.
[[noreturn]] void reportFailedStartup(const QString &fatal) {
    const QString problem = startupProblem(fatal);
    const bool display = problem.contains(QLatin1String("display"), Qt::CaseInsensitive);
    std::fprintf(stderr,
                 "zorvel: cannot open the album window: %s%s%s. Run it on a desktop "
                 "session, or without one: xvfb-run zorvel\n",
                 display ? "no usable display (" : "", qPrintable(problem), display ? ")" : "");
    std::fflush(stderr);
    std::_Exit(EXIT_FAILURE);
}

void startupMessageHandler(QtMsgType type, const QMessageLogContext &context,
                           const QString &message) {
    if (g_starting) {
        std::lock_guard lock(g_heldMutex);
        if (g_starting) {
            if (type == QtFatalMsg)
                reportFailedStartup(message);
            g_held.push_back({type, QByteArray(context.category), message});
            return;
        }
    }
    g_defaultHandler(type, context, message);
}

// Start-up got through: what was held back goes out as it would have.
void releaseHeldMessages() {
    std::vector<HeldMessage> held;
    {
        std::lock_guard lock(g_heldMutex);
        g_starting = false;
        held.swap(g_held);
    }
    for (const HeldMessage &message : held) {
        const QMessageLogContext context(nullptr, 0, nullptr, message.category.constData());
        g_defaultHandler(message.type, context, message.text);
    }
}

} // namespace

std::unique_ptr<QApplication> startApplication(int argc, char *argv[]) {
    // QApplication keeps a reference to its argument count for its lifetime.
    static int qtArgc = 0;
    qtArgc = argc > 0 ? 1 : 0;
    g_defaultHandler = qInstallMessageHandler(startupMessageHandler);

    auto app = std::make_unique<QApplication>(qtArgc, argv);
    // From here on a fatal message is not about the display (a broken
    // built-in album, say) and must not be reported as one.
    releaseHeldMessages();
    QApplication::setApplicationName(QStringLiteral("zorvel"));
    QApplication::setApplicationVersion(QStringLiteral(ZORVEL_VERSION));
    QApplication::setDesktopFileName(QStringLiteral("org.example.Zorvel"));
    return app;
}

} // namespace zorvel
