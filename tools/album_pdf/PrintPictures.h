#pragma once

// Pictures at print quality: from the album folder's own files, upright, at no more than
// kPrintDpi at the size they are printed (never enlarged), photos as JPEG and drawings
// without loss, and nothing in them but pixels.

#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QList>
#include <QSize>
#include <QSizeF>
#include <QString>

#include <deque>
#include <future>
#include <utility>

namespace zorvel::pictures {
struct Picture;
}

namespace zorvel::pdf {

inline constexpr double kPrintDpi = 300;
inline constexpr double kPointsPerInch = 72;
inline constexpr int kPrintJpegQuality = 88;

// A picture ready to be placed on a page.
struct PrintPicture {
    QSize upright;   // the source's size the right way up, which decides the printed shape
    QSize pixels;    // the size it is embedded at
    QByteArray jpeg; // the JPEG to embed, when it is embedded as JPEG
    QImage image;    // the pixels to embed without loss, otherwise
    bool passedThrough = false; // the file's own JPEG data, only its metadata left out
    QString problem;            // why the picture cannot be used; empty when it can

    bool ok() const { return problem.isEmpty(); }
};

// The largest size with the source's proportions that fits box (points).
QSizeF fittedSize(QSize upright, QSizeF box);

// The pixel size a picture printed at printed (points) needs: at most kPrintDpi, never more
// than the source has.
QSize printPixels(QSize upright, QSizeF printed);

// Makes a picture the album's check read and found sound ready to be printed to fit box
// (points). The decoded picture is upright already.
PrintPicture printPicture(const pictures::Picture &picture, QSizeF box);

// Pictures made ready for print, by pictureKey().
using PrintPictures = QHash<QString, PrintPicture>;
QString pictureKey(const QString &path, QSizeF box);

// Makes decoded pictures ready for print on worker threads while the caller goes on decoding
// the next; at most kInFlight at once, since each holds a whole decoded picture. Each result
// depends on its picture alone, so the order work finishes in changes nothing.
class PrintQueue {
public:
    static constexpr std::size_t kInFlight = 2;

    ~PrintQueue();
    void add(const QString &path, const pictures::Picture &picture, const QList<QSizeF> &boxes);
    // Waits for everything added and hands it over.
    PrintPictures take();

private:
    using Batch = QList<std::pair<QString, PrintPicture>>;
    void collectOldest();

    std::deque<std::future<Batch>> m_pending;
    PrintPictures m_done;
};

} // namespace zorvel::pdf
