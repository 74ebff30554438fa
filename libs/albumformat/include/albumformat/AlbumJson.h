#pragma once

// Reading and writing album.json.
//
//   readAlbum()   the file checked by every rule of AlbumCheck.h, then read: the album, or
//                 every fault found (what the build, the PDF and any tool should use).
//   parseAlbum()  JSON already checked (by the build), read without the rules: the program's
//                 compiled album and tests that vary a sound album.
//   writeAlbum()  the album as album_import writes it: keys in the format's order, two-space
//                 indentation, UTF-8.

#include <QByteArray>
#include <QJsonObject>
#include <QString>

#include <albumformat/Album.h>
#include <albumformat/AlbumCheck.h>
#include <optional>

namespace zorvel::albumformat {

struct ReadAlbum {
    std::optional<Album> album; // set exactly when check.passed()
    AlbumCheck check;           // the faults (and warnings) found, as album_check prints them
};

// Checks the album.json at jsonPath (and, through inspectPicture, the picture files it names)
// and reads it when it passed. Without an inspector the picture files are not looked at.
ReadAlbum readAlbum(const QString &jsonPath, const PictureInspector &inspectPicture = {});

// Reads album.json without checking it beyond what reading needs. Returns false and leaves a
// short explanation in *error for malformed JSON or an album without questions, participants
// or years.
bool parseAlbum(const QByteArray &json, Album *album, QString *error);
// The same from a parsed JSON object (no error for a missing part: an empty list is read).
Album albumFromObject(const QJsonObject &object);

// How album.json is laid out when written.
enum class JsonLayout {
    // Keys in the format's order, two-space indentation, one member or element per line,
    // non-ASCII text as UTF-8: the layout of album/album.json, which album_import writes.
    HandKept,
    // QJsonDocument's own layout (keys sorted, four-space indentation): what the build writes
    // for the album it carries.
    Sorted,
};

// album.json for the album. Empty descriptions are left out; the introduction is written as
// its lines. Text is written as it is held: a lone UTF-16 surrogate is written escaped, so
// reading it back finds it.
QByteArray writeAlbum(const Album &album, JsonLayout layout = JsonLayout::HandKept);
// The album as a JSON object with the same members.
QJsonObject albumObject(const Album &album);

} // namespace zorvel::albumformat
