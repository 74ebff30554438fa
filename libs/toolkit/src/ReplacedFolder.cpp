#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSet>
#include <QStorageInfo>

#include <algorithm>
#include <cerrno>
#include <toolkit/ReplacedFolder.h>
#include <toolkit/WriteProblem.h>

#ifdef Q_OS_UNIX
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace zorvel::toolkit {

namespace {

// Messages are translated with the context named in every call: lupdate cannot tell which
// class a tr() in ReplacedFolder::Private's members belongs to.
constexpr QByteArrayView kFileTag("file\t");
// A marker larger than this was not written by a tool: it lists a few hundred files.
constexpr qint64 kMaxMarkerBytes = 16 * 1024 * 1024;
constexpr int kStagingSuffixLength = 6;
constexpr QLatin1StringView kAsideSuffix("-old");

QString joined(const QString &folder, const QString &relative) {
    return relative.isEmpty() ? folder : folder + u'/' + relative;
}

// A relative path the tool may write: '/' between names, none of them empty, "." or "..".
bool plainRelativePath(const QString &path) {
    if (path.isEmpty() || path.contains(u'\\') || path.contains(u'\n') || path.contains(u'\t'))
        return false;
    const QStringList names = path.split(u'/');
    return std::none_of(names.begin(), names.end(), [](const QString &name) {
        return name.isEmpty() || name == u"." || name == u"..";
    });
}

#ifdef Q_OS_UNIX
QByteArray native(const QString &path) {
    return QFile::encodeName(path);
}

// Flushes what is written to the file or folder at path to the disk.
bool syncPath(const QString &path, int *errorNumber) {
    const int fd = ::open(native(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        *errorNumber = errno;
        return false;
    }
    const bool synced = ::fsync(fd) == 0 || errno == EINVAL; // some file systems cannot
    *errorNumber = synced ? 0 : errno;
    ::close(fd);
    return synced;
}

bool writeAll(int fd, const char *data, qint64 size) {
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size_t(size));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += written;
        size -= written;
    }
    return true;
}
#endif

} // namespace

struct ReplacedFolder::Private {
    QString shown;  // OUT as the person gave it: messages name it so
    QString out;    // absolute and clean
    QString parent; // the folder OUT is in
    QString name;   // OUT's own name
    FolderOwner owner;

    std::unique_ptr<QLockFile> lock;
    bool claimed = false;
    bool outExists = false;
    QByteArray earlierNotes;

    QString staging;       // empty until the first file
    QStringList written;   // relative paths, in the order they were written
    QSet<QString> folders; // relative paths of the folders made for them
    bool committed = false;

    QStringList errors;
    QStringList notices;

    QString markerName() const { return ReplacedFolder::markerName(owner.tool); }

    void fail(const QString &where, const QString &problem) {
        errors << where + QStringLiteral(": ") + problem;
    }

    // ".<OUT>-<tag>-XXXXXX", and the same with "-old" after it: the names this tool's runs
    // give the folders they stage and set aside beside OUT, and no other.
    QRegularExpression leftoverPattern() const {
        return QRegularExpression(
            QStringLiteral("^\\.%1-%2-[A-Za-z0-9]{%3}(%4)?$")
                .arg(QRegularExpression::escape(name), QRegularExpression::escape(owner.tag))
                .arg(kStagingSuffixLength)
                .arg(QRegularExpression::escape(kAsideSuffix)));
    }

    bool makeParent();
    bool takeLock();
    void removeLeftovers();
    bool checkOut();
    bool checkTree(const QSet<QString> &listed, bool listedByName);
    bool readMarker(QSet<QString> *listed, bool *listsFiles);
    bool makeStaging();
    bool writeFile(const QString &relativePath, const QByteArray &bytes);
    bool makeFolders(const QString &relative);
    bool flushStaging();
    bool swap(QString *old);
    void writeFailed(const QString &shownPath, int errorNumber, const QString &folder);
};

