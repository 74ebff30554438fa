#include <QCryptographicHash>
#include <QFile>

#include <toolkit/BuildDependencies.h>
#include <toolkit/SafeFile.h>

namespace zorvel::toolkit {

namespace {

// Whether Make and Ninja both read this byte as part of a file name in a depfile, as it is.
bool plainDepfileByte(char c) {
    const auto u = static_cast<unsigned char>(c);
    if (u >= 0x80 || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))
        return true;
    return QByteArrayView("+,/_.~()}{%=@[]!-").contains(c);
}

// The path as a depfile writes it, or an empty array when it cannot be written.
QByteArray depfilePath(const QString &path) {
    const QByteArray bytes = QFile::encodeName(path);
    QByteArray written;
    for (const char c : bytes) {
        if (c == ' ' || c == '#')
            written += '\\';
        else if (c == '$')
            written += '$';
        else if (!plainDepfileByte(c))
            return {};
        written += c;
    }
    return written;
}

} // namespace

QByteArray depfile(const QString &target, const QStringList &dependencies, QStringList *leftOut) {
    QByteArray text = depfilePath(target) + ':';
    for (const QString &dependency : dependencies) {
        const QByteArray written = depfilePath(dependency);
        if (written.isEmpty()) {
            if (leftOut)
                *leftOut << dependency;
            continue;
        }
        text += " \\\n  " + written;
    }
    return text + '\n';
}

QByteArray contentRecord(const QStringList &files) {
    QByteArray record;
    for (const QString &path : files) {
        QFile file(path);
        QCryptographicHash hash(QCryptographicHash::Sha256);
        const bool read = file.open(QIODevice::ReadOnly) && hash.addData(&file);
        record += (read ? hash.result().toHex() : QByteArray("missing")) + ' ' +
                  QFile::encodeName(path) + '\n';
    }
    return record;
}

bool writeFileIfChanged(const QString &path, const QByteArray &bytes, QString *error) {
    QFile existing(path);
    if (existing.open(QIODevice::ReadOnly) && existing.size() == bytes.size() &&
        existing.readAll() == bytes)
        return true;
    existing.close();
    return writeFileSafely(path, bytes, error);
}

} // namespace zorvel::toolkit
