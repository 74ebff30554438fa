#include "content/BuiltInAlbum.h"

#include <QtCore/qglobal.h>

// The album's pictures are a resource compiled into this static library; naming
// it here keeps the linker from dropping it with nothing else referring to it.
static void registerAlbumPictures() {
    Q_INIT_RESOURCE(zorvel_album_pictures);
}

namespace zorvel {

namespace {

// Where the build puts the album's pictures among the program's resources.
constexpr auto kBuiltInRoot = ":/album/";

} // namespace

Album Album::freshBuiltIn() {
    static const bool registered = (registerAlbumPictures(), true);
    Q_UNUSED(registered);
    Album compiled;
    fillBuiltInAlbum(compiled);
    compiled.pictureRoot = QString::fromLatin1(kBuiltInRoot);
    return compiled;
}

const Album &Album::builtIn() {
    static const Album album = freshBuiltIn();
    return album;
}

} // namespace zorvel
