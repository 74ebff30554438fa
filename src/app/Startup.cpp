#include "app/Startup.h"

#include <QRegularExpression>
#include <QTranslator>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <translation/Translation.h>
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
    // Null for messages logged without a category, which print without one.
    std::optional<QByteArray> category;
    QString text;
};
std::vector<HeldMessage> g_held;

constexpr auto kCommand = "zorvel";

// Start-up's lines are said before the application object exists (a failed start-up ends
// inside its constructor) or instead of the window, so they look up their translation
// themselves. Loaded the first time a line is said: a start-up that says nothing never
// needs it.
QString startupText(const char *sourceText) {
    static const std::unique_ptr<QTranslator> translator = [] {
        auto loaded = std::make_unique<QTranslator>();
        return translation::load(*loaded) ? std::move(loaded) : nullptr;
    }();
    const QString translated =
        translator ? translator->translate("Startup", sourceText) : QString();
    return translated.isEmpty() ? QString::fromUtf8(sourceText) : translated;
}

// Qt tries the platform plugins in turn. One that cannot start first logs why
// ("could not connect to display :1", "Failed to create wl_display (...)"),
// then Qt says it could not load that plugin; one that is not installed only
// gets the second message. Made on first use: a start-up that logs nothing
// never needs it.
const QRegularExpression &pluginFailed() {
    static const QRegularExpression expression(
        QStringLiteral(R"re(^Could not (load|find) the Qt platform plugin "([^"]*)")re"));
    return expression;
}

struct PlatformFailure {
    QString plugin;
    bool installed = true;
    QStringList causes;
};

bool isPluginMessage(const HeldMessage &message) {
    return message.category && *message.category == "qt.qpa.plugin";
}

// A message as part of a sentence: no surrounding blanks, no full stop of its
// own, and a lower-case start unless the first word is an acronym.
QString clause(QString text) {
    text = text.trimmed();
    while (text.endsWith(u'.') || text.endsWith(u'!'))
        text.chop(1);
    if (text.size() > 1 && text.at(0).isUpper() && text.at(1).isLower())
        text[0] = text.at(0).toLower();
    return text;
}

QString platformName(const QString &plugin) {
    if (plugin == u"xcb")
        return QStringLiteral("X11");
    if (plugin.startsWith(u"wayland"))
        return QStringLiteral("Wayland");
    return plugin;
}

bool isDisplayPlatform(const QString &plugin) {
    return plugin == u"xcb" || plugin.startsWith(u"wayland");
}

// The plugins that failed, each with what it said. The messages used up here
// are marked in `used`. Called with g_heldMutex held.
std::vector<PlatformFailure> platformFailures(std::vector<bool> &used) {
    std::vector<PlatformFailure> failures;
    std::vector<std::size_t> pending;
    used.assign(g_held.size(), false);
    for (std::size_t i = 0; i < g_held.size(); ++i) {
        const HeldMessage &held = g_held[i];
        if (held.type == QtDebugMsg)
            continue;
        const QRegularExpressionMatch match =
            isPluginMessage(held) ? pluginFailed().match(held.text) : QRegularExpressionMatch();
        if (!match.hasMatch()) {
            pending.push_back(i);
            continue;
        }
        PlatformFailure failure{match.captured(2), match.captured(1) == u"load", {}};
        for (const std::size_t cause : pending) {
            failure.causes.append(clause(g_held[cause].text));
            used[cause] = true;
        }
        used[i] = true;
        pending.clear();
        failures.push_back(std::move(failure));
    }
    return failures;
}

QString describe(const PlatformFailure &failure) {
    if (!failure.installed)
        return startupText(QT_TRANSLATE_NOOP("Startup", "no Qt platform plugin named \"%1\""))
            .arg(failure.plugin);
    const QString why =
        failure.causes.isEmpty()
            ? startupText(QT_TRANSLATE_NOOP("Startup", "the platform plugin could not start"))
            : failure.causes.join(QStringLiteral("; "));
    return platformName(failure.plugin) + QStringLiteral(": ") + why;
}

// The one line a failed start-up leaves, then the end of the process.
// Called with g_heldMutex held.
[[noreturn]] void reportFailedStartup(const QString &fatal) {
    std::vector<bool> used;
    const std::vector<PlatformFailure> failures = platformFailures(used);
    QStringList sentences;
    if (std::any_of(failures.begin(), failures.end(),
                    [](const PlatformFailure &f) { return isDisplayPlatform(f.plugin); }))
        sentences << startupText(QT_TRANSLATE_NOOP("Startup", "no usable display"));
    for (const PlatformFailure &failure : failures)
        sentences << describe(failure);
    if (failures.empty())
        sentences << clause(fatal.section(QLatin1Char('\n'), 0, 0));
    const QString line =
        startupText(QT_TRANSLATE_NOOP("Startup", "%1: cannot open the album window: %2. Run it on "
                                                 "a desktop session, or without one: xvfb-run %1"))
            .arg(QLatin1StringView(kCommand), sentences.join(QStringLiteral(". ")));
    std::fprintf(stderr, "%s\n", qUtf8Printable(line));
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
            g_held.push_back(
                {type,
                 context.category ? std::optional(QByteArray(context.category)) : std::nullopt,
                 message});
            return;
        }
    }
    g_defaultHandler(type, context, message);
}

// Start-up got through. A platform that Qt tried first and that failed is
// told in one line, naming the platform the window opens on instead; what
// else was held back goes out as it would have.
void releaseHeldMessages() {
    std::vector<HeldMessage> held;
    std::vector<PlatformFailure> failures;
    std::vector<bool> used;
    {
        std::lock_guard lock(g_heldMutex);
        g_starting = false;
        failures = platformFailures(used);
        held.swap(g_held);
    }
    if (!failures.empty()) {
        QStringList sentences;
        for (const PlatformFailure &failure : failures)
            sentences << describe(failure);
        const QString line =
            startupText(
                QT_TRANSLATE_NOOP("Startup", "%1: %2. The album window opens on %3 instead."))
                .arg(QLatin1StringView(kCommand), sentences.join(QStringLiteral(". ")),
                     platformName(QGuiApplication::platformName()));
        std::fprintf(stderr, "%s\n", qUtf8Printable(line));
        std::fflush(stderr);
    }
    for (std::size_t i = 0; i < held.size(); ++i) {
        if (used[i])
            continue;
        const HeldMessage &message = held[i];
        const QMessageLogContext context(
            nullptr, 0, nullptr, message.category ? message.category->constData() : nullptr);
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
