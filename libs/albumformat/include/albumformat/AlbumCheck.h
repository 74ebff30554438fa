#pragma once

// The album's rules, checked on a file (as the build does) or on an album in memory (as the
// import does before it writes one), with the same messages either way.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <albumformat/Album.h>
#include <functional>

namespace zorvel::albumformat {

// What checking an album found. Errors stop the build; warnings do not.
// Every line reads "<album.json path>: <entry>: <problem>", where the entry is a path into the
// JSON such as `participants[3] ("Име04,Презиме04,Фамилия04").colour[1]`.
struct AlbumCheck {
    QStringList errors;
    QStringList warnings;

    bool passed() const { return errors.isEmpty(); }
};

// What is wrong with the picture file an album names, given the path as album.json writes it
// (relative to the album folder), or an empty string when the picture is sound. Decoding
// pictures is not this library's work: pictures::fileInspector() gives the build's own.
// Called once per distinct path.
using PictureInspector = std::function<QString(const QString &path)>;

// Checks the album.json at jsonPath: its JSON, every rule of the format, the pictures it names
// through inspectPicture (skipped without one), and pictures/*.jpg beside it that no entry
// uses (a warning).
AlbumCheck checkAlbumFile(const QString &jsonPath, const PictureInspector &inspectPicture = {});

// Checks album.json text as if it were read from fileName, which only names it in messages;
// no folder is looked at beyond what inspectPicture does.
AlbumCheck checkAlbumJson(const QByteArray &json, const QString &fileName,
                          const PictureInspector &inspectPicture = {});

// Checks an album in memory by the same rules, exactly as it would be written (writeAlbum()):
// what passes here passes the build's check of the written file, pictures aside. Messages name
// fileName as the file check of the written album would.
AlbumCheck checkAlbum(const Album &album, const QString &fileName,
                      const PictureInspector &inspectPicture = {});

} // namespace zorvel::albumformat
