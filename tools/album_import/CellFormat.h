#pragma once

// An .xlsx file keeps a number cell as the number itself ("45550.35" for a date and time) and,
// apart, the number format the sheet shows it in ("d.m.yyyy h:mm"). The album takes a cell as
// the sheet shows it, so the format is applied here: Excel's format language for dates, times
// and numbers, enough of it for what forms and teachers write. What it does not cover (fractions,
// conditions) is shown as Excel's "General" shows a number.

#include <QString>

namespace zorvel::import {

// The format code of one of Excel's built-in number formats (numFmtId 0 to 49), or "General"
// for an id without one. The formats Excel shows in the system's own short date (14 and 22) are
// given as a Bulgarian system shows them: "dd.mm.yyyy".
QString builtInNumberFormat(int id);

// value as the format code shows it. date1904: the workbook counts days from 1904, as old Mac
// workbooks do, rather than from 1900.
QString formatNumber(double value, const QString &formatCode, bool date1904 = false);

} // namespace zorvel::import
