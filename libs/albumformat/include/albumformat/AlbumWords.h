#pragma once

// The album's own words, as its window shows them: the title, and the captions over a
// classmate's pictures and colour. What is made for the families from an album (its PDF, its
// web pages) says the same words.

#include <QString>
#include <QStringView>

namespace zorvel::albumformat {

inline constexpr QStringView kAlbumTitle = u"ИТ - данни за зорвел";
inline constexpr QStringView kPhotoCaption = u"Примерна снимка";
inline constexpr QStringView kHeroCaption = u"Любим герой";
inline constexpr QStringView kColourCaption = u"Предпочитан цвят";

// The window's title: the class's web address, then the album's title.
inline QString windowTitle(const QString &webAddress) {
    return webAddress + QStringLiteral("    ") + kAlbumTitle.toString();
}

} // namespace zorvel::albumformat
