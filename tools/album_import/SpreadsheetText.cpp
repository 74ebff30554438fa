#include "SpreadsheetText.h"

#include <QCoreApplication>
#include <QStringDecoder>

#include <algorithm>
#include <array>

namespace zorvel {
namespace {

struct Text {
    Q_DECLARE_TR_FUNCTIONS(SpreadsheetText)
};

constexpr uchar kFirstHighByte = 0x80;
constexpr uchar kFirstCyrillicLetterByte = 0xC0; // А..я run straight on from here
constexpr char16_t kFirstCyrillicLetter = 0x0410;

// Bytes 0x80..0xBF; 0xC0..0xFF are the 64 letters А..я in order.
constexpr std::array<char16_t, 64> kWindows1251High = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, // 80
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F, // 88
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 90
    0x0098, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, // 98
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7, // A0
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407, // A8
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7, // B0
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457, // B8
};

constexpr QByteArrayView kUtf8Bom("\xEF\xBB\xBF", 3);
constexpr QByteArrayView kUtf16LEBom("\xFF\xFE", 2);
constexpr QByteArrayView kUtf16BEBom("\xFE\xFF", 2);

QString decodeStrictly(QStringConverter::Encoding encoding, QByteArrayView bytes, bool *ok) {
    QStringDecoder decoder(encoding, QStringConverter::Flag::Stateless);
    QString text = decoder.decode(bytes);
    *ok = !decoder.hasError();
    return text;
}

} // namespace

QString fromWindows1251(QByteArrayView bytes) {
    QString text;
    text.reserve(bytes.size());
    for (const char c : bytes) {
        const auto byte = static_cast<uchar>(c);
        if (byte < kFirstHighByte)
            text += QChar(byte);
        else if (byte >= kFirstCyrillicLetterByte)
            text += QChar(char16_t(kFirstCyrillicLetter + (byte - kFirstCyrillicLetterByte)));
        else
            text += QChar(kWindows1251High[byte - kFirstHighByte]);
    }
    return text;
}

QByteArray toWindows1251(QStringView text) {
    QByteArray bytes;
    for (const QChar ch : text) {
        const char16_t unit = ch.unicode();
        if (unit < kFirstHighByte) {
            bytes += char(unit);
        } else if (unit >= kFirstCyrillicLetter && unit < kFirstCyrillicLetter + 64) {
            bytes += char(kFirstCyrillicLetterByte + (unit - kFirstCyrillicLetter));
        } else {
            const auto *found = std::find(kWindows1251High.begin(), kWindows1251High.end(), unit);
            bytes += found != kWindows1251High.end()
                         ? char(kFirstHighByte + (found - kWindows1251High.begin()))
                         : '?';
        }
    }
    return bytes;
}

DecodedText decodeSpreadsheetText(const QByteArray &bytes) {
    DecodedText result;
    bool ok = true;
    if (bytes.startsWith(kUtf8Bom)) {
        result.encoding = TextEncoding::Utf8WithBom;
        result.text = decodeStrictly(QStringConverter::Utf8, QByteArrayView(bytes).sliced(3), &ok);
    } else if (bytes.startsWith(kUtf16LEBom) || bytes.startsWith(kUtf16BEBom)) {
        const bool little = bytes.startsWith(kUtf16LEBom);
        result.encoding = little ? TextEncoding::Utf16LE : TextEncoding::Utf16BE;
        result.text = decodeStrictly(little ? QStringConverter::Utf16LE : QStringConverter::Utf16BE,
                                     QByteArrayView(bytes).sliced(2), &ok);
    } else {
        result.text = decodeStrictly(QStringConverter::Utf8, bytes, &ok);
        if (!ok) {
            result.encoding = TextEncoding::Windows1251;
            result.text = fromWindows1251(bytes);
            ok = true;
        }
    }
    if (!ok)
        result.problem = Text::tr("the file starts with a %1 byte order mark but is not "
                                  "valid %1; save it again as \"CSV UTF-8\"")
                             .arg(encodingName(result.encoding));
    return result;
}

QString encodingName(TextEncoding encoding) {
    switch (encoding) {
    case TextEncoding::Utf8:
    case TextEncoding::Utf8WithBom:
        return QStringLiteral("UTF-8");
    case TextEncoding::Utf16LE:
        return Text::tr("UTF-16 little-endian");
    case TextEncoding::Utf16BE:
        return Text::tr("UTF-16 big-endian");
    case TextEncoding::Windows1251:
        return QStringLiteral("Windows-1251");
    }
    return {};
}

bool looksLikeLostCharacters(const QString &cell) {
    for (qsizetype i = 0; i < cell.size(); ++i) {
        if (cell.at(i) != u'?')
            continue;
        if (i + 1 < cell.size() && cell.at(i + 1) == u'?')
            return true;
        const bool letterBefore = i > 0 && cell.at(i - 1).isLetter();
        const bool letterAfter = i + 1 < cell.size() && cell.at(i + 1).isLetter();
        if (letterAfter && (letterBefore || i == 0 || cell.at(i - 1).isSpace()))
            return true;
    }
    return false;
}

