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
#include <pictures/Pictures.h>
#include <pictures/PreparedAlbum.h>
#include <toolkit/SafeFile.h>

namespace zorvel::pictures {

namespace {

constexpr auto kConvertedFolder = "converted";
constexpr auto kKeptFolder = albumformat::kPicturesFolder;

// One place in the album that shows a picture.
struct Place {
    Role role;
    QString entry; // names the output when the picture needs a name of its own: "hero-03"
};

// A path the build can carry under its own name: nothing a build tool, a resource file or a
// file system could read in another way.
bool plainPath(const QString &path) {
    static const QRegularExpression plain(
        QStringLiteral("^pictures/[A-Za-z0-9_][A-Za-z0-9._-]*\\.jpg$"));
    return plain.match(path).hasMatch();
}

using albumformat::pictureBaseName;
using albumformat::PictureKind;
using toolkit::writeFileSafely;

} // namespace

QStringList prepareAlbum(const QString &jsonPath, const QString &outDir) {
    QFile jsonFile(jsonPath);
    if (!jsonFile.open(QIODevice::ReadOnly))
        return {QStringLiteral("%1: cannot be read: %2").arg(jsonPath, jsonFile.errorString())};
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(jsonFile.readAll(), &parseError);
    if (parseError.error != QJsonParseError::NoError)
        return {QStringLiteral("%1: invalid JSON: %2").arg(jsonPath, parseError.errorString())};
    // Checked before this runs: only the pictures are looked at here.
    albumformat::Album album = albumformat::albumFromObject(document.object());
    const QDir albumDir = QFileInfo(jsonPath).absoluteDir();

    // Where each picture path is used, in album order.
    QMap<QString, QList<Place>> uses;
    QStringList order; // paths in the order they first appear, for stable output
    const auto note = [&](const QString &path, Place place) {
        if (!uses.contains(path))
            order << path;
        uses[path] << place;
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

    // Only what this run writes may be left behind, so a picture dropped from the album does
    // not linger in the program's resources.
    const QDir out(outDir);
    QDir(out.filePath(QLatin1StringView(kConvertedFolder))).removeRecursively();
    QDir(out.filePath(QLatin1StringView(kKeptFolder))).removeRecursively();

    QStringList problems;
    QMap<QString, QString> renamed[3]; // per role: author's path -> carried path
    QStringList carried;
    for (const QString &path : order) {
        const Picture picture = readPicture(albumDir.filePath(path));
        if (!picture.ok()) {
            problems << QStringLiteral("%1: %2: %3").arg(jsonPath, path, picture.problem);
            continue;
        }
        const QList<Place> &places = uses.value(path);
        QHash<int, QByteArray> outputs;
        for (const Place &place : places) {
            if (!outputs.contains(int(place.role)))
                outputs.insert(int(place.role), prepared(picture, place.role));
        }
        bool sameEverywhere = true;
        for (const QByteArray &bytes : std::as_const(outputs))
            sameEverywhere = sameEverywhere && bytes == outputs.constBegin().value();
        // A conforming file that still had metadata to drop is no longer the author's file,
        // so it is not carried under the author's name.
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
                    problems << error;
                    continue;
                }
                written.insert(bytes, name);
                carried << name;
            }
            renamed[int(place.role)].insert(path, name);
        }
    }
    if (!problems.isEmpty())
        return problems;

    // The album again, every picture path now naming what the program carries.
    for (albumformat::Participant &p : album.participants) {
        p.photo = renamed[int(Role::Photo)].value(p.photo);
        p.hero = renamed[int(Role::Hero)].value(p.hero);
    }
    for (albumformat::SchoolYear &year : album.years)
        for (albumformat::ArchivePhoto &photo : year.photos)
            photo.picture = renamed[int(Role::Archive)].value(photo.picture);

    QByteArray qrc = "<!DOCTYPE RCC>\n<RCC version=\"1.0\">\n<qresource prefix=\"/album\">\n";
    for (const QString &name : std::as_const(carried))
        qrc += "  <file alias=\"" + name.toUtf8() + "\">" + name.toUtf8() + "</file>\n";
    qrc += "</qresource>\n</RCC>\n";

    QString error;
    if (!writeFileSafely(out.filePath(QStringLiteral("album.qrc")), qrc, &error) ||
        !writeFileSafely(out.filePath(QLatin1StringView(albumformat::kAlbumFile)),
                         albumformat::writeAlbum(album, albumformat::JsonLayout::Sorted), &error))
        return {error};
    return {};
}

} // namespace zorvel::pictures
