#pragma once

// Rules for the album's texts and keys that the JSON parser does not enforce.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <albumformat/Format.h>
#include <optional>

namespace zorvel::albumformat {

// Where a text is shown decides what it may hold.
enum class TextKind {
    Caption,        // a classmate's menu item: one line, at most kMaxCaptionCharacters
    ArchiveCaption, // a year's or a photo's menu item: one line, at most kMaxArchiveCaption...
    Line,           // one line with no length limit (the web address in the window title)
    Text,           // shown in the text box: line breaks allowed
};

// What is wrong with the text, or nothing: more than kMaxTextCharacters, a lone UTF-16
// surrogate, a control character (a line break only where kind allows it), nothing but spaces
// or invisible characters, a caption too long. An empty text is "empty text".
std::optional<QString> textProblem(const QString &text, TextKind kind);

// Characters as a reader counts them (a letter with its combining accents is one).
qsizetype visibleLength(const QString &text);

// A key given twice in one object: the JSON parser keeps the second without a word.
struct DuplicateKey {
    QVariantList path; // to the object: keys (QString) and indices (qsizetype)
    QString key;
    qsizetype firstOffset = 0; // byte offsets of the two keys in the file
    qsizetype secondOffset = 0;
};
// Scans JSON that QJsonDocument has already parsed without error.
QList<DuplicateKey> duplicateKeys(const QByteArray &json);

// The known key closest to an unknown one, if it is a plausible slip (a letter or two off, or
// a different case), or an empty string.
QString nearestKey(const QString &key, const QStringList &known);

} // namespace zorvel::albumformat
