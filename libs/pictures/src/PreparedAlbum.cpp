#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonDocument>
#include <QList>
#include <QMap>
#include <QRegularExpression>

#include <albumformat/AlbumJson.h>
#include <albumformat/Format.h>
#include <optional>
#include <pictures/Pictures.h>
#include <pictures/PreparedAlbum.h>
#include <toolkit/SafeFile.h>

namespace zorvel::pictures {

namespace {

struct Text {
    Q_DECLARE_TR_FUNCTIONS(PreparedAlbum)
};

constexpr auto kConvertedFolder = "converted";
constexpr auto kKeptFolder = albumformat::kPicturesFolder;

// One place in the album that shows a picture.
struct Place {
    Role role;
    QString entry; // names the output when the picture needs a name of its own: "hero-03"
};

// Where each picture file is shown.
struct PictureUses {
    QStringList order; // paths in the order they first appear, for stable output
    QMap<QString, QList<Place>> places;
};

// What the program carries, as it is written.
struct Carried {
    QMap<QString, QString> renamed[3]; // per role: the author's path -> the carried path
    QStringList files;                 // every file written, in order, for the resource file
    QStringList problems;
};

using albumformat::Album;
using albumformat::pictureBaseName;
using albumformat::PictureKind;
using toolkit::writeFileSafely;

// A path the build can carry under its own name: nothing a build tool, a resource file or a
// file system could read in another way.
bool plainPath(const QString &path) {
    static const QRegularExpression plain(
        QStringLiteral("^pictures/[A-Za-z0-9_][A-Za-z0-9._-]*\\.jpg$"));
    return plain.match(path).hasMatch();
}

// The album at jsonPath as it is, or the problem reading it. It was checked before this runs,
// so only the pictures are looked at here.
std::optional<Album> readAlbumFile(const QString &jsonPath, QStringList *problems) {
    QFile jsonFile(jsonPath);
    if (!jsonFile.open(QIODevice::ReadOnly)) {
        *problems << Text::tr("%1: cannot be read: %2").arg(jsonPath, jsonFile.errorString());
        return std::nullopt;
    }
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(jsonFile.readAll(), &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        *problems << Text::tr("%1: invalid JSON: %2").arg(jsonPath, parseError.errorString());
        return std::nullopt;
    }
    return albumformat::albumFromObject(document.object());
}

// Every place each picture path is shown, in album order.
PictureUses pictureUses(const Album &album) {
    PictureUses uses;
    const auto note = [&uses](const QString &path, Place place) {
        if (!uses.places.contains(path))
            uses.order << path;
        uses.places[path] << place;
    };
    for (qsizetype k = 0; k < album.participants.size(); ++k) {
        const albumformat::Participant &p = album.participants.at(k);
        note(p.photo, {Role::Photo, pictureBaseName(PictureKind::Photo, k)});
        note(p.hero, {Role::Hero, pictureBaseName(PictureKind::Hero, k)});
    }
    for (qsizetype y = 0; y < album.years.size(); ++y) {
        const QList<albumformat::ArchivePhoto> &photos = album.years.at(y).photos;
        for (qsizetype n = 0; n < photos.size(); ++n)
            note(photos.at(n).picture,
                 {Role::Archive, pictureBaseName(PictureKind::Archive, n, y)});
    }
    return uses;
}

// Only what this run writes may be left behind, so a picture dropped from the album does not
// linger in the program's resources.
void removeEarlierPictures(const QDir &out) {
    QDir(out.filePath(QLatin1StringView(kConvertedFolder))).removeRecursively();
    QDir(out.filePath(QLatin1StringView(kKeptFolder))).removeRecursively();
}

// Prepares the picture at path for every place it is shown and writes what the program carries
// into out: one file for places that need the same picture, under the author's own name only
// when that is the very file and its name is plain.
void carryPicture(const QString &jsonPath, const QDir &albumDir, const QString &path,
                  const QList<Place> &places, const QDir &out, Carried *carried) {
    const Picture picture = readPicture(albumDir.filePath(path));
    if (!picture.ok()) {
        carried->problems << QStringLiteral("%1: %2: %3").arg(jsonPath, path, picture.problem);
        return;
    }
    QHash<int, QByteArray> outputs;
    for (const Place &place : places) {
        if (!outputs.contains(int(place.role)))
            outputs.insert(int(place.role), prepared(picture, place.role, kPanelBackground));
    }
    bool sameEverywhere = true;
    for (const QByteArray &bytes : std::as_const(outputs))
        sameEverywhere = sameEverywhere && bytes == outputs.constBegin().value();
    // A conforming file that still had metadata to drop is no longer the author's file, so it
    // is not carried under the author's name.
    const bool keepName = sameEverywhere && plainPath(path) &&
                          conforms(picture, places.constFirst().role) &&
                          outputs.constBegin().value() == picture.bytes;

    QHash<QByteArray, QString> written; // one file for identical outputs
    for (const Place &place : places) {
        const QByteArray &bytes = outputs.value(int(place.role));
        QString name = written.value(bytes);
        if (name.isEmpty()) {
            name = keepName ? path
                            : QStringLiteral("%1/%2.jpg")
                                  .arg(QLatin1StringView(kConvertedFolder), place.entry);
            QString error;
            if (!writeFileSafely(out.filePath(name), bytes, &error)) {
                carried->problems << error;
                continue;
            }
            written.insert(bytes, name);
            carried->files << name;
        }
        carried->renamed[int(place.role)].insert(path, name);
    }
}

// The album again, every picture path naming what the program carries.
Album carriedAlbum(Album album, const Carried &carried) {
    for (albumformat::Participant &p : album.participants) {
        p.photo = carried.renamed[int(Role::Photo)].value(p.photo);
        p.hero = carried.renamed[int(Role::Hero)].value(p.hero);
    }
    for (albumformat::SchoolYear &year : album.years)
        for (albumformat::ArchivePhoto &photo : year.photos)
            photo.picture = carried.renamed[int(Role::Archive)].value(photo.picture);
    return album;
}

// The resource file that compiles the carried pictures in under /album.
QByteArray resourceFile(const QStringList &files) {
    QByteArray qrc = "<!DOCTYPE RCC>\n<RCC version=\"1.0\">\n<qresource prefix=\"/album\">\n";
    for (const QString &name : files)
        qrc += "  <file alias=\"" + name.toUtf8() + "\">" + name.toUtf8() + "</file>\n";
    qrc += "</qresource>\n</RCC>\n";
    return qrc;
}

} // namespace

QStringList prepareAlbum(const QString &jsonPath, const QString &outDir) {
    QStringList problems;
    const std::optional<Album> album = readAlbumFile(jsonPath, &problems);
    if (!album)
        return problems;
    const QDir albumDir = QFileInfo(jsonPath).absoluteDir();
    const QDir out(outDir);
    removeEarlierPictures(out);

    const PictureUses uses = pictureUses(*album);
    Carried carried;
    for (const QString &path : uses.order)
        carryPicture(jsonPath, albumDir, path, uses.places.value(path), out, &carried);
    if (!carried.problems.isEmpty())
        return carried.problems;

    QString error;
    if (!writeFileSafely(out.filePath(QStringLiteral("album.qrc")), resourceFile(carried.files),
                         &error) ||
        !writeFileSafely(
            out.filePath(QLatin1StringView(albumformat::kAlbumFile)),
            albumformat::writeAlbum(carriedAlbum(*album, carried), albumformat::JsonLayout::Sorted),
            &error))
        return {error};
    return {};
}

} // namespace zorvel::pictures
