#pragma once

// The album as a book: a title page, a contents page whose entries link to their pages, a
// page (or more) for each classmate and for each school year's photos, page numbers, an
// outline, document metadata and structure tags, written through cairo's PDF surface with
// every line laid out by Pango.

#include <QByteArray>
#include <QDateTime>
#include <QString>

namespace zorvel::pdf {

struct AlbumSource;

enum class Paper { A4, Letter };

struct BookOptions {
    Paper paper = Paper::A4;
    // The creation date written into the PDF; invalid: now.
    QDateTime created;
};

// What a written book holds, for the caller to report.
struct BookResult {
    QByteArray pdf;  // empty when writing failed
    QString problem; // why it failed
    int pages = 0;
    int outlineEntries = 0;
};

BookResult writeAlbumBook(const AlbumSource &source, const BookOptions &options);

} // namespace zorvel::pdf
