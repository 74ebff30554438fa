#pragma once

// A JPEG file's marker segments, walked by one reader: the structure check, the header reader
// and the metadata stripper all use it, so they agree on where each segment starts and ends and
// on where a scan's entropy-coded data stops.

#include <QByteArrayView>

namespace zorvel::pictures::jpeg {

// Marker codes: the byte after FF.
inline constexpr uchar kMarkerPrefix = 0xFF;
inline constexpr uchar kTem = 0x01;
inline constexpr uchar kSof0 = 0xC0; // a baseline frame; C0 to CF start frames, but for three:
inline constexpr uchar kDht = 0xC4;
inline constexpr uchar kJpgExtension = 0xC8;
inline constexpr uchar kDac = 0xCC;
inline constexpr uchar kSofLast = 0xCF;
inline constexpr uchar kRst0 = 0xD0;
inline constexpr uchar kRst7 = 0xD7;
inline constexpr uchar kSoi = 0xD8;
inline constexpr uchar kEoi = 0xD9;
inline constexpr uchar kSos = 0xDA;
inline constexpr uchar kApp0 = 0xE0;
inline constexpr uchar kApp2 = 0xE2;
inline constexpr uchar kApp14 = 0xEE;
inline constexpr uchar kAppLast = 0xEF;
inline constexpr uchar kCom = 0xFE;
inline constexpr qsizetype kMarkerSize = 2;
inline constexpr qsizetype kLengthSize = 2;

// Whether the bytes start as a JPEG does, with the start-of-image marker.
bool startsJpeg(QByteArrayView bytes);
// Whether the marker starts a frame (SOF0 to SOF15; not DHT, JPG or DAC, which share the range).
bool startsFrame(uchar marker);

// One marker, with its segment where it has one.
struct Segment {
    uchar marker = 0;
    qsizetype start = 0;    // where the walk came to it, fill bytes (FF) before the marker included
    qsizetype markerAt = 0; // the FF right before the marker code
    // What follows the segment's length; empty for the markers that have none (SOI, EOI, TEM,
    // RST0 to RST7).
    QByteArrayView payload;
};

// Why a walk ended.
enum class WalkEnd {
    Walking,    // it has not
    EndOfImage, // at the EOI marker, the last segment given
    CutShort,   // the file ends inside a marker or a length, or with no EOI
    StrayByte,  // a byte other than FF where a marker belongs (at stopAt())
    Overrun,    // a length shorter than itself or past the end of the file (claimedLength())
};

// The segments in file order, from the one after the start-of-image marker. The walk reads the
// file once; a scan's entropy-coded data is passed over only when the walk goes past the scan
// (next() or segmentEnd()), so a reader that stops at the first scan never reads the image data.
class SegmentWalk {
public:
    // bytes must start with SOI (startsJpeg()) and outlive the walk.
    explicit SegmentWalk(QByteArrayView bytes);

    // Moves to the next segment; false when the walk has ended, for the reason ended() gives.
    bool next();
    const Segment &segment() const { return m_segment; }
    // One past the current segment's last byte. For a scan header (SOS) that is past the scan's
    // entropy-coded data too: up to the FF of the next marker (FF 00 is a data byte, and restart
    // markers belong to the scan), or the end of the file when no marker follows.
    qsizetype segmentEnd();

    WalkEnd ended() const { return m_ended; }
    // Where the walk stopped: the stray byte, or the length field of an overrunning segment.
    qsizetype stopAt() const { return m_pos; }
    // What the overrunning segment's length field claims.
    qsizetype claimedLength() const { return m_claimedLength; }

private:
    uchar byteAt(qsizetype i) const { return static_cast<uchar>(m_bytes.at(i)); }
    bool stop(WalkEnd why);

    QByteArrayView m_bytes;
    qsizetype m_pos = kMarkerSize; // read so far: past the current segment's length, or the stop
    qsizetype m_end = -1;          // the current segment's end; -1 until a scan's is found
    Segment m_segment;
    bool m_haveSegment = false;
    WalkEnd m_ended = WalkEnd::Walking;
    qsizetype m_claimedLength = 0;
};

} // namespace zorvel::pictures::jpeg
