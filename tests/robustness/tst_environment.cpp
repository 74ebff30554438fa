// The program as a user starts it, in surroundings it cannot count on: no
// display to open its window on, or a copy of the binary alone in a folder
// with an empty home and the source tree out of reach.

#include "Unavailable.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

constexpr int kFinishTimeoutMs = 60'000;
// How long the copy runs before `timeout` stops it; exit status 124 says it
// was still running then.
constexpr auto kRunSeconds = "3";
constexpr int kStillRunning = 124;
// How long a program that started is listened to after its first line.
constexpr int kMoreOutputMs = 1000;
constexpr int kFirstFreeDisplay = 90;
constexpr int kLastDisplay = 999;
// Printed by the offscreen platform when a fixed-size window is created;
// harmless, and the only output expected from a good start.
constexpr auto kOffscreenNotice = "This plugin does not support propagateSizeHints()";

// An X display number with no server behind it.
QString unusedDisplay() {
    for (int n = kFirstFreeDisplay; n <= kLastDisplay; ++n) {
        if (!QFileInfo::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n)) &&
            !QFileInfo::exists(QStringLiteral("/tmp/.X%1-lock").arg(n)))
            return QStringLiteral(":%1").arg(n);
    }
    return {};
}

// Whether Qt's Wayland platform plugin is installed (Debian: qt6-wayland).
// It is optional: without it a Wayland desktop runs the album over XWayland,
// and the program never meets a Wayland compositor to lose.
bool waylandPluginInstalled() {
    const QDir platforms(QLibraryInfo::path(QLibraryInfo::PluginsPath) +
                         QStringLiteral("/platforms"));
    return !platforms.entryList({QStringLiteral("libqwayland*")}, QDir::Files).isEmpty();
}

// Everything under a folder, hidden files included.
QStringList entriesUnder(const QString &path) {
    QStringList entries;
    QDirIterator it(path, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        entries.append(it.next());
    return entries;
}

QStringList linesOf(const QByteArray &output) {
    QStringList lines = QString::fromUtf8(output).split(u'\n', Qt::SkipEmptyParts);
    lines.removeAll(QLatin1String(kOffscreenNotice));
    return lines;
}

} // namespace

// The X display a row gives the program.
enum class Display { Unset, Dead, Live };
Q_DECLARE_METATYPE(Display)

class TestEnvironment : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();

    void cleanupTestCase();

    void startupLine_data();
    void startupLine();
    void relocatedCopy_data();
    void relocatedCopy();

private:
    // A clean environment with home and runtime folders of its own.
    QProcessEnvironment baseEnvironment() const;

    QTemporaryDir m_scratch;
    // An X server of the test's own, where Xvfb is installed.
    QProcess m_xvfb;
    QString m_xServer;
};

void TestEnvironment::initTestCase() {
    QVERIFY(m_scratch.isValid());
    QVERIFY2(QFileInfo(QStringLiteral(ZORVEL_BINARY)).isExecutable(), ZORVEL_BINARY);
    for (const char *name : {"home", "config", "cache", "data", "state", "runtime"})
        QVERIFY(QDir(m_scratch.path()).mkpath(QLatin1String(name)));
    QVERIFY(QFile::setPermissions(m_scratch.filePath(QStringLiteral("runtime")),
                                  QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));

    // Xvfb picks a free display and writes its number once it accepts
    // connections; -noreset keeps it up between the program's runs.
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    if (xvfb.isEmpty())
        return;
    m_xvfb.start(xvfb,
                 {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-noreset"),
                  QStringLiteral("-nolisten"), QStringLiteral("tcp")});
    QByteArray number;
    while (!number.contains('\n') && m_xvfb.waitForReadyRead(kFinishTimeoutMs))
        number += m_xvfb.readAllStandardOutput();
    if (number.trimmed().isEmpty())
        QFAIL("Xvfb is installed but did not start");
    m_xServer = QStringLiteral(":") + QString::fromLatin1(number.trimmed());
}

void TestEnvironment::cleanupTestCase() {
    // SIGTERM: a killed Xvfb leaves a lock file behind that blocks its display.
    if (m_xvfb.state() != QProcess::NotRunning) {
        m_xvfb.terminate();
        m_xvfb.waitForFinished(kFinishTimeoutMs);
    }
}

