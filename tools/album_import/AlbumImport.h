#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace zorvel {

struct ImportOptions {
    QString sourceDir; // the answers (.csv, .xlsx or .ods), photos/, heroes/, archive/ and
                       // optionally introduction.txt
    QString outDir;    // the album folder to make: album.json and pictures/
    QString webAddress = QStringLiteral("www.example.org"); // shown in the window's title
};

struct ImportReport {
    QStringList errors;   // every fault found; when there is one, nothing was written
    QStringList warnings; // worth reading, but the album was written
    QStringList notes;    // after the faults: how to write what several of them got wrong
    QString summary;      // what was imported, on success (and, on lines of their own, the
                          // columns of e-mail addresses left out)

    bool succeeded() const { return errors.isEmpty(); }
};

// Turns what a teacher collects into an album folder that the build takes with
// -DZORVEL_ALBUM. The album is checked by the build's own rules (albumformat::checkAlbum())
// before anything is written, so the build takes what the import writes. Every fault is collected,
// naming the file (relative to the source folder), the row or column and what to do. The output
// folder is written whole or not at all: it is made beside its final place and moved there at the
// end; an existing folder is replaced only when it is empty or holds nothing but an earlier import.
ImportReport importAlbum(const ImportOptions &options);

// How a cell that spans several lines is stored as one answer: its lines joined by the
// program's own line break (CR LF), so the answer shows on those lines.
QString answerFromCell(const QString &cell);

// File names compared as people expect: "2" before "10", letter case aside.
bool naturalLess(const QString &a, const QString &b);

} // namespace zorvel
