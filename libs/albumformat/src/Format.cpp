#include <albumformat/Format.h>

namespace zorvel::albumformat {

namespace {

constexpr int kNumberWidth = 2; // classmate 07, as the picture files are named

QStringList keyList(std::initializer_list<const char *> keys) {
    QStringList list;
    for (const char *k : keys)
        list << QLatin1StringView(k);
    return list;
}

} // namespace

const QStringList &albumKeys() {
    static const QStringList keys = keyList(
        {key::webAddress, key::introduction, key::questions, key::participants, key::years});
    return keys;
}

const QStringList &participantKeys() {
    static const QStringList keys =
        keyList({key::caption, key::answers, key::colour, key::colourName, key::photo, key::hero,
                 key::photoDescription, key::heroDescription});
    return keys;
}

const QStringList &yearKeys() {
    static const QStringList keys = keyList({key::caption, key::photos});
    return keys;
}

const QStringList &photoKeys() {
    static const QStringList keys = keyList({key::caption, key::picture, key::description});
    return keys;
}

QString classmateNumber(qsizetype number) {
    return QStringLiteral("%1").arg(number, kNumberWidth, 10, QChar(u'0'));
}

QString pictureBaseName(PictureKind kind, qsizetype index, qsizetype yearIndex) {
    switch (kind) {
    case PictureKind::Photo:
        return QStringLiteral("photo-") + classmateNumber(index + 1);
    case PictureKind::Hero:
        return QStringLiteral("hero-") + classmateNumber(index + 1);
    case PictureKind::Archive:
        break;
    }
    return QStringLiteral("archive-%1-%2").arg(yearIndex + 1).arg(classmateNumber(index + 1));
}

} // namespace zorvel::albumformat