ReplacedFolder::ReplacedFolder(const QString &outDir, FolderOwner owner)
    : d(std::make_unique<Private>()) {
    d->shown = outDir;
    d->out = QDir::cleanPath(QDir(outDir).absolutePath());
    const QFileInfo info(d->out);
    d->parent = info.absolutePath();
    d->name = info.fileName();
    d->owner = std::move(owner);
}

ReplacedFolder::~ReplacedFolder() {
    if (!d->staging.isEmpty() && !d->committed)
        QDir(d->staging).removeRecursively();
}

QString ReplacedFolder::markerName(const QString &tool) {
    return u'.' + tool;
}

bool ReplacedFolder::failed() const {
    return !d->errors.isEmpty();
}

const QStringList &ReplacedFolder::errors() const {
    return d->errors;
}

const QStringList &ReplacedFolder::notices() const {
    return d->notices;
}

QByteArray ReplacedFolder::earlierNotes() const {
    return d->earlierNotes;
}

bool ReplacedFolder::claim() {
    if (d->name.isEmpty()) {
        d->fail(d->shown,
                QCoreApplication::translate(
                    "ReplacedFolder", "cannot be replaced as a whole; choose a folder inside it"));
        return false;
    }
    d->claimed = true;
    // Where even the folder OUT goes in is still to be made, there is nothing to replace or
    // tidy up: it is made, and locked, once there is a file to write, so a run that stops on
    // faults in its input leaves no trace.
    if (!QFileInfo(d->parent).isDir() && !QFileInfo(d->parent).isSymLink())
        return true;
    if (!d->takeLock()) {
        d->claimed = false;
        return false;
    }
    d->removeLeftovers();
    d->claimed = d->checkOut();
    return d->claimed;
}

bool ReplacedFolder::Private::makeParent() {
    if (QDir().mkpath(parent))
        return true;
    // Said for the nearest folder that exists: that is where permission is missing.
    QString existing = parent;
    while (!QFileInfo(existing).exists() && QFileInfo(existing).absolutePath() != existing)
        existing = QFileInfo(existing).absolutePath();
    fail(shown, QFileInfo(existing).isDir() && !QFileInfo(existing).isWritable()
                    ? QCoreApplication::translate("ReplacedFolder", "cannot be made: %1")
                          .arg(writeProblem(EACCES, existing))
                    : QCoreApplication::translate("ReplacedFolder", "cannot make the folder %1")
                          .arg(parent));
    return false;
}

bool ReplacedFolder::Private::takeLock() {
    // One lock for OUT whichever tool writes it: two tools replacing one folder at once would
    // leave it to the last, and a staging folder of one would look like the other's leftover.
    lock =
        std::make_unique<QLockFile>(parent + QStringLiteral("/.") + name + QStringLiteral(".lock"));
    // A run may take minutes on a slow disk; only a lock whose process is gone is stale.
    lock->setStaleLockTime(0);
    if (lock->tryLock(0))
        return true;
    qint64 pid = 0;
    QString host;
    QString application;
    if (lock->error() == QLockFile::LockFailedError && lock->getLockInfo(&pid, &host, &application))
        fail(shown, QCoreApplication::translate(
                        "ReplacedFolder",
                        "%1 is already writing it (process %2); wait until it has finished "
                        "and run again")
                        .arg(application.isEmpty() ? owner.tool : application)
                        .arg(pid));
    else if (QStorageInfo(parent).isReadOnly())
        writeFailed(shown, EROFS, parent);
    else if (lock->error() == QLockFile::PermissionError || !QFileInfo(parent).isWritable())
        writeFailed(shown, EACCES, parent);
    else
        fail(shown, QCoreApplication::translate("ReplacedFolder", "cannot make its lock file in %1")
                        .arg(parent));
    lock.reset();
    return false;
}

