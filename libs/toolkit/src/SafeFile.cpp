#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include <toolkit/SafeFile.h>

namespace zorvel::toolkit {

bool writeFileSafely(const QString &path, const QByteArray &bytes, QString *error) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        *error = QStringLiteral("%1: cannot be written: %2").arg(path, file.errorString());
        return false;
    }
    return true;
}

} // namespace zorvel::toolkit
