// The program as a user starts it, in surroundings it cannot count on: no
// display to open its window on, or a copy of the binary alone in a folder
// with an empty home and the source tree out of reach.

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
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

class TestEnvironment : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();

    void noDisplay_data();
    void noDisplay();
    void relocatedCopy_data();
    void relocatedCopy();

private:
    // A clean environment with home and runtime folders of its own.
    QProcessEnvironment baseEnvironment() const;

    QTemporaryDir m_scratch;
};

void TestEnvironment::initTestCase() {
    QVERIFY(m_scratch.isValid());
    QVERIFY2(QFileInfo(QStringLiteral(ZORVEL_BINARY)).isExecutable(), ZORVEL_BINARY);
    for (const char *name : {"home", "config", "cache", "data", "state", "runtime"})
        QVERIFY(QDir(m_scratch.path()).mkpath(QLatin1String(name)));
    QVERIFY(QFile::setPermissions(m_scratch.filePath(QStringLiteral("runtime")),
                                  QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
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

void TestEnvironment::noDisplay_data() {
    QTest::addColumn<QString>("platform"); // empty: Qt's default
    QTest::addColumn<QString>("display");  // empty: unset
    QTest::addColumn<QString>("wayland");  // empty: unset
    QTest::addColumn<QString>("cause");    // what the line must name

    const QString nothing = unusedDisplay();
    QVERIFY(!nothing.isEmpty());
    QTest::newRow("xcb, DISPLAY unset") << "xcb"
                                        << ""
                                        << ""
                                        << "no usable display";
    QTest::newRow("xcb, DISPLAY with no server")
        << "xcb" << nothing << ""
        << QStringLiteral("no usable display (could not connect to display %1)").arg(nothing);
    QTest::newRow("default platform, nothing set") << ""
                                                   << ""
                                                   << ""
                                                   << "no usable display";
    // Without Qt's wayland plugin (not installed here) the line names the
    // plugin; with it, the missing compositor. Either way, the platform.
    QTest::newRow("wayland, no compositor") << "wayland"
                                            << ""
                                            << "zorvel-no-such-socket"
                                            << "wayland";
}

// One clear line on stderr and exit status 1, not a crash.
void TestEnvironment::noDisplay() {
    QFETCH(QString, platform);
    QFETCH(QString, display);
    QFETCH(QString, wayland);
    QFETCH(QString, cause);

    QProcessEnvironment environment = baseEnvironment();
    if (!platform.isEmpty())
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
    if (!display.isEmpty())
        environment.insert(QStringLiteral("DISPLAY"), display);
    if (!wayland.isEmpty())
        environment.insert(QStringLiteral("WAYLAND_DISPLAY"), wayland);

    QProcess process;
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(m_scratch.filePath(QStringLiteral("home")));
    process.start(QStringLiteral(ZORVEL_BINARY), {});
    QVERIFY(process.waitForFinished(kFinishTimeoutMs));

    const QStringList errors = linesOf(process.readAllStandardError());
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 1);
    QVERIFY2(errors.size() == 1, qPrintable(errors.join(u'\n')));
    QVERIFY2(errors.first().startsWith(u"zorvel: "), qPrintable(errors.first()));
    QVERIFY2(errors.first().contains(cause, Qt::CaseInsensitive), qPrintable(errors.first()));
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
