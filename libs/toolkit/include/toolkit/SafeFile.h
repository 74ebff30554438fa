#pragma once

#include <QByteArray>
#include <QString>

namespace zorvel::toolkit {

// Writes bytes to path whole or not at all (a temporary file beside it, flushed to the disk and
// renamed into place), making the folder it goes in when needed, so a failed or interrupted run
// never leaves half a file behind. Returns false and leaves "<path>: cannot be written:
// <reason>" in *error, the reason in words the person running the tool can act on (see
// WriteProblem.h).
bool writeFileSafely(const QString &path, const QByteArray &bytes, QString *error);

// The same, returning only the reason; empty on success.
QString saveFile(const QString &path, const QByteArray &bytes);

// Why a file could not be written at path (a trial file is made beside it and removed at
// once), or an empty string: for a tool to say so before it does its work.
QString cannotWriteAt(const QString &path);

} // namespace zorvel::toolkit
