#pragma once

// The album as a book: a title page, a contents page whose entries link to their pages, a
// page (or more) for each classmate and for each school year's photos, page numbers, an
// outline, document metadata and structure tags, written through cairo's PDF surface with
// every line laid out by Pango.

#include "PrintPictures.h"

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QSizeF>
#include <QString>

#include <albumformat/Album.h>

namespace zorvel::pictures {
struct AlbumSource;
}

namespace zorvel::pdf {

using pictures::AlbumSource;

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

// The boxes (points) each picture the album names is printed in on the paper, by path: known
// before any picture is read, so each can be made ready as soon as it is decoded.
QHash<QString, QList<QSizeF>> pictureBoxes(const albumformat::Album &album, Paper paper);

// Writes the book; a picture not among ready is read from the album folder.
BookResult writeAlbumBook(const AlbumSource &source, const BookOptions &options,
                          PrintPictures ready = {});

} // namespace zorvel::pdf
