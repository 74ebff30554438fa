#pragma once

// A folder a tool makes whole and puts in place of the old one in one step: album_import's
// album folder, the web album's folder. At every moment the folder holds a complete result, the
// old one or the new one, and only what the tool itself wrote there is ever replaced.
//
//   claim()   takes the lock beside OUT (a second run on the same OUT stops with one line),
//             removes what an interrupted run of the same tool left beside it (saying so in one
//             line), and checks that OUT may be replaced: it does not exist, is an empty folder,
//             or holds nothing but the files the tool's last run listed in its marker file. A
//             symbolic link, a mount point or anything else anywhere inside is a refusal naming
//             the first such path, and nothing is changed.
//   write(), place()
//             the new folder's files, made in a hidden staging folder beside OUT, each flushed
//             to the disk.
//   commit()  writes the marker listing every file, swaps the staging folder for OUT (Linux:
//             renameat2 with RENAME_EXCHANGE; elsewhere, or on a file system without it, OUT
//             is moved aside first and moved back if the new one cannot take its place), then
//             removes the old folder.
//
// Every failure is one line in the terms of the person running the tool, naming OUT or the
// file as it will be called there, never the staging folder: the disk is full, no permission
// to write in a folder, and so on. Once a step has failed, later steps do nothing.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace zorvel::toolkit {

struct FolderOwner {
    // The tool's name as messages say it ("album_import"); its marker file in OUT is this name
    // after a dot (".album_import"), so each tool replaces only its own folders.
    QString tool;
    // A short word naming its staging folders beside OUT: ".<OUT>-<tag>-XXXXXX".
    QString tag;
    // For a marker written by an earlier version of the tool, which listed no files: whether
    // that version made the file or folder at relativePath. Without it such a folder is refused.
    std::function<bool(const QString &relativePath, bool isFolder)> earlierVersionMade;
};

class ReplacedFolder {
public:
    ReplacedFolder(const QString &outDir, FolderOwner owner);
    ~ReplacedFolder(); // removes the staging folder unless commit() succeeded; frees the lock
    ReplacedFolder(const ReplacedFolder &) = delete;
    ReplacedFolder &operator=(const ReplacedFolder &) = delete;

    bool claim();

    // The marker's lines after its list of files, as the tool's last run into OUT gave them to
    // commit(); empty when there is none. Read by claim().
    QByteArray earlierNotes() const;

    // A new file at relativePath ('/' between folders, no "..") holding bytes.
    bool write(const QString &relativePath, const QByteArray &bytes);
    // The file at sourcePath (a symbolic link is followed: the folder never holds one) placed at
    // relativePath: a hard link where the disk allows, a copy otherwise. sourceShown names the
    // source in messages.
    bool place(const QString &relativePath, const QString &sourcePath, const QString &sourceShown);

    // notes are kept in the marker after the list of files (see earlierNotes()).
    bool commit(const QByteArray &notes = {});

    bool failed() const;
    // Refusals and failures, one line each, "<path>: <problem>".
    const QStringList &errors() const;
    // What was done besides, worth a line: leftovers removed, an album put back.
    const QStringList &notices() const;

    // The marker file's name in OUT for a tool.
    static QString markerName(const QString &tool);

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace zorvel::toolkit
