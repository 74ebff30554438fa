#pragma once

// The answers as the form services and spreadsheets save them: Microsoft Forms and Excel give
// an .xlsx workbook, LibreOffice an .ods. Both are zip files of XML parts; QuaZip unpacks the
// parts (each one's size checked before it is unpacked, so a zip bomb costs nothing) and Qt's
// XML reader reads them. The first sheet is read, every cell as the sheet shows it.

#include "SpreadsheetText.h"

#include <QString>

#include <optional>

namespace zorvel::import {

enum class WorkbookFormat {
    Excel,        // Office Open XML (.xlsx)
    OpenDocument, // OpenDocument spreadsheet (.ods)
};

struct WorkbookSheet {
    QString name; // as its tab shows it
    // Every row from the sheet's first, each as wide as the widest, so an empty cell at the
    // end of a row is an empty cell; line is the sheet's row number.
    QList<CsvRow> rows;
    QString problem; // why it could not be read, and what to do; then there are no rows
};

// The first sheet of the workbook at path (the first one shown, where the workbook hides some),
// whichever of the two formats its parts are in.
WorkbookSheet readFirstSheet(const QString &path);

// What bytes starting a file say it is, for a workbook saved under a CSV's name: a zip that
// holds a workbook's parts gives its format. Nothing for anything else.
std::optional<WorkbookFormat> workbookFormat(const QString &path);

// Whether the bytes start as a zip file does, or as the compound file of Excel 97-2003
// workbooks and of every password-protected Office file.
bool startsAsZip(QByteArrayView bytes);
bool startsAsCompoundFile(QByteArrayView bytes);

} // namespace zorvel::import
