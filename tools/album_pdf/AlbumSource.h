#pragma once

// The one place album_pdf reads an album folder: checked with the rules the build applies, so
// an album the build refuses is refused here with the same lines, then parsed.

#include "content/Album.h"

#include <QString>
#include <QStringList>

namespace zorvel::pdf {

struct AlbumSource {
    Album album;
    QString folder;       // the album folder; picture paths are relative to it
    QStringList errors;   // non-empty: the album is refused
    QStringList warnings; // worth saying, not worth stopping for

    bool ok() const { return errors.isEmpty(); }
    QString picturePath(const QString &relative) const;
};

AlbumSource readAlbumFolder(const QString &folder);

} // namespace zorvel::pdf
