#include "content/BuiltInAlbum.h"

namespace zorvel {

namespace {

// Where the build puts the album's pictures among the program's resources.
constexpr auto kBuiltInRoot = ":/album/";

} // namespace

Album Album::freshBuiltIn() {
    Album compiled;
    fillBuiltInAlbum(compiled);
    compiled.m_pictureRoot = QString::fromLatin1(kBuiltInRoot);
    return compiled;
}

const Album &Album::builtIn() {
    static const Album album = freshBuiltIn();
    return album;
}

} // namespace zorvel
