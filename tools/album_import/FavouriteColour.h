#pragma once

#include <QColor>
#include <QString>
#include <QStringList>

#include <optional>

namespace zorvel {

struct ParsedColour {
    std::optional<QColor> colour;
    QString problem; // what is wrong and how to write it instead, when there is no colour
};

// A favourite colour as people write it in a form: "R, G, B" (also "rgb(R, G, B)" and with
// semicolons or blanks between the numbers), "#RRGGBB" or "#RGB", an English colour name as Qt
// knows it ("green", "light blue"), or a common Bulgarian colour in any gender or number
// ("червен", "червена", "червено", "червени"). Letter case and surrounding blanks do not matter.
ParsedColour parseFavouriteColour(const QString &text);

// The Bulgarian colours understood, in their masculine form, for messages and the README.
QStringList bulgarianColourNames();

} // namespace zorvel