void ReplacedFolder::Private::removeLeftovers() {
    const QRegularExpression pattern = leftoverPattern();
    const QFileInfoList entries = QDir(parent).entryInfoList(
        QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot | QDir::NoSymLinks, QDir::Name);
    QStringList found;
    QString setAside;
    for (const QFileInfo &entry : entries) {
        if (!pattern.match(entry.fileName()).hasMatch())
            continue;
        found << entry.fileName();
        if (entry.fileName().endsWith(kAsideSuffix))
            setAside = entry.absoluteFilePath();
    }
    if (found.isEmpty())
        return;
    // Where OUT could not be swapped in one step it is moved aside first; a run stopped right
    // then leaves no OUT at all, and the folder set aside is put back before anything else.
    if (!setAside.isEmpty() && !QFileInfo(out).exists() && !QFileInfo(out).isSymLink() &&
        QFileInfo(QDir(setAside).filePath(markerName())).isFile() && QDir().rename(setAside, out)) {
        found.removeOne(QFileInfo(setAside).fileName());
        notices << shown + QStringLiteral(": ") +
                       QCoreApplication::translate(
                           "ReplacedFolder",
                           "put back in place; an interrupted %1 had moved it aside")
                           .arg(owner.tool);
    }
    QStringList removed;
    for (const QString &leftover : std::as_const(found))
        if (QDir(QDir(parent).filePath(leftover)).removeRecursively())
            removed << leftover;
    if (!removed.isEmpty())
        notices << shown + QStringLiteral(": ") +
                       QCoreApplication::translate(
                           "ReplacedFolder", "removed what an interrupted %1 left beside it: %2")
                           .arg(owner.tool, removed.join(QStringLiteral(", ")));
}

bool ReplacedFolder::Private::checkOut() {
    const QFileInfo info(out);
    if (info.isSymLink()) {
        fail(shown,
             QCoreApplication::translate(
                 "ReplacedFolder", "a symbolic link (to %1); give the folder itself, or a new "
                                   "folder (nothing was written)")
                 .arg(info.symLinkTarget()));
        return false;
    }
    outExists = info.exists();
    if (!outExists)
        return true;
    if (!info.isDir()) {
        fail(shown, QCoreApplication::translate(
                        "ReplacedFolder",
                        "exists and is not a folder; choose a new folder for the album"));
        return false;
    }
#ifdef Q_OS_UNIX
    struct stat outStatus {};
    struct stat parentStatus {};
    if (::lstat(native(out).constData(), &outStatus) == 0 &&
        ::lstat(native(parent).constData(), &parentStatus) == 0 &&
        outStatus.st_dev != parentStatus.st_dev) {
        fail(shown, QCoreApplication::translate(
                        "ReplacedFolder",
                        "a disk of its own (a mount point), which cannot be replaced as a "
                        "whole; choose a folder inside it, such as %1")
                        .arg(joined(shown, QStringLiteral("album"))));
        return false;
    }
#endif
    const QStringList entries =
        QDir(out).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    if (entries.isEmpty())
        return true;
    QSet<QString> listed;
    bool listsFiles = false;
    if (!readMarker(&listed, &listsFiles)) {
        fail(shown,
             QCoreApplication::translate(
                 "ReplacedFolder", "not empty, and not an album this tool made; choose a new or "
                                   "empty folder (nothing was written)"));
        return false;
    }
    return checkTree(listed, listsFiles);
}

bool ReplacedFolder::Private::readMarker(QSet<QString> *listed, bool *listsFiles) {
    QFile marker(QDir(out).filePath(markerName()));
    const QFileInfo info(marker);
    if (info.isSymLink() || !info.isFile() || info.size() > kMaxMarkerBytes ||
        !marker.open(QIODevice::ReadOnly))
        return false;
    earlierNotes.clear();
    const QList<QByteArray> lines = marker.readAll().split('\n');
    for (qsizetype i = 1; i < lines.size(); ++i) { // the first line says what the file is
        const QByteArray &line = lines.at(i);
        if (line.startsWith(kFileTag)) {
            listed->insert(QString::fromUtf8(line.sliced(kFileTag.size())));
            *listsFiles = true;
        } else if (!line.isEmpty()) {
            earlierNotes += line + '\n';
        }
    }
    return true;
}

