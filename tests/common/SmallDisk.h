#pragma once

// A disk that fills up, or one that is read-only, for tests of what the tools say when writing
// fails: a tmpfs of a few megabytes mounted on a folder of the test's own, unmounted again when
// the test is done. Mounting needs root (the test command runs as root on CI); elsewhere
// whyNot() says why there is none, for the test to skip with.

#include <QDir>
#include <QProcess>
#include <QString>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace zorvel::testing {

class SmallDisk {
public:
    // options as mount -o takes them: "size=8m", "size=1m,ro".
    SmallDisk(const QString &mountPoint, const QString &options = QStringLiteral("size=8m"))
        : m_mountPoint(mountPoint) {
#ifdef Q_OS_LINUX
        if (::geteuid() != 0) {
            m_whyNot = QStringLiteral("mounting a tmpfs needs root");
            return;
        }
        QDir().mkpath(mountPoint);
        QProcess mount;
        mount.start(QStringLiteral("mount"),
                    {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"), options,
                     QStringLiteral("tmpfs"), mountPoint});
        if (!mount.waitForFinished() || mount.exitStatus() != QProcess::NormalExit ||
            mount.exitCode() != 0) {
            m_whyNot = QStringLiteral("mount -t tmpfs is not allowed here: ") +
                       QString::fromLocal8Bit(mount.readAllStandardError()).trimmed();
            return;
        }
        m_mounted = true;
#else
        m_whyNot = QStringLiteral("tmpfs is Linux's");
#endif
    }
    ~SmallDisk() {
        if (m_mounted)
            QProcess::execute(QStringLiteral("umount"), {m_mountPoint});
    }
    SmallDisk(const SmallDisk &) = delete;
    SmallDisk &operator=(const SmallDisk &) = delete;

    bool mounted() const {
        return m_mounted;
    }
    QString whyNot() const {
        return m_whyNot;
    }

private:
    QString m_mountPoint;
    bool m_mounted = false;
    QString m_whyNot;
};

} // namespace zorvel::testing