QProcessEnvironment TestEnvironment::baseEnvironment() const {
    QProcessEnvironment environment;
    environment.insert(QStringLiteral("PATH"), qEnvironmentVariable("PATH"));
    environment.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
    environment.insert(QStringLiteral("HOME"), m_scratch.filePath(QStringLiteral("home")));
    const std::pair<const char *, const char *> xdg[] = {
        {"XDG_CONFIG_HOME", "config"}, {"XDG_CACHE_HOME", "cache"},    {"XDG_DATA_HOME", "data"},
        {"XDG_STATE_HOME", "state"},   {"XDG_RUNTIME_DIR", "runtime"},
    };
    for (const auto &[variable, folder] : xdg)
        environment.insert(QLatin1String(variable), m_scratch.filePath(QLatin1String(folder)));
    return environment;
}

void TestEnvironment::startupLine_data() {
    QTest::addColumn<QString>("platform"); // empty: Qt's default
    QTest::addColumn<Display>("display");
    QTest::addColumn<bool>("deadWayland"); // a Wayland socket with no compositor
    QTest::addColumn<bool>("opens");       // the window opens despite the line
    QTest::addColumn<QString>("line");     // %1: the display with no server

    const QString advice =
        QStringLiteral(". Run it on a desktop session, or without one: xvfb-run zorvel");
    const QString cannot = QStringLiteral("zorvel: cannot open the album window: ");
    const QString noX11 = QStringLiteral("X11: could not connect to display");
    const QString noWayland =
        QStringLiteral("Wayland: failed to create wl_display (No such file or directory)");

    QTest::newRow("xcb, DISPLAY unset") << "xcb" << Display::Unset << false << false
                                        << cannot + "no usable display. " + noX11 + advice;
    QTest::newRow("xcb, DISPLAY with no server")
        << "xcb" << Display::Dead << false << false
        << cannot + "no usable display. " + noX11 + " %1" + advice;
    QTest::newRow("default platform, nothing set")
        << "" << Display::Unset << false << false
        << cannot + "no usable display. " + noX11 + advice;
    QTest::newRow("wayland, no compositor") << "wayland" << Display::Unset << true << false
                                            << cannot + "no usable display. " + noWayland + advice;
    // Qt tries Wayland first where a socket is named, then X11.
    QTest::newRow("default platform, no compositor, no X server")
        << "" << Display::Dead << true << false
        << cannot + "no usable display. " + noWayland + ". " + noX11 + " %1" + advice;
    QTest::newRow("default platform, no compositor, a working X server")
        << "" << Display::Live << true << true
        << "zorvel: " + noWayland + ". The album window opens on X11 instead.";
    QTest::newRow("no such platform") << "nosuch" << Display::Unset << false << false
                                      << cannot + "no Qt platform plugin named \"nosuch\"" + advice;
    QTest::newRow("no such platform, then X11 that works")
        << "nosuch;xcb" << Display::Live << false << true
        << "zorvel: no Qt platform plugin named \"nosuch\". The album window opens on X11 instead.";
}

