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
// Decodes every classmate's photo and hero not decoded yet, as albumPicture() would. The window
// calls it once its first frame is out: a classmate's page is what the first menu offers, and
// in the moment before anyone can have chosen one its pictures are ready, so the first
// classmate chosen waits for no decoding. Archive photos, larger and fewer to look at, still
// wait for their view.
void decodeClassmatePictures(const Album &album);
// How many distinct pictures the album has decoded so far.
int decodedPictureCount(const Album &album);

// A favourite colour as the swatch shows it.
QColor swatchColour(const Rgb &colour);

} // namespace zorvel
