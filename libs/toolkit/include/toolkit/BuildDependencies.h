#pragma once

// Telling the build system which files a build step read, so it runs the step again when one of
// them changes: a depfile for Make and Ninja (by modification time), and a content record that
// cmake/RecordedContent.cmake checks at the start of every build (by content, whatever the
// files' dates).

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace zorvel::toolkit {

// "<target>: <dependency> <dependency> ...", as Make and Ninja read a depfile (a space written
// "\ ", '#' "\#", '$' "$$"). Neither can name a file holding a character outside their file-name
// syntax (';', '|', ':', a backslash ...): such dependencies are left out, and listed in
// *leftOut when given; the content record still covers them.
QByteArray depfile(const QString &target, const QStringList &dependencies,
                   QStringList *leftOut = nullptr);

// One line per file: "<SHA-256 in hex> <path>", or "missing <path>" for a file that cannot be
// read. Paths are written as the file system names them; none may hold a line break.
QByteArray contentRecord(const QStringList &files);

// Writes bytes to path as writeFileSafely() does, but only when path does not already hold
// exactly them: the file keeps its date, so the build system goes no further than this step.
bool writeFileIfChanged(const QString &path, const QByteArray &bytes, QString *error);

} // namespace zorvel::toolkit
