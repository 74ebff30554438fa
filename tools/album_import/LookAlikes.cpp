#include "LookAlikes.h"

#include <algorithm>
#include <array>
#include <optional>
#include <utility>

namespace zorvel::import {
namespace {

// Latin letters and the Bulgarian Cyrillic ones drawn the same in the fonts people use; a pair
// either way. (Latin "i" looks like the Ukrainian "і", which no Bulgarian word holds.)
constexpr std::array<std::pair<char16_t, char16_t>, 20> kTwins = {{
    {u'a', u'а'}, {u'c', u'с'}, {u'e', u'е'}, {u'o', u'о'}, {u'p', u'р'},
    {u'x', u'х'}, {u'y', u'у'}, {u'k', u'к'}, {u'A', u'А'}, {u'B', u'В'},
    {u'C', u'С'}, {u'E', u'Е'}, {u'H', u'Н'}, {u'K', u'К'}, {u'M', u'М'},
    {u'O', u'О'}, {u'P', u'Р'}, {u'T', u'Т'}, {u'X', u'Х'}, {u'Y', u'У'},
}};

enum class Script { Other, Latin, Cyrillic };

Script scriptOf(QChar c) {
    if (!c.isLetter())
        return Script::Other;
    switch (c.script()) {
    case QChar::Script_Latin:
        return Script::Latin;
    case QChar::Script_Cyrillic:
        return Script::Cyrillic;
    default:
        return Script::Other;
    }
}

// The twin of a letter in the other alphabet, or a null QChar.
QChar twin(QChar c, bool fromLatin) {
    for (const auto &[latin, cyrillic] : kTwins)
        if (fromLatin ? c == latin : c == cyrillic)
            return QChar(fromLatin ? cyrillic : latin);
    return {};
}

// A word: letters, with the marks that combine with them and the characters that join parts
// of a word ("Анна-Мария", "д'Артанян") left out so each part is judged on its own.
bool inWord(QChar c) {
    return c.isLetter() || c.isMark();
}

// The word in one alphabet if every letter of the other has a twin: Cyrillic first, as the
// album is Bulgarian ("КOTKA" is "КОТКА"), then Latin ("Minecrаft" is "Minecraft").
std::optional<QString> inOneScript(const QString &word, bool toCyrillic) {
    QString result;
    for (const QChar c : word) {
        const bool odd = scriptOf(c) == (toCyrillic ? Script::Latin : Script::Cyrillic);
        const QChar replacement = odd ? twin(c, toCyrillic) : c;
        if (replacement.isNull())
            return std::nullopt;
        result += replacement;
    }
    return result;
}

MixedWord judge(const QString &word, qsizetype latin, qsizetype cyrillic) {
    MixedWord mixed{word, {}, true, {}};
    if (const auto cyrillicWord = inOneScript(word, true)) {
        mixed.oneScript = *cyrillicWord;
    } else if (const auto latinWord = inOneScript(word, false)) {
        mixed.oneScript = *latinWord;
        mixed.oddAreLatin = false;
    } else {
        mixed.oddAreLatin = latin <= cyrillic; // the fewer are the odd ones
    }
    for (const QChar c : word)
        if (scriptOf(c) == (mixed.oddAreLatin ? Script::Latin : Script::Cyrillic) &&
            !mixed.oddOnes.contains(c))
            mixed.oddOnes += c;
    return mixed;
}

template<typename Visit> void forEachMixedWord(const QString &text, Visit visit) {
    qsizetype start = 0;
    while (start < text.size()) {
        if (!inWord(text.at(start))) {
            ++start;
            continue;
        }
        qsizetype end = start;
        qsizetype latin = 0;
        qsizetype cyrillic = 0;
        while (end < text.size() && inWord(text.at(end))) {
            const Script script = scriptOf(text.at(end));
            latin += script == Script::Latin;
            cyrillic += script == Script::Cyrillic;
            ++end;
        }
        if (latin > 0 && cyrillic > 0)
            visit(start, end, judge(text.mid(start, end - start), latin, cyrillic));
        start = end;
    }
}

} // namespace

QList<MixedWord> mixedWords(const QString &text) {
    QList<MixedWord> words;
    forEachMixedWord(text, [&words](qsizetype, qsizetype, MixedWord mixed) {
        if (std::none_of(words.begin(), words.end(),
                         [&mixed](const MixedWord &seen) { return seen.word == mixed.word; }))
            words << std::move(mixed);
    });
    return words;
}

QString withoutLookAlikes(const QString &text) {
    QString result;
    qsizetype copied = 0;
    forEachMixedWord(text, [&](qsizetype start, qsizetype end, const MixedWord &mixed) {
        if (mixed.oneScript.isEmpty())
            return;
        result += QStringView(text).mid(copied, start - copied);
        result += mixed.oneScript;
        copied = end;
    });
    if (copied == 0)
        return text;
    result += QStringView(text).mid(copied);
    return result;
}

} // namespace zorvel::import
