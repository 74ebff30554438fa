#pragma once

#include <QString>
#include <QStringList>

namespace zorvel {

// What checking an album found. Errors stop the build; warnings do not.
// Every line reads "<album.json path>: <entry>: <problem>", where the entry is a path into the
// JSON such as `participants[3] ("Име04,Презиме04,Фамилия04").colour[1]`.
struct AlbumCheck {
    QStringList errors;
    QStringList warnings;

    bool passed() const { return errors.isEmpty(); }
};

// Checks the album JSON at jsonPath and every picture it names. Needs no QGuiApplication
// and no display: pictures are decoded through QImageReader only.
AlbumCheck checkAlbum(const QString &jsonPath);

} // namespace zorvel
