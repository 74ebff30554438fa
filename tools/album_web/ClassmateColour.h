#pragma once

#include <QString>

#include <albumformat/Album.h>

namespace zorvel::web {

// The Bulgarian name the page gives a classmate's favourite colour, as the window names its
// swatch for screen readers.
QString classmateColourName(const albumformat::Participant &classmate);

} // namespace zorvel::web
