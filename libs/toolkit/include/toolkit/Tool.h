#pragma once

// What every command-line tool's main() shares: its exit codes, a core application (the tools
// run on build machines without a display), the usage line, and reporting faults on stderr.

#include <QString>
#include <QStringList>

#include <functional>

namespace zorvel::toolkit {

inline constexpr int kExitSuccess = 0;
inline constexpr int kExitProblems = 1; // the input has faults; each was printed on stderr
inline constexpr int kExitUsage = 2;    // the command line is wrong; the usage was printed

// Runs body with the tool's arguments (the program's name left out) inside a
// QCoreApplication and returns what body returns.
int runTool(int argc, char *argv[], const std::function<int(const QStringList &)> &body);

// Prints the usage text (one or more lines, ending in a line break) on stderr; returns
// kExitUsage.
int usage(const char *text);

// Prints each line on stderr, errors first; returns kExitProblems when there is an error,
// kExitSuccess otherwise.
int report(const QStringList &errors, const QStringList &warnings = {});

// "1 answer", "3 answers".
QString counted(qsizetype count, const char *one, const char *many);

} // namespace zorvel::toolkit
