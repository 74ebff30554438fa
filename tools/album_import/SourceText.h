#pragma once

// The album's text rules applied to what the teacher wrote, before the album is put together:
// each fault said where the teacher can fix it (a cell, a file or folder name, a line), with
// what to do, so the album check that follows never has to speak of album.json.

#include <QString>
#include <QStringList>

#include <albumformat/TextRules.h>

namespace zorvel::import {

// Where a text comes from, which decides how to tell the teacher to fix it.
enum class TextSource {
    Cell,   // a cell of the answers, or a line of introduction.txt: edit it
    File,   // a picture's file name (without its extension): rename the file
    Folder, // a school year's folder name: rename the folder
    Option, // a command-line option: give another value
};

// Every rule the text breaks as the album would hold it in a place of the given kind: a menu
// caption's length (with a shortened name to use instead), then any control character, broken
// text, or text that is empty or only invisible characters. extension is added to a suggested
// file name.
QStringList textFaults(const QString &text, albumformat::TextKind kind, TextSource source,
                       const QString &extension = {});

// The text cut at a word boundary to at most limit characters as a reader counts them (the
// first word cut by characters when it alone is longer), with no punctuation or dash left at
// its end.
QString shortened(const QString &text, qsizetype limit);

// Whether a picture's or a folder's name is one a camera, a phone or a messenger gave it
// ("IMG_20220301_101512", "DSC01234", "PXL_…", "WhatsApp Image …", a bare date and time):
// shown as a caption, it says nothing of the photo.
bool looksLikeCameraName(const QString &name);

} // namespace zorvel::import
