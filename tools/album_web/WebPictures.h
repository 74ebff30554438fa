#pragma once

// Pictures for the web pages: from the album folder's own files, upright, at the size a page
// shows them and at twice that for sharp screens, never larger than the source, and nothing in
// them but pixels (no Exif, XMP, IPTC or comment: where and when a phone took a photo stays in
// the album folder).

#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QList>
#include <QSize>
#include <QString>

#include <toolkit/WorkQueue.h>

namespace zorvel::pictures {
struct Picture;
}

namespace zorvel::web {

// How a picture fills the box it is shown in.
enum class Fit {
    Contain, // the whole picture, as large as fits
    Cover,   // the centre of the picture, cut to the box's proportions, filling it
};

// A place on the pages where pictures are shown, its box in CSS pixels.
struct Placement {
    const char *name; // part of the picture files' names
    QSize box;
    Fit fit;

    friend bool operator==(const Placement &, const Placement &) = default;
};

// A classmate's card on the class page: the photo, cut like the window's photo panel.
inline constexpr Placement kCard{"card", QSize(160, 205), Fit::Cover};
// The photo and the hero on a classmate's page, side by side on a wide screen.
inline constexpr Placement kPortrait{"page", QSize(320, 400), Fit::Contain};
// A school year's photo on its page, as large as the page's column.
inline constexpr Placement kArchive{"year", QSize(960, 720), Fit::Contain};

inline constexpr int kJpegQuality = 82;
// Twice the pixels on a screen that packs them twice as densely: artefacts there are half as
// large to the eye, so a lower quality looks the same and keeps the files small.
inline constexpr int kJpegQualityDense = 68;

// One file of a picture.
struct PictureFile {
    QByteArray bytes;
    QSize size;         // its pixels
    QString suffix;     // ".jpg" or ".png"
    bool passedThrough; // the source's own JPEG data, only its metadata left out
};

// A picture made ready for one placement.
struct WebPicture {
    QList<PictureFile> files; // at the size shown, then at twice that when the source has it
    QString problem;          // why it could not be made; empty when it could

    bool ok() const { return problem.isEmpty() && !files.isEmpty(); }
    // The size it is shown at, in CSS pixels.
    QSize shown() const { return files.isEmpty() ? QSize() : files.first().size; }
};

// The part of a picture of the given size that a placement shows (all of it, or its centre cut
// to the box's proportions).
QRect shownRegion(QSize upright, const Placement &placement);
// The pixels a file for the placement has, at scale 1 or 2: the shown region fitted into the
// box times scale, never more than the region has.
QSize filePixels(QSize upright, const Placement &placement, int scale);

// Makes a picture the album's check decoded and found sound (upright already) ready for a
// placement.
WebPicture webPicture(const pictures::Picture &picture, const Placement &placement);

// Made-ready pictures, by album path and placement name.
using WebPictures = QHash<QString, WebPicture>;
QString pictureKey(const QString &path, const Placement &placement);

// Makes a decoded picture ready for each of its placements on a worker thread of queue, while
// the caller goes on decoding the next.
using PictureQueue = toolkit::WorkQueue<WebPicture>;
void makeReady(PictureQueue &queue, const QString &path, const pictures::Picture &picture,
               const QList<Placement> &placements);

} // namespace zorvel::web
