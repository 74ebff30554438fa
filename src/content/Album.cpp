#include "content/Album.h"

#include <albumformat/AlbumJson.h>

namespace zorvel {

bool Album::fromJson(const QByteArray &json, const QString &pictureRoot, Album *album,
                     QString *error) {
    albumformat::Album read;
    if (!albumformat::parseAlbum(json, &read, error))
        return false;
    Album result;
    static_cast<albumformat::Album &>(result) = std::move(read);
    result.pictureRoot = pictureRoot;
    *album = std::move(result);
    return true;
}

} // namespace zorvel