// One line on stderr that says what went wrong, well punctuated; then exit
// status 1 instead of a crash, or the window opening on the platform that
// works.
void TestEnvironment::startupLine() {
    QFETCH(QString, platform);
    QFETCH(Display, display);
    QFETCH(bool, deadWayland);
    QFETCH(bool, opens);
    QFETCH(QString, line);

    if ((deadWayland || platform.contains(u"wayland")) && !waylandPluginInstalled())
        QSKIP("Qt's Wayland platform plugin is not installed (qt6-wayland)");
    const QString deadDisplay = unusedDisplay();
    QVERIFY(!deadDisplay.isEmpty());
    QProcessEnvironment environment = baseEnvironment();
    if (!platform.isEmpty())
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
    if (display == Display::Dead) {
        environment.insert(QStringLiteral("DISPLAY"), deadDisplay);
    } else if (display == Display::Live) {
        if (m_xServer.isEmpty())
            ZORVEL_UNAVAILABLE("no X server (Xvfb) to open the window on");
        environment.insert(QStringLiteral("DISPLAY"), m_xServer);
        // With an X display and no session bus, D-Bus would start one of its
        // own and leave its address in the home folder.
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
                           QStringLiteral("unix:path=") +
                               m_scratch.filePath(QStringLiteral("runtime/no-such-bus")));
    }
    if (deadWayland)
        environment.insert(QStringLiteral("WAYLAND_DISPLAY"),
                           QStringLiteral("zorvel-no-such-socket"));

    QProcess process;
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(m_scratch.filePath(QStringLiteral("home")));
    process.start(QStringLiteral(ZORVEL_BINARY), {});
    QStringList errors;
    if (opens) {
        // The line comes while the window opens; then the program runs on
        // until it is stopped. Anything more it says in the next moment counts.
        QByteArray said;
        process.setReadChannel(QProcess::StandardError);
        while (!said.contains('\n') && process.waitForReadyRead(kFinishTimeoutMs))
            said += process.readAllStandardError();
        QTest::qWait(kMoreOutputMs);
        said += process.readAllStandardError();
        QCOMPARE(process.state(), QProcess::Running);
        process.terminate();
        QVERIFY(process.waitForFinished(kFinishTimeoutMs));
        errors = linesOf(said);
    } else {
        QVERIFY(process.waitForFinished(kFinishTimeoutMs));
        errors = linesOf(process.readAllStandardError());
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), 1);
    }
    QCOMPARE(errors, QStringList{line.contains(u"%1") ? line.arg(deadDisplay) : line});
    QVERIFY(process.readAllStandardOutput().isEmpty());
}

void TestEnvironment::relocatedCopy_data() {
    QTest::addColumn<bool>("hideSource");
    QTest::newRow("copy in an empty folder") << false;
    QTest::newRow("copy, source and build trees hidden") << true;
}

// The album is compiled in: a lone copy runs, and writes nothing anywhere.
void TestEnvironment::relocatedCopy() {
    QFETCH(bool, hideSource);

    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString copy = folder.filePath(QStringLiteral("zorvel"));
    QVERIFY(QFile::copy(QStringLiteral(ZORVEL_BINARY), copy));

    QString program = QStandardPaths::findExecutable(QStringLiteral("timeout"));
    QVERIFY(!program.isEmpty());
    QStringList arguments{QString::fromLatin1(kRunSeconds), copy};
    if (hideSource) {
        // A private mount namespace with an empty file system laid over the
        // build tree, then the source tree (the build tree may be inside it);
        // the copy lives in the temporary folder.
        const QString unshare = QStandardPaths::findExecutable(QStringLiteral("unshare"));
        if (unshare.isEmpty())
            QSKIP("unshare is not installed");
        const QString script =
            QStringLiteral("mount -t tmpfs none \"$2\" && mount -t tmpfs none \"$1\" && "
                           "test -z \"$(ls -A \"$1\")\" || exit 3; shift 2; exec \"$@\"");
        arguments = QStringList{QStringLiteral("--mount"),
                                QStringLiteral("--map-root-user"),
                                QStringLiteral("sh"),
                                QStringLiteral("-c"),
                                script,
                                QStringLiteral("sh"),
                                QStringLiteral(ZORVEL_SOURCE_DIR),
                                QStringLiteral(ZORVEL_BUILD_DIR),
                                program} +
                    arguments;
        program = unshare;
        QProcess probe;
        probe.start(unshare, {QStringLiteral("--mount"), QStringLiteral("--map-root-user"),
                              QStringLiteral("true")});
        if (!probe.waitForFinished(kFinishTimeoutMs) || probe.exitCode() != 0)
            QSKIP("no private mount namespace can be made here");
    }

    QProcessEnvironment environment = baseEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(folder.path());
    process.start(program, arguments);
    QVERIFY(process.waitForFinished(kFinishTimeoutMs));

    const QStringList errors = linesOf(process.readAllStandardError());
    QVERIFY2(errors.isEmpty(), qPrintable(errors.join(u'\n')));
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), kStillRunning);

    QCOMPARE(entriesUnder(folder.path()), QStringList{copy});
    for (const char *name : {"home", "config", "cache", "data", "state", "runtime"}) {
        const QStringList written = entriesUnder(m_scratch.filePath(QLatin1String(name)));
        QVERIFY2(written.isEmpty(), qPrintable(written.join(u'\n')));
    }
}

QTEST_GUILESS_MAIN(TestEnvironment)
#include "tst_environment.moc"
