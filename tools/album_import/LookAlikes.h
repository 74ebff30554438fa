#pragma once

// Latin and Cyrillic letters that look the same: a Latin "a" typed into "Николa" on a keyboard
// left in English shows as "Никола" everywhere, yet a search of the PDF for "Никола" does not
// find it and a picture named "Никола.jpg" is not hers. Words that mix the two alphabets are
// found here, with the word written in one of them where every odd letter has a twin.

#include <QList>
#include <QString>

namespace zorvel::import {

struct MixedWord {
    QString word; // as written
    // The letters of the alphabet the word is not written in, in order, once each: those that
    // oneScript replaces, or, without it, those of the alphabet the word uses less.
    QString oddOnes;
    bool oddAreLatin = true;
    QString oneScript; // the word in one alphabet (Cyrillic where it can be); empty if neither
};

// Every word of text that holds both Latin and Cyrillic letters, once each, in order.
QList<MixedWord> mixedWords(const QString &text);

// The text with each mixed word written in one alphabet where it can be: what a reader sees.
QString withoutLookAlikes(const QString &text);

} // namespace zorvel::import
