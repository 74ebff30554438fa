#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

namespace zorvel::import {

// Pictures an earlier import read and found sound, so importing again after a change to the
// answers does not decode every photo again. A picture is known by its path in the source
// folder and by the file's identity (device, inode, size and modification time in
// nanoseconds): a file edited, replaced or from another source folder is read again.
class CheckedPictures {
public:
    // What the earlier import recorded, from the lines it kept in its marker file (toText()).
    static CheckedPictures fromText(const QByteArray &text);

    // The extension recorded for the source file (its format, from its content), or an empty
    // string when it must be read. A file found is kept for the next import.
    QString extension(const QString &sourcePath, const QString &absolutePath);
    void record(const QString &sourcePath, const QString &absolutePath, const QString &extension);

    // The lines the album folder's marker file keeps them in: the pictures found or recorded
    // by this import, none of the earlier one's that went unused.
    QByteArray toText() const;

private:
    struct Entry {
        QByteArray identity;
        QString extension;
    };
    QHash<QString, Entry> m_earlier;
    QHash<QString, Entry> m_entries;
};

// A file's identity as above, or an empty array where the system gives none.
QByteArray fileIdentity(const QString &absolutePath);

} // namespace zorvel::import
