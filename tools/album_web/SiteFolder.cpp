#include "SiteFolder.h"

#include "WebSite.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace zorvel::web {

namespace {

// The path with every folder that exists resolved, so a folder reached two ways (a symbolic
// link, "..") is seen as one.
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

// The folder is made private while the children's photos are written into it; the web album in
// place is for a web server to read, so it gets the permissions of any folder the user makes
// (rwxr-xr-x under the usual umask). A folder copied to the school's site as it is would
// otherwise answer every visitor "403 Forbidden".
void giveUsualPermissions(const QString &dir) {
#ifdef Q_OS_UNIX
    const mode_t mask = ::umask(0);
    ::umask(mask);
    // Our own folder, just put in place: should this fail, the album is still whole and right,
    // only as private as it was made.
    (void)::chmod(QFile::encodeName(dir).constData(), 0777 & ~mask);
#else
    Q_UNUSED(dir);
#endif
}

} // namespace

QString insideAlbumProblem(const QString &outDir, const QString &albumDir) {
    const QString out = resolved(outDir);
    const QString album = resolved(albumDir);
    if (out != album && !out.startsWith(album.endsWith(u'/') ? album : album + u'/'))
        return {};
    return QCoreApplication::translate("AlbumWeb", "%1: inside the album folder %2; choose a "
                                                   "folder outside it (nothing was written)")
        .arg(outDir, albumDir);
}

toolkit::FolderOwner siteFolderOwner() {
    return {QStringLiteral("album_web"), QStringLiteral("web"), {}};
}

bool writeSite(toolkit::ReplacedFolder &out, const QString &outDir, const Site &site) {
    for (const SiteFile &file : site.files)
        if (!out.write(file.path, file.bytes))
            return false;
    if (!out.commit())
        return false;
    giveUsualPermissions(outDir);
    return true;
}

} // namespace zorvel::web
