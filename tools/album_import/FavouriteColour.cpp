#include "FavouriteColour.h"

#include <QCoreApplication>
#include <QRegularExpression>

#include <array>
#include <colour/ColourWords.h>

namespace zorvel {
namespace {

struct Text {
    Q_DECLARE_TR_FUNCTIONS(FavouriteColour)
};

constexpr int kMaxComponent = 255;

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
    for (const colour::ColourWord &word : colour::kColourWords)
        for (const char16_t *form : word.forms)
            if (form && name == QStringView(form))
                return QColor(word.red, word.green, word.blue);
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

} // namespace

QStringList bulgarianColourNames() {
    QStringList names;
    for (const colour::ColourWord &word : colour::kColourWords)
        names << QString::fromUtf16(word.forms[0]);
    return names;
}

QString colourGuide() {
    return QCoreApplication::translate(
               "AlbumImport",
               "A favourite colour is written as \"R, G, B\" (e.g. \"0, 153, 0\"), as "
               "\"#RRGGBB\" (e.g. \"#009900\"), as an English colour name (e.g. \"green\", "
               "\"light blue\") or as one of these Bulgarian colours, in any form (червен, "
               "червена, червено, червени): %1.")
        .arg(bulgarianColourNames().join(QStringLiteral(", ")));
}

ParsedColour parseFavouriteColour(const QString &text) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return {std::nullopt,
                QCoreApplication::translate("AlbumImport",
                                            "no colour given; write it as the list below says"),
                true};

    if (const auto components = colourComponents(trimmed)) {
        int rgb[3] = {};
        for (int i = 0; i < 3; ++i) {
            const QStringView number = components->at(i);
            bool ok = false;
            rgb[i] = number.toInt(&ok);
            if (!ok || rgb[i] > kMaxComponent)
                return {std::nullopt,
                        Text::tr("\"%1\": %2 is outside 0..255; each of red, green and "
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
        return {std::nullopt, Text::tr("\"%1\" is not a colour in the form \"#RRGGBB\": "
                                       "after # come six hexadecimal digits 0-9, A-F "
                                       "(e.g. \"#009900\")")
                                  .arg(trimmed)};
    }

    const QString name = squeezed(trimmed);
    const QString written = trimmed.simplified();
    if (const std::optional<QColor> colour = bulgarianColour(name))
        return {colour, {}, false, written};
    // Qt also knows "transparent", which no swatch can show.
    const QColor english = QColor::fromString(name);
    static const QRegularExpression letters(QStringLiteral("^[a-z]+$"));
    if (letters.match(name).hasMatch() && english.isValid() && english.alpha() == kMaxComponent)
        return {english, {}, false, written};
    return {std::nullopt,
            QCoreApplication::translate("AlbumImport",
                                        "unknown colour \"%1\"; write it as the list below says")
                .arg(trimmed),
            true};
}

} // namespace zorvel
