#include "SiteFolder.h"

#include "WebSite.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace zorvel::web {

namespace {

struct Text {
    Q_DECLARE_TR_FUNCTIONS(AlbumWeb)
};

// Marks a folder this tool made and lists its files, so a later run may replace it and
// nothing else.
constexpr auto kMarkerFile = ".album_web";
constexpr QByteArrayView
    kMarkerHeading("Made by album_web. A new run replaces this whole folder.\n");

QString cannotWrite(const QString &outDir, const QString &why) {
    return Text::tr("album_web: cannot write %1: %2").arg(outDir, why);
}

// The path with every folder that exists resolved, so a folder reached two ways is seen as one.
QString resolved(const QString &path) {
    QFileInfo info(QDir::cleanPath(QDir(path).absolutePath()));
    QStringList rest;
    while (!info.exists() && !info.isRoot() && !info.fileName().isEmpty()) {
        rest.prepend(info.fileName());
        info = QFileInfo(info.absolutePath());
    }
    QString base = info.exists() ? info.canonicalFilePath() : info.absoluteFilePath();
    for (const QString &part : rest)
        base += u'/' + part;
    return QDir::cleanPath(base);
}

bool within(const QString &path, const QString &folder) {
    return path == folder || path.startsWith(folder.endsWith(u'/') ? folder : folder + u'/');
}

// Whether every entry in dir is a file the marker lists, or a folder of such.
bool onlyOurFiles(const QString &dir) {
    QFile marker(QDir(dir).filePath(QLatin1StringView(kMarkerFile)));
    if (!marker.open(QIODevice::ReadOnly))
        return false;
    const QByteArray text = marker.readAll();
    if (!text.startsWith(kMarkerHeading))
        return false;
    QSet<QString> listed;
    for (const QByteArray &line : text.mid(kMarkerHeading.size()).split('\n'))
        if (!line.isEmpty())
            listed.insert(QString::fromUtf8(line));
    listed.insert(QLatin1StringView(kMarkerFile));
    QDirIterator entries(dir, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                         QDirIterator::Subdirectories);
    const QDir root(dir);
    while (entries.hasNext()) {
        const QFileInfo entry(entries.next());
        if (entry.isSymLink())
            return false;
        if (entry.isDir())
            continue;
        if (!listed.contains(root.relativeFilePath(entry.filePath())))
            return false;
    }
    return true;
}

QByteArray markerText(const Site &site) {
    QByteArray text = kMarkerHeading.toByteArray();
    for (const SiteFile &file : site.files)
        text += file.path.toUtf8() + '\n';
    return text;
}

// A temporary folder is made for its owner's eyes only; the album's folder is made as any other
// folder the user makes, readable by whom their umask allows (a web server, say).
void giveUsualPermissions(const QString &dir) {
#ifdef Q_OS_UNIX
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::chmod(QFile::encodeName(dir).constData(), 0777 & ~mask);
#else
    Q_UNUSED(dir);
#endif
}

bool writeNewFile(const QString &path, const QByteArray &bytes, QString *why) {
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly) && file.write(bytes) == bytes.size() &&
        file.flush()) {
        file.close();
        if (file.error() == QFileDevice::NoError)
            return true;
    }
    *why = QStringLiteral("%1: %2").arg(path, file.errorString());
    return false;
}

// Why outDir may not be replaced, or an empty string.
QString occupied(const QString &outDir) {
    const QFileInfo out(outDir);
    if (out.isSymLink())
        return cannotWrite(outDir, Text::tr("it is a symbolic link; name a folder of its own"));
    if (!out.exists())
        return {};
    if (!out.isDir())
        return cannotWrite(outDir, Text::tr("it is a file, not a folder"));
    const QDir dir(outDir);
    if (dir.isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System))
        return {};
    if (!onlyOurFiles(outDir))
        return cannotWrite(outDir, Text::tr("it holds files album_web did not make; choose a new "
                                            "or empty folder"));
    return {};
}

} // namespace

QString outputFolderProblem(const QString &outDir, const QString &albumDir) {
    if (within(resolved(outDir), resolved(albumDir)))
        return cannotWrite(outDir, Text::tr("it is inside the album folder; choose a folder "
                                            "outside it"));
    return occupied(outDir);
}

QString replaceOutputFolder(const QString &outDir, const Site &site) {
    const QFileInfo out(outDir);
    const QString parent = out.absolutePath();
    if (!QDir().mkpath(parent))
        return cannotWrite(outDir, Text::tr("the folder %1 cannot be made").arg(parent));
    // Made beside the final folder, so moving it there is a rename on the same disk.
    QTemporaryDir staging(parent + QStringLiteral("/.") + out.fileName() +
                          QStringLiteral("-web-XXXXXX"));
    if (!staging.isValid())
        return cannotWrite(outDir, staging.errorString());
    giveUsualPermissions(staging.path());
    const QDir stage(staging.path());
    QString why;
    for (const SiteFile &file : site.files) {
        const QString path = stage.filePath(file.path);
        if (!QDir().mkpath(QFileInfo(path).absolutePath()) || !writeNewFile(path, file.bytes, &why))
            return cannotWrite(outDir, why.isEmpty() ? path : why);
    }
    if (!writeNewFile(stage.filePath(QLatin1StringView(kMarkerFile)), markerText(site), &why))
        return cannotWrite(outDir, why);

    // Looked at again right before it is replaced: something may have changed since the start.
    if (const QString problem = occupied(outDir); !problem.isEmpty())
        return problem;
    QString aside;
    if (out.exists()) {
        aside = staging.path() + QStringLiteral("-old");
        if (!QDir().rename(out.absoluteFilePath(), aside))
            return cannotWrite(outDir, Text::tr("it cannot be replaced (is a file in it open "
                                                "elsewhere?)"));
    }
    if (!QDir().rename(staging.path(), out.absoluteFilePath())) {
        if (!aside.isEmpty())
            QDir().rename(aside, out.absoluteFilePath());
        return cannotWrite(outDir, Text::tr("it cannot be made"));
    }
    staging.setAutoRemove(false);
    if (!aside.isEmpty())
        QDir(aside).removeRecursively();
    return {};
}

} // namespace zorvel::web
