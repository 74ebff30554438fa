#pragma once

#include <QColor>
#include <QHash>
#include <QList>
#include <QPixmap>
#include <QString>
#include <QStringList>

namespace zorvel {

struct Participant {
    QString caption; // the menu caption, e.g. "Име01,Презиме01,Фамилия01"
    QStringList answers;
    QColor colour; // favourite colour
    QString photo; // picture paths, relative to the album folder
    QString hero;
    // What the pictures show, for people who cannot see them; empty when the
    // album says nothing.
    QString photoDescription;
    QString heroDescription;
};

struct ArchivePhoto {
    QString caption; // the menu caption, e.g. "A 01"
    QString picture;
    QString description; // what the photo shows; empty when the album says nothing
};

struct SchoolYear {
    QString caption; // e.g. "1. година 20??"
    QList<ArchivePhoto> photos;
};

// The album as the program sees it: texts and colours parsed once, pictures
// decoded on first use and then shared. Every picture path decodes to one
// QPixmap, so an archive photo that is also a hero picture is the very same
// image, not a copy.
class Album {
public:
    // The album compiled into the program. The build checked its JSON and
    // turned it into code, so there is nothing left to parse or to fail here.
    static const Album &builtIn();
    // A separate album with the same content and no picture decoded yet.
    static Album freshBuiltIn();

    // Parses the album format; pictures are looked up under pictureRoot.
    // Returns false and leaves an explanation in *error on malformed input.
    static bool fromJson(const QByteArray &json, const QString &pictureRoot, Album *album,
                         QString *error);

    QString webAddress;
    QString introduction; // every line ended by CR LF
    QStringList questions;
    QList<Participant> participants;
    QList<SchoolYear> years;

    QPixmap picture(const QString &path) const;
    int decodedPictureCount() const { return int(m_pictures.size()); }

private:
    QString m_pictureRoot;
    mutable QHash<QString, QPixmap> m_pictures;
};

} // namespace zorvel
