#pragma once

#include "content/Album.h"

namespace zorvel {

// Fills album with the texts and colours of album/album.json. Its body is
// written by tools/album_compile at build time; Album::builtIn() calls it once.
void fillBuiltInAlbum(Album &album);

} // namespace zorvel
