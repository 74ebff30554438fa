#include "SourceEntries.h"

#include "SpreadsheetText.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStringDecoder>

#include <algorithm>
#include <optional>
#include <toolkit/WriteProblem.h>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace zorvel::import {

namespace {

struct Text {
    Q_DECLARE_TR_FUNCTIONS(SourceEntries)
};

// What operating systems and file managers leave in folders, hidden or not: never the class's.
bool systemLitter(const QString &name) {
    static const QStringList kNames = {
        QStringLiteral("Thumbs.db"),      QStringLiteral("desktop.ini"),
        QStringLiteral(".DS_Store"),      QStringLiteral(".directory"),
        QStringLiteral(".localized"),     QStringLiteral(".Trashes"),
        QStringLiteral(".fseventsd"),     QStringLiteral(".Spotlight-V100"),
        QStringLiteral(".TemporaryItems")};
    return kNames.contains(name, Qt::CaseInsensitive) || name.startsWith(u"._") ||
           name.startsWith(u".Trash-");
}

bool controlCharacter(QChar c) {
    return c.unicode() < 0x20 || (c.unicode() >= 0x7F && c.unicode() <= 0x9F);
}

// The name's bytes as a reader can tell them apart: ASCII as it is, every other byte \xNN.
QString escapedBytes(const QByteArray &bytes) {
    QString shown;
    for (const char byte : bytes) {
        const auto u = static_cast<uchar>(byte);
        if (u >= 0x20 && u < 0x7F)
            shown += QLatin1Char(byte);
        else
            shown += QStringLiteral("\\x%1").arg(uint(u), 2, 16, QChar(u'0'));
    }
    return shown;
}

// The name as the teacher reads it: its UTF-8, or its Windows-1251 when it is not UTF-8 and
// that gives letters rather than control characters; nothing when it is neither.
std::optional<QString> readableName(const QByteArray &bytes) {
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    const QString name = utf8.decode(bytes);
    if (!utf8.hasError())
        return name;
    const QString windows1251 = fromWindows1251(bytes);
    if (std::any_of(windows1251.begin(), windows1251.end(), controlCharacter))
        return std::nullopt;
    return windows1251;
}

#ifdef Q_OS_UNIX
QByteArray realPath(const QByteArray &path, int *errorNumber) {
    char resolved[PATH_MAX];
    if (!::realpath(path.constData(), resolved)) {
        *errorNumber = errno;
        return {};
    }
    return QByteArray(resolved);
}

QByteArray linkTarget(const QByteArray &path) {
    QByteArray target(PATH_MAX, '\0');
    const ssize_t length = ::readlink(path.constData(), target.data(), size_t(target.size()));
    return length < 0 ? QByteArray() : target.left(length);
}

// A path Qt can open for a name whose bytes are not UTF-8: Qt's file names are Unicode and
// would not find it. The file is opened for its path alone and stays open while the import
// runs; /proc/self/fd/N then leads to it.
QString pathByDescriptor(const QByteArray &path) {
#ifdef Q_OS_LINUX
    const int fd = ::open(path.constData(), O_PATH | O_CLOEXEC);
    if (fd >= 0)
        return QStringLiteral("/proc/self/fd/%1").arg(fd);
#else
    Q_UNUSED(path);
#endif
    return {};
}
#endif

} // namespace

QString SourceEntry::suffix() const {
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot < 0 ? QString() : name.mid(dot + 1);
}

QString SourceEntry::completeBaseName() const {
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot < 0 ? name : name.left(dot);
}