// Every path in OUT, in name order and depth first, must be one the marker lists or a folder
// on the way to one; the first that is not is named.
bool ReplacedFolder::Private::checkTree(const QSet<QString> &listed, bool listedByName) {
    QSet<QString> listedFolders;
    for (const QString &file : listed)
        for (qsizetype slash = file.indexOf(u'/'); slash > 0; slash = file.indexOf(u'/', slash + 1))
            listedFolders.insert(file.left(slash));
    const auto made = [&](const QString &relative, bool isFolder) {
        if (!listedByName)
            return owner.earlierVersionMade && owner.earlierVersionMade(relative, isFolder);
        return isFolder ? listedFolders.contains(relative) : listed.contains(relative);
    };
    const std::function<bool(const QString &)> walk = [&](const QString &relative) {
        const QFileInfoList entries = QDir(joined(out, relative))
                                          .entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot |
                                                             QDir::Hidden | QDir::System,
                                                         QDir::Name);
        for (const QFileInfo &entry : entries) {
            const QString path =
                relative.isEmpty() ? entry.fileName() : relative + u'/' + entry.fileName();
            bool ours = false;
            if (entry.isSymLink())
                ours = false; // the tools never make links
            else if (entry.isDir())
                ours = made(path, true) && walk(path);
            else if (entry.isFile())
                ours = path == markerName() || made(path, false);
            if (!ours) {
                if (!entry.isDir() || entry.isSymLink() || !made(path, true))
                    fail(joined(shown, path),
                         QCoreApplication::translate(
                             "ReplacedFolder",
                             "%1 did not make this, and running it again replaces all of "
                             "%2; move it out of %2 first (nothing was written)")
                             .arg(owner.tool, shown));
                return false;
            }
        }
        return true;
    };
    return walk(QString());
}

bool ReplacedFolder::Private::makeStaging() {
    if (!staging.isEmpty())
        return true;
    if (!lock && (!makeParent() || !takeLock() || !checkOut()))
        return false;
    static constexpr QLatin1StringView kLetters(
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789");
    for (int attempt = 0; attempt < 100; ++attempt) {
        QString suffix;
        for (int i = 0; i < kStagingSuffixLength; ++i)
            suffix += kLetters.at(QRandomGenerator::global()->bounded(int(kLetters.size())));
        const QString path = QStringLiteral("%1/.%2-%3-%4").arg(parent, name, owner.tag, suffix);
#ifdef Q_OS_UNIX
        // Private until it is the album: it holds children's photos and answers.
        if (::mkdir(native(path).constData(), 0700) == 0) {
            staging = path;
            return true;
        }
        if (errno != EEXIST) {
            writeFailed(shown, errno, parent);
            return false;
        }
#else
        if (!QFileInfo::exists(path) && QDir().mkdir(path)) {
            staging = path;
            return true;
        }
#endif
    }
    fail(shown,
         QCoreApplication::translate("ReplacedFolder", "cannot write beside it in %1").arg(parent));
    return false;
}

bool ReplacedFolder::Private::makeFolders(const QString &relative) {
    const qsizetype slash = relative.lastIndexOf(u'/');
    if (slash < 0)
        return true;
    const QString folder = relative.left(slash);
    if (folders.contains(folder))
        return true;
    if (!QDir().mkpath(joined(staging, folder))) {
        fail(joined(shown, folder),
             QCoreApplication::translate("ReplacedFolder", "cannot be made in %1").arg(shown));
        return false;
    }
    for (qsizetype s = 0; (s = relative.indexOf(u'/', s + 1)) > 0;)
        folders.insert(relative.left(s));
    return true;
}

void ReplacedFolder::Private::writeFailed(const QString &shownPath, int errorNumber,
                                          const QString &folder) {
    fail(shownPath, QCoreApplication::translate("ReplacedFolder", "cannot be written: %1")
                        .arg(writeProblem(errorNumber, folder)));
}

bool ReplacedFolder::write(const QString &relativePath, const QByteArray &bytes) {
    Q_ASSERT(d->claimed);
    Q_ASSERT(plainRelativePath(relativePath) && relativePath != markerName(d->owner.tool));
    if (failed() || !d->claimed)
        return false;
    return d->writeFile(relativePath, bytes);
}

bool ReplacedFolder::Private::writeFile(const QString &relativePath, const QByteArray &bytes) {
    if (!makeStaging() || !makeFolders(relativePath))
        return false;
    const QString path = joined(staging, relativePath);
    const QString shownPath = joined(shown, relativePath);
#ifdef Q_OS_UNIX
    const int fd = ::open(native(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
        writeFailed(shownPath, errno, parent);
        return false;
    }
    // Flushed now, so the folder swapped in later holds these bytes even if the power fails.
    const bool whole = writeAll(fd, bytes.constData(), bytes.size()) && ::fsync(fd) == 0;
    const int errorNumber = errno;
    if (::close(fd) != 0 || !whole) {
        writeFailed(shownPath, whole ? errno : errorNumber, parent);
        return false;
    }
#else
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly) ||
        file.write(bytes) != bytes.size() || !file.flush()) {
        fail(shownPath, QCoreApplication::translate("ReplacedFolder", "cannot be written: %1")
                            .arg(file.errorString()));
        return false;
    }
#endif
    written << relativePath;
    return true;
}

