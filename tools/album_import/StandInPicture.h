#pragma once

#include <QByteArray>
#include <QString>

#include <albumformat/Format.h>

namespace zorvel::import {

// The picture shown for a classmate who handed in no photo (kind Photo) or no hero (kind Hero):
// a neutral grey figure on a light ground, drawn here at the size its panel shows, the same for
// every such classmate. A baseline JPEG, so the build carries it as it is.
QByteArray standInPicture(albumformat::PictureKind kind);

// Its file name under pictures/ ("no-photo.jpg", "no-hero.jpg").
QString standInFileName(albumformat::PictureKind kind);

// What it shows, for screen readers, in the album's language.
QString standInDescription(albumformat::PictureKind kind);

} // namespace zorvel::import
