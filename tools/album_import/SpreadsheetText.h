#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace zorvel {

// How a spreadsheet program saved its text. Files without a byte order mark are UTF-8 when they
// are valid UTF-8, and Windows-1251 (what "CSV" means in a Bulgarian locale) otherwise.
enum class TextEncoding { Utf8, Utf8WithBom, Utf16LE, Utf16BE, Windows1251 };

struct DecodedText {
    QString text;
    TextEncoding encoding = TextEncoding::Utf8;
    QString problem; // empty when the bytes decoded cleanly
};

DecodedText decodeSpreadsheetText(const QByteArray &bytes);
QString encodingName(TextEncoding encoding);

// Windows-1251 decoded by a table of our own, so the result does not depend on whether Qt was
// built with ICU. The one unassigned byte, 0x98, becomes U+0098 as Windows and ICU decode it.
QString fromWindows1251(QByteArrayView bytes);
QByteArray toWindows1251(QStringView text); // for tests: characters outside the set become '?'

// What a class's answers may take, whatever file holds them: far more than any class needs, and
// a bound on the memory and time a file that is not what it should be can cost. Checked before
// the work: a file's size before it is read, a workbook's parts before they are unpacked, rows
// and cells as they are read.
inline constexpr qint64 kMaxAnswersBytes = 50'000'000; // the file, or a workbook's parts unpacked
inline constexpr qsizetype kMaxSheetRows = 200'000;
inline constexpr qsizetype kMaxSheetCells = 2'000'000;

// The messages for those limits (without the file's name).
QString tooManyRows();
QString tooManyCells();
QString tooManyBytes(qint64 bytes);

// One row of a CSV file: its cells, and the line of the file it starts on (a quoted cell may
// span several lines, so rows and lines differ).
struct CsvRow {
    QStringList cells;
    qsizetype line = 0;
};

struct CsvTable {
    QList<CsvRow> rows;
    QChar separator = u',';
    QStringList problems; // each one names its line
};

// RFC 4180 with the separator (',', ';' or tab) taken from the header row: the one that occurs
// most often there outside quotes. Quoted cells may hold separators, doubled quotes and line
// breaks; CR LF, LF and CR all end a row, and a line break inside a cell becomes "\n". Empty
// lines at the end of the file are dropped. More than kMaxSheetRows rows or kMaxSheetCells cells
// is a problem, and no rows are kept.
CsvTable parseCsv(const QString &text);

// Whether a cell of a Windows-1251 file looks as if saving it lost characters: that encoding has
// no emoji and no letters beyond Cyrillic and Latin, and a spreadsheet writes "?" for each one
// it cannot hold. So "??" (an emoji is two), or a "?" inside a word ("Zo?", "?ра"), where a
// question mark of one's own does not stand.
bool looksLikeLostCharacters(const QString &cell);

// The name people use for a separator in a message.
QString separatorName(QChar separator);

} // namespace zorvel
