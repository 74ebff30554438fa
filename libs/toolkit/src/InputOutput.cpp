#include <QDir>
#include <QFileInfo>

#include <toolkit/InputOutput.h>

namespace zorvel::toolkit {

namespace {

// The path with every symbolic link on it resolved, as far as it exists; the rest as given.
QString resolved(const QString &path) {
    QString existing = QDir::cleanPath(QDir(path).absolutePath());
    QString rest;
    for (;;) {
        const QString real = QFileInfo(existing).canonicalFilePath();
        if (!real.isEmpty())
            return rest.isEmpty() ? real : QDir::cleanPath(real + u'/' + rest);
        const QFileInfo info(existing);
        const QString up = info.absolutePath();
        if (up == existing)
            return QDir::cleanPath(path);
        rest = rest.isEmpty() ? info.fileName() : info.fileName() + u'/' + rest;
        existing = up;
    }
}

bool within(const QString &path, const QString &folder) {
    return path == folder || path.startsWith(folder.endsWith(u'/') ? folder : folder + u'/');
}

} // namespace

bool overlapsInput(const QString &output, const QString &inputFolder) {
    const QString out = resolved(output);
    const QString in = resolved(inputFolder);
    return within(out, in) || within(in, out);
}

} // namespace zorvel::toolkit
