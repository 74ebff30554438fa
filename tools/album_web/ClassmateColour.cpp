#include "ClassmateColour.h"

#include "views/ColourNames.h"

namespace zorvel::web {

QString classmateColourName(const albumformat::Participant &classmate) {
    const albumformat::Rgb &colour = classmate.colour;
    return colourName(colour.red, colour.green, colour.blue);
}

} // namespace zorvel::web
