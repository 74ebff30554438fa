#pragma once

#include "CheckedPictures.h"
#include "ImportParts.h"

#include <QDir>
#include <QHash>

namespace zorvel::import {

// The classmates' photos (kind Photo, from photos/) or heroes (kind Hero, from heroes/), each
// named by the classmate's number: by that number, from 1. Each picture is read and checked
// as the build would, unless checked says an earlier import read the very same file.
QHash<qsizetype, SourcePicture> readClassmatePictures(const QDir &source,
                                                      albumformat::PictureKind kind,
                                                      const QList<Classmate> &classmates,
                                                      CheckedPictures &checked,
                                                      ImportFaults &faults);

// The school years in archive/, one folder each, at most albumformat::kMaxYears, their photos
// captioned by their file names.
QList<ArchiveYear> readArchive(const QDir &source, CheckedPictures &checked, ImportFaults &faults);

} // namespace zorvel::import
