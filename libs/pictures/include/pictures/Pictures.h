#pragma once

// Pictures as people have them (phone JPEGs with Exif only, progressive, greyscale or CMYK
// JPEGs, PNG, WebP, TIFF...) read, checked and turned into what the album window shows: a
// baseline JFIF JPEG of the size its panel needs. Works without a display or a
// QGuiApplication, so the build machine needs none.

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QSize>
#include <QString>

#include <albumformat/AlbumCheck.h>
#include <albumformat/Format.h>
#include <colour/WindowColours.h>

namespace zorvel::pictures {

// Where a picture is shown, which decides its size: a Photo exactly kPhotoSize, cover-cropped
// (the sample photo panel); a Hero fitted within kHeroBox; an Archive photo within kArchiveBox.
using Role = albumformat::PictureKind;

inline constexpr QSize kPhotoSize(160, 205);
inline constexpr QSize kHeroBox(138, 150);
inline constexpr QSize kArchiveBox(457, 193);
inline constexpr qint64 kMaxPixels = albumformat::kMaxPicturePixels;
inline constexpr int kJpegQuality = 90;
// What the window's picture panels show behind a picture: the window's own colour. The program
// carries opaque JPEGs, so a picture's transparent parts are laid onto this colour when it is
// prepared, and a hero cut out on a transparent background keeps its shape in the window.
inline constexpr QRgb kPanelBackground = qRgb(
    colour::kWindowBackground.red, colour::kWindowBackground.green, colour::kWindowBackground.blue);

// A picture file read and decoded, with any EXIF orientation applied.
struct Picture {
    QByteArray bytes; // the file as it is on disk
    QImage image;     // null when the file could not be used
    // Why the file cannot be used, in words a teacher can act on, without the file's name (the
    // caller knows how to name it); empty when the picture is sound.
    QString problem;
    bool rotated = false; // the EXIF orientation turned or mirrored the stored image

    bool ok() const { return problem.isEmpty(); }
};

// Reads a picture file whatever its format (decided by content, not by the file's suffix).
Picture readPicture(const QString &path);
// The album check's picture inspector for an album in albumDir: each path the album names is
// read and decoded here, and its problem (missing, empty, damaged, over the pixel limit, a
// format the build cannot read) returned.
albumformat::PictureInspector fileInspector(const QString &albumDir);
// The same for bytes already in memory.
Picture decodePicture(const QByteArray &bytes);
// What readPicture() would find wrong with the file, or an empty string, with less work where
// the format allows (a JPEG's data is all read and checked, but decoded small): for checking a
// picture that is not shown.
QString pictureFileProblem(const QString &path);

// The size the picture is shown at in the given role: a photo is always kPhotoSize; heroes and
// archive photos keep their aspect and are only ever made smaller, to fit their panel.
QSize shownSize(QSize source, Role role);

// True when the file can be carried into the program as it is: a baseline JFIF JPEG with 8-bit
// YCbCr samples, upright, already at its shown size.
bool conforms(const Picture &picture, Role role);

// The JPEG the program carries for a sound picture in the given role: the file itself when it
// conforms, otherwise a baseline JFIF JPEG (3 components, quality kJpegQuality) of the picture
// cropped and scaled for the role, its transparent parts laid onto the background colour.
QByteArray prepared(const Picture &picture, Role role, QRgb background);

// What kind of JPEG the bytes hold, read from the segments before the image data only.
struct JpegHeader {
    bool jpeg = false;       // starts with SOI and reaches the image data
    bool jfif = false;       // has a JFIF APP0 segment
    bool baseline = false;   // SOF0 frame
    int precision = 0;       // bits per sample
    int components = 0;      // colour components
    bool iccProfile = false; // has an ICC colour profile (APP2) before its image data
};
JpegHeader readJpegHeader(const QByteArray &bytes);

// The JPEG with the segments that describe where, when and with what it was taken left out:
// Exif and XMP (APP1), IPTC (APP13), comments, thumbnails and the other application segments,
// and anything after the end of the image (phones append preview pictures there). What decodes
// the pixels stays as it is: the frame, tables, scans, the JFIF header, the Adobe colour
// transform and an ICC profile. Bytes with nothing to leave out come back unchanged (shared,
// not copied); bytes that are not a readable JPEG come back empty.
QByteArray stripMetadataSegments(const QByteArray &bytes);

// Whether the file's own JPEG can be passed on as it is at that size: upright already, exactly
// that many pixels, 8-bit grey or YCbCr samples every reader decodes the same way, and no ICC
// profile (readers that ignore it would show its colours wrong; the pixels are turned into
// sRGB instead).
bool jpegPassesAsIs(const Picture &picture, QSize pixels);

// Whether the bytes are of a format that holds drawings as often as photos and loses nothing
// (PNG, GIF, BMP): such a picture is kept without loss.
bool losslessSource(const QByteArray &bytes);

// A fresh canvas that holds the pixels and nothing else: no text chunks or comments the source
// carried, no colour profile (colours turned into sRGB first), no density; transparency kept
// only when asked for, otherwise laid onto white.
QImage metadataFreeCanvas(const QImage &source, bool keepAlpha);

} // namespace zorvel::pictures
