#include "PreparedAlbum.h"

#include "Pictures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QRegularExpression>
#include <QSaveFile>

namespace zorvel::pictures {

namespace {

constexpr auto kConvertedFolder = "converted";
constexpr auto kKeptFolder = "pictures";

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

bool writeFile(const QString &path, const QByteArray &bytes, QString *error) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        *error = QStringLiteral("%1: cannot be written: %2").arg(path, file.errorString());
        return false;
    }
    return true;
}

QString entryName(const char *role, qsizetype index) {
    return QStringLiteral("%1-%2").arg(QLatin1StringView(role)).arg(index + 1, 2, 10, QChar(u'0'));
}

} // namespace

QStringList prepareAlbum(const QString &jsonPath, const QString &outDir) {
    QFile jsonFile(jsonPath);
    if (!jsonFile.open(QIODevice::ReadOnly))
        return {QStringLiteral("%1: cannot be read: %2").arg(jsonPath, jsonFile.errorString())};
    QJsonParseError parseError;
    QJsonObject album = QJsonDocument::fromJson(jsonFile.readAll(), &parseError).object();
    if (parseError.error != QJsonParseError::NoError)
        return {QStringLiteral("%1: invalid JSON: %2").arg(jsonPath, parseError.errorString())};
    const QDir albumDir = QFileInfo(jsonPath).absoluteDir();

    // Where each picture path is used, in album order.
    QMap<QString, QList<Place>> uses;
    QStringList order; // paths in the order they first appear, for stable output
    const auto note = [&](const QJsonValue &value, Place place) {
        const QString path = value.toString();
        if (!uses.contains(path))
            order << path;
        uses[path] << place;
    };
    const QJsonArray participants = album.value(u"participants").toArray();
    for (qsizetype k = 0; k < participants.size(); ++k) {
        const QJsonObject p = participants.at(k).toObject();
        note(p.value(u"photo"), {Role::Photo, entryName("photo", k)});
        note(p.value(u"hero"), {Role::Hero, entryName("hero", k)});
    }
    const QJsonArray years = album.value(u"years").toArray();
    for (qsizetype y = 0; y < years.size(); ++y) {
        const QJsonArray photos = years.at(y).toObject().value(u"photos").toArray();
        for (qsizetype n = 0; n < photos.size(); ++n)
            note(photos.at(n).toObject().value(u"picture"),
                 {Role::Archive,
                  QStringLiteral("archive-%1-%2").arg(y + 1).arg(n + 1, 2, 10, QChar(u'0'))});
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
                outputs.insert(int(place.role), prepared(picture, place.role, kPanelBackground));
        }
        bool sameEverywhere = true;
        for (const QByteArray &bytes : std::as_const(outputs))
            sameEverywhere = sameEverywhere && bytes == outputs.constBegin().value();
        const bool keepName =
            sameEverywhere && plainPath(path) && conforms(picture, places.constFirst().role);

        QHash<QByteArray, QString> written; // one file for identical outputs
        for (const Place &place : places) {
            const QByteArray &bytes = outputs.value(int(place.role));
            QString name = written.value(bytes);
            if (name.isEmpty()) {
                name = keepName ? path
                                : QStringLiteral("%1/%2.jpg")
                                      .arg(QLatin1StringView(kConvertedFolder), place.entry);
                QString error;
                if (!writeFile(out.filePath(name), bytes, &error)) {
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
    QJsonArray newParticipants;
    for (const QJsonValue &value : participants) {
        QJsonObject p = value.toObject();
        p[u"photo"] = renamed[int(Role::Photo)].value(p.value(u"photo").toString());
        p[u"hero"] = renamed[int(Role::Hero)].value(p.value(u"hero").toString());
        newParticipants.append(p);
    }
    album[u"participants"] = newParticipants;
    QJsonArray newYears;
    for (const QJsonValue &value : years) {
        QJsonObject year = value.toObject();
        QJsonArray photos;
        for (const QJsonValue &photoValue : year.value(u"photos").toArray()) {
            QJsonObject photo = photoValue.toObject();
            photo[u"picture"] =
                renamed[int(Role::Archive)].value(photo.value(u"picture").toString());
            photos.append(photo);
        }
        year[u"photos"] = photos;
        newYears.append(year);
    }
    album[u"years"] = newYears;

    QByteArray qrc = "<!DOCTYPE RCC>\n<RCC version=\"1.0\">\n<qresource prefix=\"/album\">\n";
    for (const QString &name : std::as_const(carried))
        qrc += "  <file alias=\"" + name.toUtf8() + "\">" + name.toUtf8() + "</file>\n";
    qrc += "</qresource>\n</RCC>\n";

    QString error;
    if (!writeFile(out.filePath(QStringLiteral("album.qrc")), qrc, &error) ||
        !writeFile(out.filePath(QStringLiteral("album.json")), QJsonDocument(album).toJson(),
                   &error))
        return {error};
    return {};
}

} // namespace zorvel::pictures