QString tooManyRows() {
    return Text::tr("more than %1 rows, far more than a class's answers fill: is it the right "
                    "file?")
        .arg(kMaxSheetRows);
}

QString tooManyCells() {
    return Text::tr("more than %1 cells, far more than a class's answers fill: is it the right "
                    "file?")
        .arg(kMaxSheetCells);
}

// Whole megabytes, rounded up, so a file just over the limit does not read as on it.
QString tooManyBytes(qint64 bytes) {
    constexpr qint64 kMegabyte = 1'000'000;
    return Text::tr("%1 MB, more than a class's answers take (at most %2 MB): is it the right "
                    "file?")
        .arg((bytes + kMegabyte - 1) / kMegabyte)
        .arg(kMaxAnswersBytes / kMegabyte);
}

QString separatorName(QChar separator) {
    switch (separator.unicode()) {
    case u';':
        return Text::tr("semicolon");
    case u'\t':
        return Text::tr("tab");
    default:
        return Text::tr("comma");
    }
}

namespace {

constexpr QChar kQuote = u'"';
constexpr char16_t kSeparators[] = {u',', u';', u'\t'};

// The separator is the one that occurs most often in the first row outside quotes; on a tie
// the one listed first wins, and a single-column file gets a comma.
QChar detectSeparator(const QString &text) {
    qsizetype counts[std::size(kSeparators)] = {};
    bool quoted = false;
    for (const QChar ch : text) {
        if (ch == kQuote)
            quoted = !quoted; // a doubled quote toggles twice, so it changes nothing
        else if (!quoted && (ch == u'\n' || ch == u'\r'))
            break;
        else if (!quoted)
            for (std::size_t i = 0; i < std::size(kSeparators); ++i)
                counts[i] += ch == kSeparators[i];
    }
    std::size_t best = 0;
    for (std::size_t i = 1; i < std::size(kSeparators); ++i)
        if (counts[i] > counts[best])
            best = i;
    return QChar(kSeparators[best]);
}

} // namespace

CsvTable parseCsv(const QString &text) {
    CsvTable table;
    table.separator = detectSeparator(text);

    CsvRow row;
    QString cell;
    qsizetype line = 1;
    row.line = line;
    bool quoted = false;     // inside a quoted cell
    bool wasQuoted = false;  // the current cell was quoted and its quote has closed
    qsizetype quoteLine = 0; // where the open quoted cell started
    bool rowHasText = false; // anything at all since the row began, separators included

    qsizetype cells = 0;
    bool overLimit = false;
    const auto endCell = [&] {
        row.cells.append(cell);
        cell.clear();
        wasQuoted = false;
        if (++cells > kMaxSheetCells && !overLimit) {
            table.problems << tooManyCells();
            overLimit = true;
        }
    };
    const auto endRow = [&] {
        endCell();
        table.rows.append(row);
        row = CsvRow{};
        rowHasText = false;
        if (table.rows.size() > kMaxSheetRows && !overLimit) {
            table.problems << tooManyRows();
            overLimit = true;
        }
    };

    for (qsizetype i = 0; i < text.size() && !overLimit; ++i) {
        const QChar ch = text.at(i);
        if (quoted) {
            if (ch == kQuote) {
                if (i + 1 < text.size() && text.at(i + 1) == kQuote) {
                    cell += kQuote;
                    ++i;
                } else {
                    quoted = false;
                    wasQuoted = true;
                }
            } else if (ch == u'\r' || ch == u'\n') {
                if (ch == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n')
                    ++i;
                cell += u'\n';
                ++line;
            } else {
                cell += ch;
            }
            continue;
        }
        if (ch == table.separator) {
            endCell();
            rowHasText = true;
        } else if (ch == u'\r' || ch == u'\n') {
            if (ch == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n')
                ++i;
            endRow();
            ++line;
            row.line = line;
        } else if (ch == kQuote && cell.isEmpty() && !wasQuoted) {
            quoted = true;
            quoteLine = line;
            rowHasText = true;
        } else {
            if (wasQuoted) {
                table.problems << Text::tr("line %1: text after the closing quote of a "
                                           "quoted cell; put the whole cell in quotes and "
                                           "double any quote inside it")
                                      .arg(line);
                wasQuoted = false;
            }
            cell += ch;
            rowHasText = true;
        }
    }
    if (overLimit) {
        table.rows.clear();
        return table;
    }
    if (quoted)
        table.problems << Text::tr("line %1: a quoted cell is never closed; add the "
                                   "missing quote (\")")
                              .arg(quoteLine);
    if (rowHasText || !cell.isEmpty())
        endRow();

    // A row with nothing at all, not even a separator, is a blank line: at the end of the file
    // it is just how the file ends.
    while (!table.rows.isEmpty() && table.rows.last().cells == QStringList{QString()})
        table.rows.removeLast();
    return table;
}

} // namespace zorvel
