#include "FavouriteColour.h"

#include <QRegularExpression>

#include <array>

namespace zorvel {
namespace {

constexpr int kMaxComponent = 255;

struct BulgarianColour {
    // Masculine, feminine, neuter and plural; some words have one form for all.
    const char16_t *forms[4];
    QRgb rgb; // the value Qt gives the English name of the same colour
};

// Kept to colours children name; each takes Qt's value for the matching English name, so
// "червен" and "red" give the same swatch.
const BulgarianColour kBulgarianColours[] = {
    {{u"бял", u"бяла", u"бяло", u"бели"}, 0xffffff},                                 // white
    {{u"черен", u"черна", u"черно", u"черни"}, 0x000000},                            // black
    {{u"сив", u"сива", u"сиво", u"сиви"}, 0x808080},                                 // grey
    {{u"червен", u"червена", u"червено", u"червени"}, 0xff0000},                     // red
    {{u"розов", u"розова", u"розово", u"розови"}, 0xffc0cb},                         // pink
    {{u"оранжев", u"оранжева", u"оранжево", u"оранжеви"}, 0xffa500},                 // orange
    {{u"жълт", u"жълта", u"жълто", u"жълти"}, 0xffff00},                             // yellow
    {{u"зелен", u"зелена", u"зелено", u"зелени"}, 0x008000},                         // green
    {{u"светлозелен", u"светлозелена", u"светлозелено", u"светлозелени"}, 0x90ee90}, // lightgreen
    {{u"тъмнозелен", u"тъмнозелена", u"тъмнозелено", u"тъмнозелени"}, 0x006400},     // darkgreen
    {{u"тюркоазен", u"тюркоазна", u"тюркоазно", u"тюркоазни"}, 0x40e0d0},            // turquoise
    {{u"син", u"синя", u"синьо", u"сини"}, 0x0000ff},                                // blue
    {{u"светлосин", u"светлосиня", u"светлосиньо", u"светлосини"}, 0xadd8e6},        // lightblue
    {{u"небесносин", u"небесносиня", u"небесносиньо", u"небесносини"}, 0x87ceeb},    // skyblue
    {{u"тъмносин", u"тъмносиня", u"тъмносиньо", u"тъмносини"}, 0x00008b},            // darkblue
    {{u"лилав", u"лилава", u"лилаво", u"лилави"}, 0x800080},                         // purple
    {{u"виолетов", u"виолетова", u"виолетово", u"виолетови"}, 0xee82ee},             // violet
    {{u"кафяв", u"кафява", u"кафяво", u"кафяви"}, 0xa52a2a},                         // brown
    {{u"бежов", u"бежова", u"бежово", u"бежови"}, 0xf5f5dc},                         // beige
    {{u"бордо", u"бордо", u"бордо", u"бордо"}, 0x800000},                            // maroon
    {{u"златист", u"златиста", u"златисто", u"златисти"}, 0xffd700},                 // gold
    {{u"сребрист", u"сребриста", u"сребристо", u"сребристи"}, 0xc0c0c0},             // silver
};

// "светло син", "светло-синьо" and "светлосин" are the same colour, as are "light blue" and
// "lightblue" (Qt's names have no blanks).
QString squeezed(const QString &text) {
    QString result;
    for (const QChar ch : text)
        if (!ch.isSpace() && ch != u'-')
            result += ch.toLower();
    return result;
}

std::optional<QColor> bulgarianColour(const QString &name) {
    for (const BulgarianColour &colour : kBulgarianColours)
        for (const char16_t *form : colour.forms)
            if (name == QStringView(form))
                return QColor::fromRgb(colour.rgb);
    return std::nullopt;
}

// "R, G, B" and its variants: an optional "rgb(", three runs of digits, each pair apart by
// blanks with at most one comma or semicolon among them, and an optional ")". Read in one pass
// from left to right, never going back: a regular expression for the same text backtracks
// for minutes over a cell of long blank runs ("1", blanks, "1", blanks, "1x").
std::optional<std::array<QStringView, 3>> colourComponents(QStringView text) {
    const qsizetype size = text.size();
    qsizetype i = 0;
    const auto skipBlanks = [&] {
        const qsizetype start = i;
        while (i < size && text.at(i).isSpace())
            ++i;
        return i - start;
    };
    if (text.startsWith(u"rgb", Qt::CaseInsensitive)) {
        i = 3;
        skipBlanks();
        if (i >= size || text.at(i) != u'(')
            return std::nullopt;
        ++i;
    }
    std::array<QStringView, 3> components;
    for (std::size_t c = 0; c < components.size(); ++c) {
        if (c == 0) {
            skipBlanks();
        } else {
            qsizetype apart = skipBlanks();
            if (i < size && (text.at(i) == u',' || text.at(i) == u';')) {
                ++i;
                apart += 1 + skipBlanks();
            }
            if (apart == 0)
                return std::nullopt;
        }
        const qsizetype start = i;
        while (i < size && text.at(i).isDigit())
            ++i;
        if (i == start)
            return std::nullopt;
        components[c] = text.sliced(start, i - start);
    }
    skipBlanks();
    if (i < size && text.at(i) == u')')
        ++i;
    if (i != size)
        return std::nullopt;
    return components;
}

QString howToWrite() {
    return QStringLiteral("write it as \"R, G, B\" (e.g. \"0, 153, 0\"), as \"#RRGGBB\" (e.g. "
                          "\"#009900\"), as an English colour name (e.g. \"green\", \"light "
                          "blue\") or as one of %1, in any form (червен, червена, червено, "
                          "червени)")
        .arg(bulgarianColourNames().join(QStringLiteral(", ")));
}

} // namespace

QStringList bulgarianColourNames() {
    QStringList names;
    for (const BulgarianColour &colour : kBulgarianColours)
        names << QString::fromUtf16(colour.forms[0]);
    return names;
}

ParsedColour parseFavouriteColour(const QString &text) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return {std::nullopt, QStringLiteral("no colour given; ") + howToWrite()};

