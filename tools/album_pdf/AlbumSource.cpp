#include "AlbumSource.h"

#include "AlbumCheck.h"

#include <QDir>
#include <QFile>

namespace zorvel::pdf {

QString AlbumSource::picturePath(const QString &relative) const {
    return QDir(folder).filePath(relative);
}

AlbumSource readAlbumFolder(const QString &folder) {
    AlbumSource source;
    source.folder = QDir(folder).absolutePath();
    const QString jsonPath = QDir(folder).filePath(QStringLiteral("album.json"));
    // The path as the user gave it, so the lines read as the build's do for the same album.
    const AlbumCheck check = checkAlbum(jsonPath);
    source.errors = check.errors;
    source.warnings = check.warnings;
    if (!check.passed())
        return source;

    QFile file(jsonPath);
    QString error;
    if (!file.open(QIODevice::ReadOnly)) {
        source.errors << QStringLiteral("%1: cannot be read: %2").arg(jsonPath, file.errorString());
    } else if (!Album::fromJson(file.readAll(), source.folder, &source.album, &error)) {
        source.errors << QStringLiteral("%1: %2").arg(jsonPath, error);
    }
    return source;
}

} // namespace zorvel::pdf
