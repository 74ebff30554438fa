#pragma once

#include "ImportParts.h"

#include <QDir>
#include <QHash>

namespace zorvel::import {

// Files that operating systems and cameras leave in folders: never pictures of the class.
bool ignoredFile(const QString &name);

// The classmates' photos (kind Photo, from photos/) or heroes (kind Hero, from heroes/), each
// named by the classmate's number: by that number, from 1. Each picture is read and checked
// as the build would.
QHash<qsizetype, SourcePicture> readClassmatePictures(const QDir &source,
                                                      albumformat::PictureKind kind,
                                                      const QList<Classmate> &classmates,
                                                      ImportFaults &faults);

// The school years in archive/, one folder each, at most albumformat::kMaxYears, their photos
// captioned by their file names.
QList<ArchiveYear> readArchive(const QDir &source, ImportFaults &faults);

} // namespace zorvel::import
