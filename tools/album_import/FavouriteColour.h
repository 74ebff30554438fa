#pragma once

#include <QColor>
#include <QString>
#include <QStringList>

#include <optional>

namespace zorvel {

struct ParsedColour {
    std::optional<QColor> colour;
    QString problem; // what is wrong, when there is no colour
    // The problem is a colour written in no way the import knows: colourGuide() says how to
    // write one (said once, after all faults, however many rows have such a colour).
    bool needsGuide = false;
    // The colour's word as written, blanks at the ends left out and runs of blanks made one
    // ("Златиста"), when the colour was given as a word: the swatch goes by it. Empty for
    // numbers.
    QString name = {};
};

// A favourite colour as people write it in a form: "R, G, B" (also "rgb(R, G, B)" and with
// semicolons or blanks between the numbers), "#RRGGBB" or "#RGB", an English colour name as Qt
// knows it ("green", "light blue"), or a Bulgarian colour word in any gender or number
// ("червен", "червена", "червено", "червени"; every word the window names a swatch with). A
// Bulgarian word gives the shade the window names by that word. Letter case, blanks and hyphens
// inside ("светло-синьо") do not matter for reading it; the word is kept as written.
ParsedColour parseFavouriteColour(const QString &text);

// The Bulgarian colours understood, in their masculine form, for messages and the README.
QStringList bulgarianColourNames();

// How a colour may be written, with every Bulgarian colour understood.
QString colourGuide();

} // namespace zorvel
