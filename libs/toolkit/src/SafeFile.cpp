#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <toolkit/SafeFile.h>
#include <toolkit/WriteProblem.h>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace zorvel::toolkit {

namespace {

#ifdef Q_OS_UNIX
// A new file beside path, named ".<name>.XXXXXX"; -1 with errno set when it cannot be made.
int temporaryBeside(const QString &path, QByteArray *name) {
    const QFileInfo info(path);
    *name = QFile::encodeName(info.absolutePath() + QStringLiteral("/.") + info.fileName() +
                              QStringLiteral(".XXXXXX"));
    return ::mkstemp(name->data());
}

// The permissions a new file gets from the user's umask, as any program writing it would give.
mode_t newFileMode() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}
#endif

} // namespace

QString saveFile(const QString &path, const QByteArray &bytes) {
    const QString folder = QFileInfo(path).absolutePath();
    QDir().mkpath(folder);
#ifdef Q_OS_UNIX
    // Through a link, the file it names is replaced, as an editor saving it would.
    const QFileInfo info(path);
    const QString target =
        info.isSymLink() && !info.canonicalFilePath().isEmpty() ? info.canonicalFilePath() : path;
    QByteArray temporary;
    const int fd = temporaryBeside(target, &temporary);
    if (fd < 0)
        return writeProblem(errno, folder);
    struct stat existing {};
    const mode_t mode = ::stat(QFile::encodeName(target).constData(), &existing) == 0
                            ? existing.st_mode & 07777
                            : newFileMode();
    const char *data = bytes.constData();
    qint64 left = bytes.size();
    int failure = 0;
    while (left > 0 && failure == 0) {
        const ssize_t written = ::write(fd, data, size_t(left));
        if (written < 0 && errno != EINTR)
            failure = errno;
        if (written > 0) {
            data += written;
            left -= written;
        }
    }
    if (failure == 0 && (::fchmod(fd, mode) != 0 || ::fsync(fd) != 0))
        failure = errno;
    if (::close(fd) != 0 && failure == 0)
        failure = errno;
    if (failure == 0 && ::rename(temporary.constData(), QFile::encodeName(target).constData()) != 0)
        failure = errno;
    if (failure != 0) {
        ::unlink(temporary.constData());
        return writeProblem(failure, folder);
    }
    return {};
#else
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        return file.errorString();
    return {};
#endif
}

bool writeFileSafely(const QString &path, const QByteArray &bytes, QString *error) {
    const QString problem = saveFile(path, bytes);
    if (problem.isEmpty())
        return true;
    *error =
        QCoreApplication::translate("SafeFile", "%1: cannot be written: %2").arg(path, problem);
    return false;
}

QString cannotWriteAt(const QString &path) {
    const QString folder = QFileInfo(path).absolutePath();
#ifdef Q_OS_UNIX
    if (!QFileInfo(folder).isDir())
        return writeProblem(QFileInfo::exists(folder) ? ENOTDIR : ENOENT, folder);
    QByteArray temporary;
    const int fd = temporaryBeside(path, &temporary);
    if (fd < 0)
        return writeProblem(errno, folder);
    ::close(fd);
    ::unlink(temporary.constData());
    return {};
#else
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    file.cancelWriting();
    return {};
#endif
}

} // namespace zorvel::toolkit