    if (const auto components = colourComponents(trimmed)) {
        int rgb[3] = {};
        for (int i = 0; i < 3; ++i) {
            const QStringView number = components->at(i);
            bool ok = false;
            rgb[i] = number.toInt(&ok);
            if (!ok || rgb[i] > kMaxComponent)
                return {std::nullopt,
                        QStringLiteral("\"%1\": %2 is outside 0..255; each of red, green and "
                                       "blue is a whole number from 0 to 255")
                            .arg(trimmed, number)};
        }
        return {QColor(rgb[0], rgb[1], rgb[2]), {}};
    }

    static const QRegularExpression hex(QStringLiteral("^#(?:[0-9a-f]{3}|[0-9a-f]{6})$"),
                                        QRegularExpression::CaseInsensitiveOption);
    if (trimmed.startsWith(u'#')) {
        if (hex.match(trimmed).hasMatch())
            return {QColor::fromString(trimmed), {}};
        return {std::nullopt, QStringLiteral("\"%1\" is not a colour in the form \"#RRGGBB\": "
                                             "after # come six hexadecimal digits 0-9, A-F "
                                             "(e.g. \"#009900\")")
                                  .arg(trimmed)};
    }

    const QString name = squeezed(trimmed);
    if (const std::optional<QColor> colour = bulgarianColour(name))
        return {colour, {}};
    // Qt also knows "transparent", which no swatch can show.
    const QColor english = QColor::fromString(name);
    static const QRegularExpression letters(QStringLiteral("^[a-z]+$"));
    if (letters.match(name).hasMatch() && english.isValid() && english.alpha() == kMaxComponent)
        return {english, {}};
    return {std::nullopt, QStringLiteral("unknown colour \"%1\"; %2").arg(trimmed, howToWrite())};
}

} // namespace zorvel
