#include "SiteFolder.h"

#include "WebSite.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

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

bool writeSite(toolkit::ReplacedFolder &out, const Site &site) {
    for (const SiteFile &file : site.files)
        if (!out.write(file.path, file.bytes))
            return false;
    return out.commit();
}

} // namespace zorvel::web
