#pragma once

// What every command-line tool's main() shares: its exit codes, a core application (the tools
// run on build machines without a display), the usage line, and reporting faults on stderr.

#include <QString>
#include <QStringList>

#include <cstdio>
#include <functional>

namespace zorvel::toolkit {

inline constexpr int kExitSuccess = 0;
inline constexpr int kExitProblems = 1; // the input has faults; each was printed on stderr
inline constexpr int kExitUsage = 2;    // the command line is wrong; the usage was printed

// Runs body with the tool's arguments (the program's name left out) inside a
// QCoreApplication, with the messages translated for the user's locale, and returns what body
// returns.
int runTool(int argc, char *argv[], const std::function<int(const QStringList &)> &body);

// Prints the usage text (one or more lines, ending in a line break) on stderr; returns
// kExitUsage.
int usage(const QString &text);

// Prints each line on stderr, errors first; returns kExitProblems when there is an error,
// kExitSuccess otherwise.
int report(const QStringList &errors, const QStringList &warnings = {});

// The text as it is safe to print on a terminal: every control character shown as an escape
// (\0, \e, \t, \n, \r, \x01, \u0085 ...), so a file name or a spreadsheet cell can neither
// clear the screen nor move the cursor, and a line is never cut short at a NUL.
QString printable(const QString &text);
// Prints the text, printable, and a line break on stream.
void printLine(std::FILE *stream, const QString &text);

// "1 answer", "3 answers": one or many, each already translated with %1 for the number;
// English and Bulgarian both use the first form for 1 and the second for any other count.
QString counted(qsizetype count, const QString &one, const QString &many);
// Words without the number and without a translation: write counted(n, tr("%1 answer"),
// tr("%1 answers")).
QString counted(qsizetype count, const char *one, const char *many) = delete;

} // namespace zorvel::toolkit
