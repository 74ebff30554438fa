#include "ui/AlbumPictures.h"

#include <QHash>

namespace zorvel {

class AlbumPictureCache {
public:
    QHash<QString, QPixmap> pictures;
};

QPixmap albumPicture(const Album &album, const QString &path) {
    // Decoding the pictures up front would cost start-up time; each is decoded the first time
    // a view needs it, or once the window is up (decodeClassmatePictures()).
    if (!album.pictureCache)
        album.pictureCache = std::make_shared<AlbumPictureCache>();
    QHash<QString, QPixmap> &pictures = album.pictureCache->pictures;
    auto it = pictures.constFind(path);
    if (it == pictures.constEnd())
        it = pictures.insert(path, QPixmap(album.pictureRoot + path, "JPG"));
    return *it;
}

void decodeClassmatePictures(const Album &album) {
    for (const Participant &participant : album.participants) {
        albumPicture(album, participant.photo);
        albumPicture(album, participant.hero);
    }
}

QColor swatchColour(const Rgb &colour) {
    return QColor(colour.red, colour.green, colour.blue);
}

int decodedPictureCount(const Album &album) {
    return album.pictureCache ? int(album.pictureCache->pictures.size()) : 0;
}

} // namespace zorvel