bool ReplacedFolder::place(const QString &relativePath, const QString &sourcePath,
                           const QString &sourceShown) {
    Q_ASSERT(d->claimed);
    Q_ASSERT(plainRelativePath(relativePath) && relativePath != markerName(d->owner.tool));
    if (failed() || !d->claimed)
        return false;
    if (!d->makeStaging() || !d->makeFolders(relativePath))
        return false;
    const QString target = joined(d->staging, relativePath);
    const auto cannotCopy = [&](const QString &reason) {
        d->fail(sourceShown,
                QCoreApplication::translate("ReplacedFolder", "cannot be copied into %1: %2")
                    .arg(d->shown, reason));
        return false;
    };
#ifdef Q_OS_UNIX
    // A hard link to the file itself, never to a link: the folder must not lead outside.
    if (::linkat(AT_FDCWD, native(sourcePath).constData(), AT_FDCWD, native(target).constData(),
                 AT_SYMLINK_FOLLOW) == 0) {
        d->written << relativePath;
        return true;
    }
    // Another disk, or one without hard links (FAT): a copy.
    const int in = ::open(native(sourcePath).constData(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return cannotCopy(readProblem(errno));
    const int out =
        ::open(native(target).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (out < 0) {
        const int errorNumber = errno;
        ::close(in);
        return cannotCopy(writeProblem(errorNumber, d->parent));
    }
    QByteArray buffer(1 << 20, Qt::Uninitialized);
    int readError = 0;
    int writeError = 0;
    for (;;) {
        const ssize_t got = ::read(in, buffer.data(), size_t(buffer.size()));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            readError = errno;
        if (got <= 0)
            break;
        if (!writeAll(out, buffer.constData(), got)) {
            writeError = errno;
            break;
        }
    }
    if (!readError && !writeError && ::fsync(out) != 0)
        writeError = errno;
    if (::close(out) != 0 && !writeError)
        writeError = errno;
    ::close(in);
    if (readError)
        return cannotCopy(readProblem(readError));
    if (writeError)
        return cannotCopy(writeProblem(writeError, d->parent));
#else
    QFile source(QFileInfo(sourcePath).canonicalFilePath());
    if (!source.copy(target))
        return cannotCopy(source.errorString());
#endif
    d->written << relativePath;
    return true;
}

bool ReplacedFolder::Private::flushStaging() {
#ifdef Q_OS_UNIX
    // The folders' entries (the hard links and the new files' names) reach the disk before the
    // swap makes them the album; the deepest folders first.
    QStringList paths(folders.begin(), folders.end());
    std::sort(paths.begin(), paths.end(),
              [](const QString &a, const QString &b) { return a.count(u'/') > b.count(u'/'); });
    paths << QString();
    for (const QString &folder : std::as_const(paths)) {
        int errorNumber = 0;
        if (!syncPath(joined(staging, folder), &errorNumber)) {
            writeFailed(joined(shown, folder), errorNumber, parent);
            return false;
        }
    }
#endif
    return true;
}

// Puts the staging folder at OUT; *old then names the folder that held the old OUT.
bool ReplacedFolder::Private::swap(QString *old) {
#ifdef Q_OS_LINUX
    const QByteArray from = native(staging);
    const QByteArray to = native(out);
    if (outExists) {
        if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_EXCHANGE) ==
            0) {
            *old = staging;
            return true;
        }
        // File systems without the exchange (FAT, some network ones) take the two renames below.
        if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP) {
            fail(shown, QCoreApplication::translate("ReplacedFolder", "cannot be replaced: %1")
                            .arg(writeProblem(errno, parent)));
            return false;
        }
    } else {
        if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) ==
            0)
            return true;
        if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP) {
            fail(shown, QCoreApplication::translate("ReplacedFolder", "cannot be made: %1")
                            .arg(writeProblem(errno, parent)));
            return false;
        }
    }
