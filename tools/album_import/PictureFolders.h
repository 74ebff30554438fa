#pragma once

#include "CheckedPictures.h"
#include "ClassAnswers.h"
#include "ImportParts.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>

namespace zorvel::import {

// Files that operating systems and cameras leave in folders: never pictures of the class.
bool ignoredFile(const QString &name);

// What a folder of the source holds, in name order: its files and folders, without the ones
// ignoredFile() leaves out. Every folder of the source is listed here.
QList<QFileInfo> folderEntries(const QDir &folder);

// The classmates' pictures of one kind, and how they were found.
struct ClassmatePictures {
    QHash<qsizetype, SourcePicture> byNumber; // by the classmate's number, from 1
    qsizetype foundByName = 0;
    qsizetype foundByNumber = 0;
};

// The classmates' photos (kind Photo, from photos/) or heroes (kind Hero, from heroes/), each
// named after the classmate (see ClassmateNames) or by their number. Each picture is read and
// checked as the build would, unless checked says an earlier import read the very same file.
ClassmatePictures readClassmatePictures(const QDir &source, albumformat::PictureKind kind,
                                        const ClassAnswers &answers, CheckedPictures &checked,
                                        ImportFaults &faults);

// The school years in archive/, one folder each, at most albumformat::kMaxYears, their photos
// captioned by their file names.
QList<ArchiveYear> readArchive(const QDir &source, CheckedPictures &checked, ImportFaults &faults);

} // namespace zorvel::import
