#pragma once

#include "ImportParts.h"

#include <QByteArray>
#include <QDir>

namespace zorvel::import {

// A fault when outDir exists and is anything but an empty folder or an earlier import, so a
// mistyped OUT_DIR never wipes the teacher's own files.
void checkOutputFolder(const QString &outDir, ImportFaults &faults);

// What the album folder is made of.
struct AlbumFolder {
    QByteArray albumJson;
    QList<SourcePicture> pictures; // copied from the source folder into pictures/
};

// Makes outDir hold exactly folder, whole or not at all: the folder is made beside outDir and
// renamed into place, an earlier import moved aside first and removed only once the new one
// is in place. Warns when outDir is inside a git working tree.
void replaceOutputFolder(const QString &outDir, const QDir &source, const AlbumFolder &folder,
                         ImportFaults &faults);

} // namespace zorvel::import
