#pragma once

#include <QByteArray>
#include <QString>

namespace zorvel::pictures {

// Whether the parts of a PNG or JPEG file fit in the file: every PNG chunk, and every JPEG
// marker segment, with the length it claims, ends before the file does. Decoders take those
// lengths on trust and allocate what they claim before reading it (libpng sets aside 2 GB for a
// text chunk that claims 0x7fffffff bytes in a file of 50), so a file that overstates them is
// refused before any decoder sees it. Walks the file once; other formats are left to their
// decoders. When the answer is no, why says which part and what it claimed.
bool plausibleStructure(const QByteArray &bytes, QString *why = nullptr);

} // namespace zorvel::pictures
