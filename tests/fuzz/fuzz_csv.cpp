// answers.csv as the import reads it: bytes decoded (BOMs, UTF-16, Windows-1251) and split into
// rows and cells. Any bytes must come back as rows or problems, never a crash or a hang.
#include "FuzzSupport.h"
#include "SpreadsheetText.h"

using namespace zorvel;

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv) {
    fuzz::startApplication(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const DecodedText decoded = decodeSpreadsheetText(bytes);
    if (!decoded.problem.isEmpty())
        return 0;
    const CsvTable table = parseCsv(decoded.text);
    if (table.separator != u',' && table.separator != u';' && table.separator != u'\t')
        fuzz::broken(QStringLiteral("separator %1").arg(table.separator));
    qsizetype lastLine = 0;
    for (const CsvRow &row : table.rows) {
        // Every row has a cell, and rows start on lines in the file's order.
        if (row.cells.isEmpty())
            fuzz::broken(QStringLiteral("a row without cells on line %1").arg(row.line));
        if (row.line <= lastLine)
            fuzz::broken(
                QStringLiteral("row on line %1 after line %2").arg(row.line).arg(lastLine));
        lastLine = row.line;
    }
    // The blank lines a file ends with are gone.
    if (!table.rows.isEmpty() && table.rows.last().cells == QStringList{QString()})
        fuzz::broken(QStringLiteral("a blank last row"));
    return 0;
}
