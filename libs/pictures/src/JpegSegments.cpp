#include <pictures/JpegSegments.h>

namespace zorvel::pictures::jpeg {

namespace {

constexpr uchar kStuffedZero = 0x00; // FF 00 in entropy-coded data is a data byte, not a marker

bool restart(uchar marker) {
    return marker >= kRst0 && marker <= kRst7;
}

// The markers that stand alone, with no length after them.
bool standalone(uchar marker) {
    return marker == kSoi || marker == kEoi || marker == kTem || restart(marker);
}

} // namespace

bool startsJpeg(QByteArrayView bytes) {
    return bytes.size() >= kMarkerSize && static_cast<uchar>(bytes.at(0)) == kMarkerPrefix &&
           static_cast<uchar>(bytes.at(1)) == kSoi;
}

bool startsFrame(uchar marker) {
    return marker >= kSof0 && marker <= kSofLast && marker != kDht && marker != kJpgExtension &&
           marker != kDac;
}

SegmentWalk::SegmentWalk(QByteArrayView bytes)
    : m_bytes(bytes) {}

bool SegmentWalk::stop(WalkEnd why) {
    m_ended = why;
    return false;
}

bool SegmentWalk::next() {
    if (m_ended != WalkEnd::Walking)
        return false;
    if (m_haveSegment) {
        m_haveSegment = false;
        if (m_segment.marker == kEoi)
            return stop(WalkEnd::EndOfImage);
        m_pos = segmentEnd();
    }
    m_end = -1;
    const qsizetype size = m_bytes.size();
    if (m_pos + kMarkerSize > size)
        return stop(WalkEnd::CutShort);
    if (byteAt(m_pos) != kMarkerPrefix)
        return stop(WalkEnd::StrayByte);
    const qsizetype start = m_pos;
    // Any number of FF fill bytes may precede a marker.
    while (m_pos + kMarkerSize <= size && byteAt(m_pos + 1) == kMarkerPrefix)
        ++m_pos;
    if (m_pos + kMarkerSize > size)
        return stop(WalkEnd::CutShort);
    m_segment = Segment{byteAt(m_pos + 1), start, m_pos, {}};
    m_pos += kMarkerSize;
    if (standalone(m_segment.marker)) {
        m_end = m_pos;
        m_haveSegment = true;
        return true;
    }
    if (m_pos + kLengthSize > size)
        return stop(WalkEnd::CutShort);
    const qsizetype length = (qsizetype(byteAt(m_pos)) << 8) | byteAt(m_pos + 1);
    if (length < kLengthSize || length > size - m_pos) {
        m_claimedLength = length;
        return stop(WalkEnd::Overrun);
    }
    m_segment.payload = m_bytes.sliced(m_pos + kLengthSize, length - kLengthSize);
    m_pos += length;
    // A scan's data is looked for only when someone goes past the scan.
    if (m_segment.marker != kSos)
        m_end = m_pos;
    m_haveSegment = true;
    return true;
}

qsizetype SegmentWalk::segmentEnd() {
    if (m_end >= 0)
        return m_end;
    // After a scan header (m_pos is its end) comes its entropy-coded data, up to the next
    // marker: FF followed by anything but a stuffed zero, a restart marker or another FF (fill
    // bytes before a marker stay with the scan; the marker starts at the last FF).
    const qsizetype size = m_bytes.size();
    for (qsizetype pos = m_pos; pos + 1 < size; ++pos) {
        if (byteAt(pos) != kMarkerPrefix)
            continue;
        const uchar next = byteAt(pos + 1);
        if (next != kStuffedZero && next != kMarkerPrefix && !restart(next))
            return m_end = pos;
    }
    return m_end = size;
}

} // namespace zorvel::pictures::jpeg
