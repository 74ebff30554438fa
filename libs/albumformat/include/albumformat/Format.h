#pragma once

// The album format's names and limits: the keys of album.json, what the window has room for,
// and how an album folder names its pictures. Every tool takes them from here.

#include <QLatin1StringView>
#include <QString>
#include <QStringList>

namespace zorvel::albumformat {

inline constexpr auto kAlbumFile = "album.json";

// Keys, in the order a written album.json gives them.
namespace key {
inline constexpr auto webAddress = "webAddress";
inline constexpr auto introduction = "introduction";
inline constexpr auto questions = "questions";
inline constexpr auto participants = "participants";
inline constexpr auto years = "years";
// in a participant
inline constexpr auto caption = "caption";
inline constexpr auto answers = "answers";
inline constexpr auto colour = "colour";
inline constexpr auto colourName = "colourName"; // optional: the colour's word, as written
inline constexpr auto photo = "photo";
inline constexpr auto hero = "hero";
inline constexpr auto photoDescription = "photoDescription";
inline constexpr auto heroDescription = "heroDescription";
// in a year (caption, then)
inline constexpr auto photos = "photos";
// in an archive photo (caption, then)
inline constexpr auto picture = "picture";
inline constexpr auto description = "description";
} // namespace key

// The keys each object may hold, in the order a written album.json gives them.
const QStringList &albumKeys();
const QStringList &participantKeys();
const QStringList &yearKeys();
const QStringList &photoKeys();

// The window has one photo menu per school year, godin_a to godin_e.
inline constexpr qsizetype kMaxYears = 5;
// A colour is [red, green, blue], each a whole number in this range.
inline constexpr int kColourComponents = 3;
inline constexpr int kMinColourComponent = 0;
inline constexpr int kMaxColourComponent = 255;
// Menu captions of these lengths still fit a 1024 x 768 screen in the menu font, even in its
// widest letters: a classmate's menu on its own, and the archive menu with a year's photo menu
// open beside it. Counted in characters as a reader counts them (see visibleLength()).
inline constexpr qsizetype kMaxCaptionCharacters = 40;
inline constexpr qsizetype kMaxArchiveCaptionCharacters = 30;
// The largest picture accepted, in pixels (decoding and checking pictures is the pictures
// library's work; the limit is part of the format).
inline constexpr qint64 kMaxPicturePixels = 50'000'000;

// Albums keep their pictures in this folder; a picture file there that no entry uses is worth
// a warning.
inline constexpr auto kPicturesFolder = "pictures";
inline constexpr auto kPictureSuffix = ".jpg";

// Where a picture is shown.
enum class PictureKind {
    Photo,   // a classmate's sample photo
    Hero,    // a classmate's favourite hero
    Archive, // a school year's photo
};

// The name, without folder or extension, that a picture made for an album entry gets:
// "photo-07" and "hero-07" for the seventh classmate, "archive-2-03" for the third photo of the
// second year. Indices count from 0; the names count from 1, two digits at least, the way a
// teacher numbers classmates.
QString pictureBaseName(PictureKind kind, qsizetype index, qsizetype yearIndex = 0);
// A classmate's number as pictures and messages show it: 7 -> "07".
QString classmateNumber(qsizetype number);

} // namespace zorvel::albumformat
