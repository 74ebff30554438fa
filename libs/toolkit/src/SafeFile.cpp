#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <cctype>
#include <toolkit/SafeFile.h>
#include <toolkit/WriteProblem.h>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace zorvel::toolkit {

namespace {

#ifdef Q_OS_UNIX
constexpr qsizetype kUniqueCharacters = 6; // mkstemp's XXXXXX

// A new file beside path, named ".<name>.XXXXXX" and locked for as long as this process holds
// it open; -1 with errno set when it cannot be made.
int temporaryBeside(const QString &path, QByteArray *name) {
    const QFileInfo info(path);
    *name = QFile::encodeName(info.absolutePath() + QStringLiteral("/.") + info.fileName() +
                              QStringLiteral(".XXXXXX"));
    const int fd = ::mkstemp(name->data());
    if (fd >= 0)
        ::flock(fd, LOCK_EX);
    return fd;
}

// The temporaries of earlier writes to path that were stopped before their rename (the tool
// killed, the machine switched off): hidden, and as large as the file, they would fill the
// disk run after run. Their lock went with the process that wrote them; one still locked is
// another run's, at work, and is left alone. Nothing but regular files of that name is touched.
void removeAbandonedTemporaries(const QString &path) {
    const QFileInfo info(path);
    const QByteArray prefix = QFile::encodeName(QStringLiteral(".") + info.fileName() + u'.');
    DIR *dir = ::opendir(QFile::encodeName(info.absolutePath()).constData());
    if (!dir)
        return;
    while (const dirent *entry = ::readdir(dir)) {
        const QByteArrayView name(entry->d_name);
        if (name.size() != prefix.size() + kUniqueCharacters || !name.startsWith(prefix) ||
            !std::all_of(name.end() - kUniqueCharacters, name.end(),
                         [](char c) { return std::isalnum(static_cast<unsigned char>(c)); }))
            continue;
        const int fd =
            ::openat(::dirfd(dir), entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat status {};
        if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) &&
            ::flock(fd, LOCK_EX | LOCK_NB) == 0)
            ::unlinkat(::dirfd(dir), entry->d_name, 0);
        ::close(fd);
    }
    ::closedir(dir);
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
    removeAbandonedTemporaries(target);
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
    // Renamed while still open, so still locked: another run never takes it for abandoned.
    if (failure == 0 && ::rename(temporary.constData(), QFile::encodeName(target).constData()) != 0)
        failure = errno;
    if (failure != 0)
        ::unlink(temporary.constData());
    ::close(fd); // the data is on the disk already (fsync), or the file is gone
    if (failure != 0)
        return writeProblem(failure, folder);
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