#endif
    // OUT is moved aside, then the new folder takes its place; a run stopped between the two
    // leaves the old folder aside, and the next run puts it back (see removeLeftovers()).
    if (outExists) {
        const QString aside = staging + kAsideSuffix;
        if (!QDir().rename(out, aside)) {
            fail(shown,
                 QCoreApplication::translate("ReplacedFolder",
                                             "cannot be replaced; is it open in another program?"));
            return false;
        }
        *old = aside;
    }
    if (QFileInfo::exists(out) || !QDir().rename(staging, out)) {
        if (outExists)
            QDir().rename(*old, out);
        fail(shown, QCoreApplication::translate(
                        "ReplacedFolder", "cannot be replaced; is it open in another program?"));
        return false;
    }
    return true;
}

bool ReplacedFolder::commit(const QByteArray &notes) {
    if (failed() || !d->claimed)
        return false;
    QByteArray marker = QStringLiteral("Made by %1, which replaces this whole folder when it runs "
                                       "again and refuses while anything here is not listed "
                                       "below.\n")
                            .arg(d->owner.tool)
                            .toUtf8();
    for (const QString &file : std::as_const(d->written))
        marker += kFileTag.toByteArray() + file.toUtf8() + '\n';
    marker += notes;
    if (!notes.isEmpty() && !notes.endsWith('\n'))
        marker += '\n';
    // Written last: a staging folder with a marker is complete.
    if (!d->writeFile(markerName(d->owner.tool), marker))
        return false;
    if (!d->flushStaging())
        return false;
#ifdef Q_OS_UNIX
    // Private while the children's photos were written; in place it is an ordinary folder of
    // the user's, with the permissions of any folder made under the umask (a web server must
    // read the web album's). Should this fail, the folder is whole, only as private as made.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    (void)::chmod(native(d->staging).constData(), 0777 & ~mask);
#endif
    // Anything put into OUT while this run was at work would be lost with it.
    const bool existedAtClaim = d->outExists;
    if (!d->checkOut())
        return false;
    if (d->outExists != existedAtClaim) {
        d->fail(d->shown, QCoreApplication::translate(
                              "ReplacedFolder",
                              "was made or removed by another program while this run was at "
                              "work; run again"));
        return false;
    }
    QString old;
    if (!d->swap(&old))
        return false;
    d->committed = true;
#ifdef Q_OS_UNIX
    int ignored = 0;
    syncPath(d->parent, &ignored);
#endif
    if (!old.isEmpty() && !QDir(old).removeRecursively())
        d->notices << d->shown + QStringLiteral(": ") +
                          QCoreApplication::translate(
                              "ReplacedFolder",
                              "the previous folder could not be removed entirely; the next "
                              "run of %1 removes what is left of it")
                              .arg(d->owner.tool);
    return true;
}

} // namespace zorvel::toolkit
