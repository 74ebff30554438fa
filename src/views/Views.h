#pragma once

#include <QString>

namespace zorvel {

class Album;

// What a view writes into the text box, as pure functions of the album so
// they can be checked without a window.

// The heading line, then for every question "Въпрос: " + question, the
// participant's answer and an empty line; every line ended by CR LF.
QString participantText(const Album &album, int index);

// The archive title: the opening words, then the year's menu caption.
QString archiveTitle(const QString &yearCaption);

} // namespace zorvel
