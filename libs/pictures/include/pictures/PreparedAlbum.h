#pragma once

#include <QString>
#include <QStringList>

namespace zorvel::pictures {

// Writes into outDir the album as the program carries it, from the (already checked) album
// at jsonPath, whose files are only read:
//   outDir/album.json  the same album, each picture path naming the prepared picture;
//   outDir/album.qrc   the resource file listing every prepared picture under /album;
//   the pictures:      a picture that is carried as it is keeps its own path when that path is
//                      plain (pictures/ then letters, digits, '.', '_', '-', ending in .jpg);
//                      every other one is named converted/<role>-<entry>.jpg, so no file name
//                      the author chose ever reaches the build's own files. A file used in two
//                      roles that need different pictures gets one per role.
// Returns the problems, each "<album.json>: <picture path>: <problem>"; empty on success.
QStringList prepareAlbum(const QString &jsonPath, const QString &outDir);

} // namespace zorvel::pictures
