#pragma once

#include "ImportParts.h"

#include <QByteArray>
#include <QDir>

#include <toolkit/ReplacedFolder.h>

namespace zorvel::import {

// The album folders album_import makes: its marker file, its staging folders' names, and the
// files its earlier versions made before the marker listed them.
toolkit::FolderOwner albumFolderOwner();

// What the album folder is made of.
struct AlbumFolder {
    QByteArray albumJson;
    QList<SourcePicture> pictures;               // copied from the source folder into pictures/
    QList<std::pair<QString, QByteArray>> drawn; // file name under pictures/, its bytes
    QByteArray checkedPictures; // CheckedPictures::toText(), kept in the marker file
};

// Makes out (already claimed) hold exactly folder, whole or not at all, and warns when it is
// inside a git working tree.
void writeOutputFolder(toolkit::ReplacedFolder &out, const QString &outDir, const QDir &source,
                       const AlbumFolder &folder, ImportFaults &faults);

} // namespace zorvel::import
