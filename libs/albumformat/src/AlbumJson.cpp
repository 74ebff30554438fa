#include "OrderedJson.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <albumformat/AlbumJson.h>
#include <albumformat/Format.h>

namespace zorvel::albumformat {

namespace {

struct Text {
    Q_DECLARE_TR_FUNCTIONS(AlbumJson)
};

constexpr auto kLineBreak = "\r\n";

QStringList toStringList(const QJsonValue &value) {
    QStringList result;
    for (const QJsonValue &item : value.toArray())
        result.append(item.toString());
    return result;
}

QString text(const QJsonObject &object, const char *name) {
    return object.value(QLatin1StringView(name)).toString();
}

QJsonValue value(const QJsonObject &object, const char *name) {
    return object.value(QLatin1StringView(name));
}

// The introduction as album.json keeps it: its lines, without the last line's break.
QStringList introductionLines(const QString &introduction) {
    QStringList lines = introduction.split(QLatin1StringView(kLineBreak));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

OrderedJson orderedList(const QStringList &texts) {
    OrderedJson list = OrderedJson::array();
    for (const QString &item : texts)
        list.append(item);
    return list;
}

QString name(const char *key) {
    return QLatin1StringView(key);
}

} // namespace

Album albumFromObject(const QJsonObject &root) {
    Album result;
    result.webAddress = text(root, key::webAddress);
    for (const QString &line : toStringList(value(root, key::introduction)))
        result.introduction += line + QLatin1String(kLineBreak);
    result.questions = toStringList(value(root, key::questions));

    for (const QJsonValue &item : value(root, key::participants).toArray()) {
        const QJsonObject object = item.toObject();
        const QJsonArray rgb = value(object, key::colour).toArray();
        result.participants.append(Participant{
            text(object, key::caption), toStringList(value(object, key::answers)),
            Rgb{rgb.at(0).toInt(), rgb.at(1).toInt(), rgb.at(2).toInt()}, text(object, key::photo),
            text(object, key::hero), text(object, key::photoDescription),
            text(object, key::heroDescription), text(object, key::colourName)});
    }

    for (const QJsonValue &item : value(root, key::years).toArray()) {
        const QJsonObject object = item.toObject();
        SchoolYear year{text(object, key::caption), {}};
        for (const QJsonValue &photo : value(object, key::photos).toArray()) {
            const QJsonObject photoObject = photo.toObject();
            year.photos.append(ArchivePhoto{text(photoObject, key::caption),
                                            text(photoObject, key::picture),
                                            text(photoObject, key::description)});
        }
        result.years.append(year);
    }
    return result;
}

bool parseAlbum(const QByteArray &json, Album *album, QString *error) {
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(json, &parseError);
    if (!document.isObject()) {
        *error = parseError.error != QJsonParseError::NoError ? parseError.errorString()
                                                              : Text::tr("not an object");
        return false;
    }
    Album result = albumFromObject(document.object());
    if (result.questions.isEmpty() || result.participants.isEmpty() || result.years.isEmpty()) {
        *error = Text::tr("the album needs questions, participants and years");
        return false;
    }
    *album = std::move(result);
    return true;
}

ReadAlbum readAlbum(const QString &jsonPath, const PictureInspector &inspectPicture) {
    ReadAlbum read;
    read.check = checkAlbumFile(jsonPath, inspectPicture);
    if (!read.check.passed())
        return read;
    QFile file(jsonPath);
    QString error;
    Album album;
    // The file was read a moment ago; it can only fail now if it changed in between.
    if (!file.open(QIODevice::ReadOnly) || !parseAlbum(file.readAll(), &album, &error)) {
        read.check.errors << Text::tr("%1: changed while it was read; read it again").arg(jsonPath);
        return read;
    }
    read.album = std::move(album);
    return read;
}

QJsonObject albumObject(const Album &album) {
    QJsonObject root;
    root.insert(name(key::webAddress), album.webAddress);
    root.insert(name(key::introduction),
                QJsonArray::fromStringList(introductionLines(album.introduction)));
    root.insert(name(key::questions), QJsonArray::fromStringList(album.questions));
    QJsonArray participants;
    for (const Participant &p : album.participants) {
        QJsonObject participant;
        participant.insert(name(key::caption), p.caption);
        participant.insert(name(key::answers), QJsonArray::fromStringList(p.answers));
        participant.insert(name(key::colour),
                           QJsonArray{p.colour.red, p.colour.green, p.colour.blue});
        if (!p.colourName.isEmpty())
            participant.insert(name(key::colourName), p.colourName);
        participant.insert(name(key::photo), p.photo);
        participant.insert(name(key::hero), p.hero);
        if (!p.photoDescription.isEmpty())
            participant.insert(name(key::photoDescription), p.photoDescription);
        if (!p.heroDescription.isEmpty())
            participant.insert(name(key::heroDescription), p.heroDescription);
        participants.append(participant);
    }
    root.insert(name(key::participants), participants);
    QJsonArray years;
    for (const SchoolYear &year : album.years) {
        QJsonArray photos;
        for (const ArchivePhoto &photo : year.photos) {
            QJsonObject entry;
            entry.insert(name(key::caption), photo.caption);
            entry.insert(name(key::picture), photo.picture);
            if (!photo.description.isEmpty())
                entry.insert(name(key::description), photo.description);
            photos.append(entry);
        }
        years.append(QJsonObject{{name(key::caption), year.caption}, {name(key::photos), photos}});
    }
    root.insert(name(key::years), years);
    return root;
}

QByteArray writeAlbum(const Album &album, JsonLayout layout) {
    if (layout == JsonLayout::Sorted)
        return QJsonDocument(albumObject(album)).toJson();

    OrderedJson root = OrderedJson::object();
    root.add(name(key::webAddress), album.webAddress);
    root.add(name(key::introduction), orderedList(introductionLines(album.introduction)));
    root.add(name(key::questions), orderedList(album.questions));
    OrderedJson participants = OrderedJson::array();
    for (const Participant &p : album.participants) {
        OrderedJson colour = OrderedJson::array();
        colour.append(p.colour.red).append(p.colour.green).append(p.colour.blue);
        OrderedJson participant = OrderedJson::object();
        participant.add(name(key::caption), p.caption)
            .add(name(key::answers), orderedList(p.answers))
            .add(name(key::colour), colour);
        // The colour's word and the descriptions are optional keys: written only when there is
        // something to say.
        if (!p.colourName.isEmpty())
            participant.add(name(key::colourName), p.colourName);
        participant.add(name(key::photo), p.photo).add(name(key::hero), p.hero);
        if (!p.photoDescription.isEmpty())
            participant.add(name(key::photoDescription), p.photoDescription);
        if (!p.heroDescription.isEmpty())
            participant.add(name(key::heroDescription), p.heroDescription);
        participants.append(participant);
    }
    root.add(name(key::participants), participants);
    OrderedJson years = OrderedJson::array();
    for (const SchoolYear &year : album.years) {
        OrderedJson photos = OrderedJson::array();
        for (const ArchivePhoto &photo : year.photos) {
            OrderedJson entry = OrderedJson::object();
            entry.add(name(key::caption), photo.caption).add(name(key::picture), photo.picture);
            if (!photo.description.isEmpty())
                entry.add(name(key::description), photo.description);
            photos.append(entry);
        }
        years.append(OrderedJson::object()
                         .add(name(key::caption), year.caption)
                         .add(name(key::photos), photos));
    }
    root.add(name(key::years), years);
    return root.toUtf8();
}

} // namespace zorvel::albumformat
