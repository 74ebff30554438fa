#pragma once

// How a tool that makes something for the families from an album folder (its PDF, its web
// pages) reads it: through the album format library, checked with the rules the build applies
// (pictures decoded by the build's own reader), so an album the build refuses is refused with
// the same lines album_check prints.

#include <QString>
#include <QStringList>

#include <albumformat/Album.h>
#include <functional>
#include <optional>

namespace zorvel::pictures {

struct Picture;

struct AlbumSource {
    albumformat::Album album;
    QString folder;       // the album folder, absolute; picture paths are relative to it
    QStringList errors;   // non-empty: the album is refused
    QStringList warnings; // worth saying, not worth stopping for

    bool ok() const { return errors.isEmpty(); }
    QString picturePath(const QString &relative) const;
};

// Called with each picture the check decoded and found sound (path as album.json names it),
// so the tool can use it without decoding it a second time.
using DecodedPicture = std::function<void(const QString &path, const Picture &)>;

// Reads and checks album.json in folder and every picture it names.
AlbumSource readAlbumFolder(const QString &folder, const DecodedPicture &decoded = {});

// The album as album.json stands, read without the rules, to plan the pages before the check
// runs; nothing when it cannot even be read.
std::optional<albumformat::Album> peekAlbum(const QString &folder);

} // namespace zorvel::pictures
