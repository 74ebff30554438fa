#pragma once

#include "content/Album.h"

namespace zorvel {

// Fills album with the texts and colours of the album the build was given. Its body is
// written by tools/album_compile at build time; Album::freshBuiltIn() calls it.
void fillBuiltInAlbum(Album &album);

} // namespace zorvel
