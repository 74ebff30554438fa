#pragma once

// The whole web album as files: the pages, the style sheet, the icon and the pictures, each
// with its path relative to the site's root. Made in memory and written by the caller, so
// nothing is written unless all of it could be made.

#include "WebPictures.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <albumformat/Album.h>
#include <utility>

namespace zorvel::pictures {
struct AlbumSource;
}

namespace zorvel::web {

struct SiteFile {
    QString path; // relative to the site's root, '/' between folders
    QByteArray bytes;
};

struct Site {
    QList<SiteFile> files; // in the order of their paths
    QString problem;       // why the site could not be made; empty when it was
};

// The placements each picture the album names is shown in, by its path in album.json: known
// before any picture is read, so each can be made ready as soon as it is decoded.
QHash<QString, QList<Placement>> picturePlacements(const albumformat::Album &album);

// Makes the site for an album that passed its check. A picture not among ready is read from
// the album folder.
Site makeSite(const pictures::AlbumSource &source, const WebPictures &ready = {});

} // namespace zorvel::web
