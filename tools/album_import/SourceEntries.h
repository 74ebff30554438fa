#pragma once

// A folder of the teacher's source folder as the import reads it: every entry the disk holds,
// nothing dropped in silence. Qt's own listing leaves out a name that is not UTF-8 without a
// word; here such a name (a zip made on Windows writes Windows-1251) is read as Windows-1251
// when that makes sense of it, and refused with its bytes shown otherwise. A symbolic link is
// taken as what it leads to when that is inside the source folder, and refused, naming the
// link, when it leads outside. Hidden files and links that lead nowhere are left out with a
// warning each.

#include "ImportParts.h"

#include <QList>
#include <QString>

namespace zorvel::import {

struct SourceEntry {
    QString name; // as the teacher reads it
    QString path; // where it is read from: a path Qt opens, whatever bytes the name is made of
    bool folder = false;

    // As QFileInfo names them, so loops over a folder read the same either way.
    QString fileName() const { return name; }
    QString filePath() const { return path; }
    bool isDir() const { return folder; }
    QString suffix() const;
    QString completeBaseName() const;
};

// The files and folders in the folder at path (read from there; shown names it in messages,
// relative to the source folder), in name order, leaving out what operating systems leave in
// folders (Thumbs.db, .DS_Store ...). What cannot be taken is an error in faults, what is left
// out a warning; sourceRoot is the source folder, which links must not lead out of.
QList<SourceEntry> sourceEntries(const QString &path, const QString &shown,
                                 const QString &sourceRoot, ImportFaults &faults);

} // namespace zorvel::import
