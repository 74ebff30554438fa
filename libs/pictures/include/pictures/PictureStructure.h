#pragma once

#include <QByteArray>
#include <QString>

namespace zorvel::pictures {

// A progressive JPEG is stored in scans, each a pass over the whole picture: a camera or an
// editor writes about ten. Decoders take a file's word for how many there are and go over the
// picture once for each, so twenty thousand empty scans in a megabyte take minutes to read.
inline constexpr int kMaxJpegScans = 100;

// What the parts of a picture file say before any decoder reads them.
enum class Structure {
    Plausible,    // every part fits, and a JPEG has no more than kMaxJpegScans scans
    Overrun,      // a part claims more bytes than the file has after it
    TooManyScans, // a JPEG of more than kMaxJpegScans scans
};

// Whether the parts of a PNG or JPEG file fit in the file: every PNG chunk, and every JPEG
// marker segment, with the length it claims, ends before the file does; and whether a JPEG's
// scans are few enough to read in bounded time. Decoders take those lengths on trust and
// allocate what they claim before reading it (libpng sets aside 2 GB for a text chunk that
// claims 0x7fffffff bytes in a file of 50), so a file that overstates them is refused before any
// decoder sees it. Walks the file once; other formats are left to their decoders. When the
// structure is not plausible, why says which part and what it claimed.
Structure checkStructure(const QByteArray &bytes, QString *why = nullptr);
inline bool plausibleStructure(const QByteArray &bytes, QString *why = nullptr) {
    return checkStructure(bytes, why) == Structure::Plausible;
}

} // namespace zorvel::pictures
