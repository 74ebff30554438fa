#include "content/Album.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace zorvel {

namespace {

constexpr auto kLineBreak = "\r\n";

QStringList toStringList(const QJsonValue &value) {
    QStringList result;
    for (const QJsonValue &item : value.toArray())
        result.append(item.toString());
    return result;
}

} // namespace

bool Album::fromJson(const QByteArray &json, const QString &pictureRoot, Album *album,
                     QString *error) {
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(json, &parseError);
    if (!document.isObject()) {
        *error = parseError.error != QJsonParseError::NoError ? parseError.errorString()
                                                              : QStringLiteral("not an object");
        return false;
    }
    const QJsonObject root = document.object();

    Album result;
    result.m_pictureRoot = pictureRoot;
    result.webAddress = root.value(u"webAddress").toString();
    for (const QString &line : toStringList(root.value(u"introduction")))
        result.introduction += line + QLatin1String(kLineBreak);
    result.questions = toStringList(root.value(u"questions"));

    for (const QJsonValue &value : root.value(u"participants").toArray()) {
        const QJsonObject object = value.toObject();
        const QJsonArray rgb = object.value(u"colour").toArray();
        result.participants.append(
            Participant{object.value(u"caption").toString(), toStringList(object.value(u"answers")),
                        QColor(rgb.at(0).toInt(), rgb.at(1).toInt(), rgb.at(2).toInt()),
                        object.value(u"photo").toString(), object.value(u"hero").toString(),
                        object.value(u"photoDescription").toString(),
                        object.value(u"heroDescription").toString()});
    }

    for (const QJsonValue &value : root.value(u"years").toArray()) {
        const QJsonObject object = value.toObject();
        SchoolYear year{object.value(u"caption").toString(), {}};
        for (const QJsonValue &photo : object.value(u"photos").toArray()) {
            const QJsonObject photoObject = photo.toObject();
            year.photos.append(ArchivePhoto{photoObject.value(u"caption").toString(),
                                            photoObject.value(u"picture").toString(),
                                            photoObject.value(u"description").toString()});
        }
        result.years.append(year);
    }

    if (result.questions.isEmpty() || result.participants.isEmpty() || result.years.isEmpty()) {
        *error = QStringLiteral("the album needs questions, participants and years");
        return false;
    }
    *album = std::move(result);
    return true;
}

QPixmap Album::picture(const QString &path) const {
    // Decoding all 52 pictures up front would cost start-up time for pictures
    // the user may never open; each is decoded the first time a view needs it.
    auto it = m_pictures.constFind(path);
    if (it == m_pictures.constEnd())
        it = m_pictures.insert(path, QPixmap(m_pictureRoot + path, "JPG"));
    return *it;
}

} // namespace zorvel
