#include <QDir>
#include <QFile>

#include <albumformat/AlbumJson.h>
#include <albumformat/Format.h>
#include <pictures/AlbumSource.h>
#include <pictures/Pictures.h>

namespace zorvel::pictures {

namespace {

QString jsonPathIn(const QString &folder) {
    // Named as the user named the folder, so the lines read as album_check's do for it.
    return QDir(folder).filePath(QStringLiteral("album.json"));
}

} // namespace

QString AlbumSource::picturePath(const QString &relative) const {
    return QDir(folder).filePath(relative);
}

AlbumSource readAlbumFolder(const QString &folder, const DecodedPicture &decoded) {
    AlbumSource source;
    source.folder = QDir(folder).absolutePath();
    // What fileInspector() does for the build's check, with the decoded picture
    // handed on instead of dropped.
    const QDir albumDir(source.folder);
    const albumformat::PictureInspector inspect = [&](const QString &path) {
        const Picture picture = readPicture(albumDir.filePath(path));
        if (picture.ok() && decoded)
            decoded(path, picture);
        return picture.problem;
    };
    albumformat::ReadAlbum read = albumformat::readAlbum(jsonPathIn(folder), inspect);
    source.errors = read.check.errors;
    source.warnings = read.check.warnings;
    if (read.album)
        source.album = std::move(*read.album);
    return source;
}

std::optional<albumformat::Album> peekAlbum(const QString &folder) {
    QFile file(jsonPathIn(folder));
    albumformat::Album album;
    QString error;
    // Not read at all past the album's limit: the check that follows refuses it by its size.
    if (!file.open(QIODevice::ReadOnly) || file.size() > albumformat::kMaxAlbumFileBytes ||
        !albumformat::parseAlbum(file.readAll(), &album, &error))
        return std::nullopt;
    return album;
}

} // namespace zorvel::pictures
