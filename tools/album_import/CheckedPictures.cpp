#include "CheckedPictures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace zorvel::import {
namespace {

constexpr QByteArrayView kEntryTag("checked\t");

} // namespace

QByteArray fileIdentity(const QString &absolutePath) {
#ifdef Q_OS_UNIX
    struct stat status {};
    if (::stat(QFile::encodeName(absolutePath).constData(), &status) != 0 ||
        !S_ISREG(status.st_mode))
        return {};
    return QByteArray::number(qulonglong(status.st_dev)) + ':' +
           QByteArray::number(qulonglong(status.st_ino)) + ':' +
           QByteArray::number(qlonglong(status.st_size)) + ':' +
           QByteArray::number(qlonglong(status.st_mtim.tv_sec)) + '.' +
           QByteArray::number(qlonglong(status.st_mtim.tv_nsec));
#else
    Q_UNUSED(absolutePath);
    return {};
#endif
}

CheckedPictures CheckedPictures::fromText(const QByteArray &text) {
    CheckedPictures checked;
    for (const QByteArray &line : text.split('\n')) {
        if (!line.startsWith(kEntryTag))
            continue;
        const QList<QByteArray> fields = line.sliced(kEntryTag.size()).split('\t');
        if (fields.size() != 3 || fields.at(0).isEmpty())
            continue;
        checked.m_earlier.insert(QString::fromUtf8(fields.at(2)),
                                 Entry{fields.at(0), QString::fromUtf8(fields.at(1))});
    }
    return checked;
}

QString CheckedPictures::extension(const QString &sourcePath, const QString &absolutePath) {
    const auto known = m_earlier.constFind(sourcePath);
    if (known == m_earlier.cend())
        return {};
    const QByteArray identity = fileIdentity(absolutePath);
    if (identity.isEmpty() || identity != known->identity)
        return {};
    m_entries.insert(sourcePath, *known);
    return known->extension;
}

void CheckedPictures::record(const QString &sourcePath, const QString &absolutePath,
                             const QString &extension) {
    const QByteArray identity = fileIdentity(absolutePath);
    // A path with a tab or line break in it cannot be kept on one line; it is read again.
    if (identity.isEmpty() || sourcePath.contains(u'\t') || sourcePath.contains(u'\n'))
        return;
    m_entries.insert(sourcePath, Entry{identity, extension});
}

QByteArray CheckedPictures::toText() const {
    QStringList paths = m_entries.keys();
    paths.sort();
    QByteArray text;
    for (const QString &path : paths) {
        const Entry &entry = m_entries.value(path);
        text += kEntryTag.toByteArray() + entry.identity + '\t' + entry.extension.toUtf8() + '\t' +
                path.toUtf8() + '\n';
    }
    return text;
}

} // namespace zorvel::import