QList<SourceEntry> sourceEntries(const QString &path, const QString &shown,
                                 const QString &sourceRoot, ImportFaults &faults) {
    QList<SourceEntry> entries;
    const auto warn = [&](const QString &where, const QString &problem) {
        faults.warnings
            << QCoreApplication::translate("AlbumImport", "%1: warning: %2").arg(where, problem);
    };
#ifdef Q_OS_UNIX
    const QByteArray folder = QFile::encodeName(path);
    int errorNumber = 0;
    const QByteArray root = realPath(QFile::encodeName(sourceRoot), &errorNumber);
    DIR *dir = ::opendir(folder.constData());
    if (!dir) {
        faults.error(shown, toolkit::readProblem(errno));
        return entries;
    }
    while (const dirent *entry = ::readdir(dir)) {
        const QByteArray bytes(entry->d_name);
        if (bytes == "." || bytes == "..")
            continue;
        const QByteArray full = folder + '/' + bytes;
        const std::optional<QString> name = readableName(bytes);
        if (!name) {
            faults.error(shown + u'/' + escapedBytes(bytes),
                         Text::tr("the name is neither UTF-8 nor Windows-1251, so it cannot "
                                  "be read; rename it"));
            continue;
        }
        const QString where = shown + u'/' + *name;
        if (systemLitter(*name))
            continue;
        struct stat status {};
        if (::lstat(full.constData(), &status) != 0)
            continue; // gone since the folder was read
        if (S_ISLNK(status.st_mode)) {
            const QByteArray real = realPath(full, &errorNumber);
            if (real.isEmpty()) {
                warn(where, errorNumber == ELOOP
                                ? Text::tr("a link that leads round in a circle; left out")
                                : Text::tr("a link to %1, which does not exist; left out")
                                      .arg(QFile::decodeName(linkTarget(full))));
                continue;
            }
            if (root.isEmpty() || !real.startsWith(root + '/')) {
                faults.error(where, Text::tr("a link to %1, outside the source folder; put a "
                                             "copy of it here instead")
                                        .arg(QFile::decodeName(real)));
                continue;
            }
            if (::stat(full.constData(), &status) != 0)
                continue;
        }
        if (name->startsWith(u'.')) {
            warn(where, S_ISDIR(status.st_mode)
                            ? Text::tr("a hidden folder (its name starts with a dot); left out")
                            : Text::tr("a hidden file (its name starts with a dot); left out"));
            continue;
        }
        if (!S_ISDIR(status.st_mode) && !S_ISREG(status.st_mode)) {
            warn(where, Text::tr("neither a file nor a folder; left out"));
            continue;
        }
        QString access = path + u'/' + *name;
        if (QFile::encodeName(access) != full) {
            access = pathByDescriptor(full);
            if (access.isEmpty()) {
                faults.error(where, Text::tr("the name is not UTF-8, so it cannot be read here; "
                                             "rename it"));
                continue;
            }
        }
        entries.append({*name, access, S_ISDIR(status.st_mode)});
    }
    ::closedir(dir);
#else
    // Names are Unicode on Windows and macOS: Qt lists them all.
    for (const QFileInfo &info : QDir(path).entryInfoList(
             QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System)) {
        const QString where = shown + u'/' + info.fileName();
        if (systemLitter(info.fileName()))
            continue;
        if (info.isSymLink() &&
            !QFileInfo(info.canonicalFilePath())
                 .absoluteFilePath()
                 .startsWith(QFileInfo(sourceRoot).canonicalFilePath() + u'/')) {
            faults.error(where, Text::tr("a link to %1, outside the source folder; put a copy "
                                         "of it here instead")
                                    .arg(info.symLinkTarget()));
            continue;
        }
        if (info.fileName().startsWith(u'.') || info.isHidden()) {
            warn(where, info.isDir()
                            ? Text::tr("a hidden folder (its name starts with a dot); left out")
                            : Text::tr("a hidden file (its name starts with a dot); left out"));
            continue;
        }
        entries.append({info.fileName(), info.filePath(), info.isDir()});
    }
#endif
    std::sort(entries.begin(), entries.end(),
              [](const SourceEntry &a, const SourceEntry &b) { return a.name < b.name; });
    return entries;
}

} // namespace zorvel::import
