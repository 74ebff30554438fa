#pragma once

#include "content/Album.h"

#include <QColor>
#include <QPixmap>
#include <QString>

namespace zorvel {

// The album's picture at path (relative to the album's picture root), decoded the first time
// any view asks for it and then the same QPixmap for every later request, by any window on
// this album or a copy of it.
QPixmap albumPicture(const Album &album, const QString &path);
// How many distinct pictures the album has decoded so far.
int decodedPictureCount(const Album &album);

// A favourite colour as the swatch shows it.
QColor swatchColour(const Rgb &colour);

} // namespace zorvel
