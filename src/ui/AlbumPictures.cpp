#include "ui/AlbumPictures.h"

#include <QHash>

namespace zorvel {

class AlbumPictureCache {
public:
    QHash<QString, QPixmap> pictures;
};

QPixmap albumPicture(const Album &album, const QString &path) {
    // Decoding all 52 pictures up front would cost start-up time for pictures
    // the user may never open; each is decoded the first time a view needs it.
    if (!album.pictureCache)
        album.pictureCache = std::make_shared<AlbumPictureCache>();
    QHash<QString, QPixmap> &pictures = album.pictureCache->pictures;
    auto it = pictures.constFind(path);
    if (it == pictures.constEnd())
        it = pictures.insert(path, QPixmap(album.pictureRoot + path, "JPG"));
    return *it;
}

QColor swatchColour(const Rgb &colour) {
    return QColor(colour.red, colour.green, colour.blue);
}

int decodedPictureCount(const Album &album) {
    return album.pictureCache ? int(album.pictureCache->pictures.size()) : 0;
}

} // namespace zorvel
