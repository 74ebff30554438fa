#pragma once

#include <QByteArray>
#include <QString>

namespace zorvel::toolkit {

// Writes bytes to path whole or not at all (QSaveFile: a temporary file renamed into place),
// making the folder it goes in when needed, so a failed or interrupted run never leaves half a
// file behind. Returns false and leaves "<path>: cannot be written: <reason>" in *error.
bool writeFileSafely(const QString &path, const QByteArray &bytes, QString *error);

} // namespace zorvel::toolkit
