#pragma once

#include <QString>

#include <albumformat/Album.h>
#include <memory>

namespace zorvel {

using albumformat::ArchivePhoto;
using albumformat::Participant;
using albumformat::Rgb;
using albumformat::SchoolYear;

// Filled and read by the ui layer (ui/AlbumPictures.h): the pictures an album has decoded.
class AlbumPictureCache;

// The album as the program sees it: the album format's texts and colours, and where its
// pictures are found. Pictures are decoded by the ui layer on first use and then shared by
// every copy of this album, so an archive photo that is also a hero picture is the very same
// image, not a copy.
class Album : public albumformat::Album {
public:
    // The album compiled into the program. The build checked its JSON and
    // turned it into code, so there is nothing left to parse or to fail here.
    static const Album &builtIn();
    // A separate album with the same content and no picture decoded yet.
    static Album freshBuiltIn();

    // Reads the album format (see albumformat::parseAlbum()); pictures are looked up under
    // pictureRoot. Returns false and leaves an explanation in *error on malformed input.
    static bool fromJson(const QByteArray &json, const QString &pictureRoot, Album *album,
                         QString *error);

    QString pictureRoot; // prefixed to every picture path: ":/album/" for the built-in album

    // Kept here so that copies share it; only the ui layer knows what it holds.
    mutable std::shared_ptr<AlbumPictureCache> pictureCache;
};

} // namespace zorvel
