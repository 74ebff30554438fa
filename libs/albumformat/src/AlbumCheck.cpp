#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

#include <albumformat/AlbumCheck.h>
#include <albumformat/AlbumJson.h>
#include <albumformat/Format.h>
#include <albumformat/TextRules.h>
#include <algorithm>
#include <cmath>
#include <optional>
#include <toolkit/Tool.h>

namespace zorvel::albumformat {
namespace {

using toolkit::counted;

// The checker's messages, for the functions outside it.
struct Text {
    Q_DECLARE_TR_FUNCTIONS(AlbumCheck)
};

// Longer captions are refused anyway; messages name such an entry by its index alone.
constexpr qsizetype kMaxLabelLength = 200;

constexpr uchar kUtf8ContinuationMask = 0xC0;
constexpr uchar kUtf8Continuation = 0x80;

QString typeName(const QJsonValue &value) {
    switch (value.type()) {
    case QJsonValue::Null:
        return Text::tr("null");
    case QJsonValue::Bool:
        return Text::tr("true/false");
    case QJsonValue::Double:
        return Text::tr("a number");
    case QJsonValue::String:
        return Text::tr("a string");
    case QJsonValue::Array:
        return Text::tr("an array");
    case QJsonValue::Object:
        return Text::tr("an object");
    case QJsonValue::Undefined:
        break;
    }
    return Text::tr("nothing");
}

QString indexed(const QString &entry, qsizetype index) {
    return QStringLiteral("%1[%2]").arg(entry).arg(index);
}

QString member(const QString &entry, const char *key) {
    return entry.isEmpty() ? QString::fromLatin1(key) : entry + u'.' + QLatin1StringView(key);
}

// Names an object in a list by its caption too, since "participants[17]" alone sends the
// reader counting.
QString labelled(const QString &entry, const QJsonObject &object) {
    const QJsonValue caption = object.value(QLatin1StringView(key::caption));
    // A caption with a fault of its own would only garble the name; one far too long to be a
    // caption would swell every message about the entry to its size.
    if (!caption.isString() || caption.toString().size() > kMaxLabelLength ||
        textProblem(caption.toString(), TextKind::Line))
        return entry;
    return QStringLiteral("%1 (\"%2\")").arg(entry, caption.toString());
}

struct TextPosition {
    qsizetype line = 1;
    qsizetype column = 1;
};

// Columns count characters, not UTF-8 bytes, so they match what an editor shows on Cyrillic lines.
TextPosition positionOf(const QByteArray &utf8, qsizetype offset) {
    // Qt puts the offset of an unterminated string one past the end; and an error at the very
    // end belongs on the last line, not on the empty one after the final newline.
    offset = std::clamp<qsizetype>(offset, 0, utf8.size());
    if (offset == utf8.size() && utf8.endsWith('\n'))
        --offset;
    TextPosition position;
    for (qsizetype i = 0; i < offset; ++i) {
        const auto byte = static_cast<uchar>(utf8.at(i));
        if (byte == '\n') {
            ++position.line;
            position.column = 1;
        } else if ((byte & kUtf8ContinuationMask) != kUtf8Continuation) {
            ++position.column;
        }
    }
    return position;
}

class Checker {
    Q_DECLARE_TR_FUNCTIONS(AlbumCheck)

public:
    Checker(const QString &fileName, const QString &albumDir, const PictureInspector &inspect)
        : m_fileName(fileName)
        , m_albumDir(albumDir)
        , m_inspectPicture(inspect) {}

    AlbumCheck run(const QByteArray &json) {
        QJsonParseError parseError;
        const QJsonDocument document = QJsonDocument::fromJson(json, &parseError);
        if (parseError.error != QJsonParseError::NoError) {
            const TextPosition position = positionOf(json, parseError.offset);
            m_result.errors << tr("%1:%2:%3: invalid JSON: %4")
                                   .arg(m_fileName)
                                   .arg(position.line)
                                   .arg(position.column)
                                   .arg(parseError.errorString());
            return m_result;
        }
        if (!document.isObject()) {
            // Qt parses nothing but objects and arrays, so this is an array.
            error(topLevel(), tr("expected an object, found an array"));
            return m_result;
        }

        const QJsonObject album = document.object();
        const QList<DuplicateKey> duplicates = duplicateKeys(json);
        // Lines found from one list of line starts, not by counting from the top of the file
        // for each duplicate: a file of a hundred thousand of them would take minutes.
        QList<qsizetype> lineBreaks;
        if (!duplicates.isEmpty())
            for (qsizetype i = 0; i < json.size(); ++i)
                if (json.at(i) == '\n')
                    lineBreaks << i;
        const auto lineOf = [&lineBreaks](qsizetype offset) {
            return 1 + (std::lower_bound(lineBreaks.begin(), lineBreaks.end(), offset) -
                        lineBreaks.begin());
        };
        for (const DuplicateKey &duplicate : duplicates)
            error(entryAt(album, duplicate.path),
                  tr("\"%1\" is given twice (lines %2 and %3); the second would silently "
                     "replace the first")
                      .arg(duplicate.key)
                      .arg(lineOf(duplicate.firstOffset))
                      .arg(lineOf(duplicate.secondOffset)));
        checkKeys(album, topLevel(), albumKeys());
        checkText(album.value(QLatin1StringView(key::webAddress)), QStringLiteral("webAddress"),
                  TextKind::Line);
        checkTexts(album.value(QLatin1StringView(key::introduction)),
                   QStringLiteral("introduction"), TextKind::Text);
        const std::optional<qsizetype> questions =
            checkTexts(album.value(QLatin1StringView(key::questions)), QStringLiteral("questions"),
                       TextKind::Text);
        if (questions == 0)
            error(QStringLiteral("questions"), tr("no questions; at least one is needed"));
        // With no usable questions every answer count would be wrong; that is one problem, not
        // many, so answers are then left uncounted.
        checkParticipants(album.value(QLatin1StringView(key::participants)), questions.value_or(0));
        checkYears(album.value(QLatin1StringView(key::years)));
        if (!m_albumDir.isEmpty())
            warnAboutUnusedPictures();
        return m_result;
    }

private:
    // The entry for what is not inside any key.
    static QString topLevel() { return tr("top level"); }

    void error(const QString &entry, const QString &problem) {
        m_result.errors << QStringLiteral("%1: %2: %3").arg(m_fileName, entry, problem);
    }

    bool checkPresent(const QJsonValue &value, const QString &entry) {
        if (value.isUndefined())
            error(entry, tr("missing"));
        return !value.isUndefined();
    }

    // The entry an object inside the album is reported as, from its path of keys and indices.
    static QString entryAt(const QJsonObject &album, const QVariantList &path) {
        QString entry;
        QJsonValue node = album;
        for (const QVariant &step : path) {
            if (step.typeId() == QMetaType::QString) {
                const QString key = step.toString();
                entry = entry.isEmpty() ? key : entry + u'.' + key;
                node = node.toObject().value(key);
            } else {
                const qsizetype index = step.value<qsizetype>();
                node = node.toArray().at(index);
                entry = labelled(indexed(entry, index), node.toObject());
            }
        }
        return entry.isEmpty() ? topLevel() : entry;
    }

    void checkKeys(const QJsonObject &object, const QString &entry, const QStringList &known) {
        for (const QString &key : object.keys()) {
            if (known.contains(key))
                continue;
            const QString near = nearestKey(key, known);
            error(entry, near.isEmpty()
                             ? tr("unknown key \"%1\"; the keys here are %2")
                                   .arg(key, known.join(QStringLiteral(", ")))
                             : tr("unknown key \"%1\"; did you mean \"%2\"?").arg(key, near));
        }
    }

    bool checkText(const QJsonValue &value, const QString &entry, TextKind kind) {
        if (!checkPresent(value, entry))
            return false;
        if (!value.isString()) {
            error(entry, tr("expected a string, found %1").arg(typeName(value)));
            return false;
        }
        if (const std::optional<QString> problem = textProblem(value.toString(), kind)) {
            error(entry, *problem);
            return false;
        }
        return true;
    }

    // Descriptions and a colour's word may be left out or empty; when given, they must still be
    // text.
    void checkOptionalText(const QJsonValue &value, const QString &entry,
                           TextKind kind = TextKind::Text) {
        if (value.isUndefined() || value == QJsonValue(QString()))
            return;
        checkText(value, entry, kind);
    }

    std::optional<QJsonArray> checkArray(const QJsonValue &value, const QString &entry) {
        if (!checkPresent(value, entry))
            return std::nullopt;
        if (!value.isArray()) {
            error(entry, tr("expected an array, found %1").arg(typeName(value)));
            return std::nullopt;
        }
        return value.toArray();
    }

    std::optional<QJsonObject> checkObject(const QJsonValue &value, const QString &entry) {
        if (!value.isObject()) {
            error(entry, tr("expected an object, found %1").arg(typeName(value)));
            return std::nullopt;
        }
        return value.toObject();
    }

    // Returns how many entries the list has, whether or not each of them is sound.
    std::optional<qsizetype> checkTexts(const QJsonValue &value, const QString &entry,
                                        TextKind kind) {
        const std::optional<QJsonArray> texts = checkArray(value, entry);
        if (!texts)
            return std::nullopt;
        for (qsizetype i = 0; i < texts->size(); ++i)
            checkText(texts->at(i), indexed(entry, i), kind);
        return texts->size();
    }

    void checkParticipants(const QJsonValue &value, qsizetype questions) {
        const QString entry = QStringLiteral("participants");
        const std::optional<QJsonArray> participants = checkArray(value, entry);
        if (!participants)
            return;
        if (participants->isEmpty())
            error(entry, tr("no participants; at least one is needed"));
        for (qsizetype i = 0; i < participants->size(); ++i) {
            const std::optional<QJsonObject> participant =
                checkObject(participants->at(i), indexed(entry, i));
            if (!participant)
                continue;
            const QString name = labelled(indexed(entry, i), *participant);
            checkKeys(*participant, name, participantKeys());
            checkText(participant->value(QLatin1StringView(key::caption)),
                      member(name, key::caption), TextKind::Caption);
            const std::optional<qsizetype> answers =
                checkTexts(participant->value(QLatin1StringView(key::answers)),
                           member(name, key::answers), TextKind::Text);
            if (answers && questions > 0 && *answers != questions)
                error(name,
                      (questions == 1 ? tr("%1, but there is %2") : tr("%1, but there are %2"))
                          .arg(counted(*answers, tr("%1 answer"), tr("%1 answers")),
                               counted(questions, tr("%1 question"), tr("%1 questions"))));
            checkColour(participant->value(QLatin1StringView(key::colour)),
                        member(name, key::colour));
            // Shown on one line under the swatch.
            checkOptionalText(participant->value(QLatin1StringView(key::colourName)),
                              member(name, key::colourName), TextKind::Line);
            checkPicture(participant->value(QLatin1StringView(key::photo)),
                         member(name, key::photo));
            checkPicture(participant->value(QLatin1StringView(key::hero)), member(name, key::hero));
            checkOptionalText(participant->value(QLatin1StringView(key::photoDescription)),
                              member(name, key::photoDescription));
            checkOptionalText(participant->value(QLatin1StringView(key::heroDescription)),
                              member(name, key::heroDescription));
        }
    }

    void checkColour(const QJsonValue &value, const QString &entry) {
        const std::optional<QJsonArray> colour = checkArray(value, entry);
        if (!colour)
            return;
        if (colour->size() != kColourComponents) {
            error(entry, tr("%1, expected %2 (red, green, blue)")
                             .arg(counted(colour->size(), tr("%1 component"), tr("%1 components")))
                             .arg(kColourComponents));
            return;
        }
        for (qsizetype i = 0; i < colour->size(); ++i) {
            const QJsonValue component = colour->at(i);
            if (!component.isDouble()) {
                error(
                    indexed(entry, i),
                    tr("expected a whole number from 0 to 255, found %1").arg(typeName(component)));
                continue;
            }
            const double number = component.toDouble();
            if (number != std::floor(number))
                error(indexed(entry, i),
                      tr("%1 is not a whole number").arg(QString::number(number)));
            else if (number < kMinColourComponent || number > kMaxColourComponent)
                error(indexed(entry, i), tr("%1 is outside 0..255").arg(QString::number(number)));
        }
    }

    void checkYears(const QJsonValue &value) {
        const QString entry = QStringLiteral("years");
        const std::optional<QJsonArray> years = checkArray(value, entry);
        if (!years)
            return;
        if (years->isEmpty())
            error(entry, tr("no years; at least one is needed"));
        if (years->size() > kMaxYears)
            error(entry, tr("%1 years, but the archive menu has room for at most %2")
                             .arg(years->size())
                             .arg(kMaxYears));
        for (qsizetype i = 0; i < years->size(); ++i) {
            const std::optional<QJsonObject> year = checkObject(years->at(i), indexed(entry, i));
            if (!year)
                continue;
            const QString name = labelled(indexed(entry, i), *year);
            checkKeys(*year, name, yearKeys());
            checkText(year->value(QLatin1StringView(key::caption)), member(name, key::caption),
                      TextKind::ArchiveCaption);
            const QString photosEntry = member(name, key::photos);
            const std::optional<QJsonArray> photos =
                checkArray(year->value(QLatin1StringView(key::photos)), photosEntry);
            if (!photos)
                continue;
            if (photos->isEmpty())
                error(photosEntry, tr("no photos; a year needs at least one"));
            for (qsizetype j = 0; j < photos->size(); ++j) {
                const std::optional<QJsonObject> photo =
                    checkObject(photos->at(j), indexed(photosEntry, j));
                if (!photo)
                    continue;
                const QString photoName = labelled(indexed(photosEntry, j), *photo);
                checkKeys(*photo, photoName, photoKeys());
                checkText(photo->value(QLatin1StringView(key::caption)),
                          member(photoName, key::caption), TextKind::ArchiveCaption);
                checkPicture(photo->value(QLatin1StringView(key::picture)),
                             member(photoName, key::picture));
                checkOptionalText(photo->value(QLatin1StringView(key::description)),
                                  member(photoName, key::description));
            }
        }
    }

    void checkPicture(const QJsonValue &value, const QString &entry) {
        if (!checkText(value, entry, TextKind::Line))
            return;
        const QString path = value.toString();
        const QString quoted = u'"' + path + u'"';
        if (QDir::isAbsolutePath(path)) {
            error(
                entry,
                tr("%1 is absolute; pictures are named relative to the album folder").arg(quoted));
            return;
        }
        const QList<QStringView> steps = QStringView(path).split(u'/');
        if (steps.contains(u"..")) {
            error(entry,
                  tr("%1 contains \"..\"; pictures must stay inside the album folder").arg(quoted));
            return;
        }
        // On Windows a backslash would separate folders and elsewhere it would not, so the album
        // would mean different files on different machines.
        if (path.contains(u'\\')) {
            error(entry, tr("%1 contains \"\\\"; separate folders with \"/\"").arg(quoted));
            return;
        }
        m_usedPictures.insert(path);
        for (const QString &problem : pictureProblems(path))
            error(entry, QStringLiteral("%1: %2").arg(quoted, problem));
    }

    // Pictures are shared between entries, so each file is read and decoded only once.
    const QStringList &pictureProblems(const QString &path) {
        const auto known = m_pictureProblems.constFind(path);
        if (known != m_pictureProblems.cend())
            return *known;
        const QString problem = m_inspectPicture ? m_inspectPicture(path) : QString();
        const QStringList problems = problem.isEmpty() ? QStringList() : QStringList{problem};
        return *m_pictureProblems.insert(path, problems);
    }

    // A spare picture is harmless to the program, but it is still built in and usually means a
    // typo in a path, so it is worth a warning.
    void warnAboutUnusedPictures() {
        const QDir pictures(QDir(m_albumDir).filePath(QLatin1StringView(kPicturesFolder)));
        const QStringList names = pictures.entryList({u'*' + QLatin1StringView(kPictureSuffix)},
                                                     QDir::Files | QDir::CaseSensitive, QDir::Name);
        for (const QString &name : names) {
            const QString path = QLatin1StringView(kPicturesFolder) + u'/' + name;
            if (!m_usedPictures.contains(path))
                m_result.warnings
                    << tr("%1: warning: %2 is not used by any entry").arg(m_fileName, path);
        }
    }

    QString m_fileName;
    QString m_albumDir; // empty for an album that has no folder yet
    PictureInspector m_inspectPicture;
    QHash<QString, QStringList> m_pictureProblems;
    QSet<QString> m_usedPictures;
    AlbumCheck m_result;
};

} // namespace

AlbumCheck checkAlbumFile(const QString &jsonPath, const PictureInspector &inspectPicture) {
    QFile file(jsonPath);
    if (!file.open(QIODevice::ReadOnly)) {
        AlbumCheck check;
        check.errors << Text::tr("%1: cannot be read: %2").arg(jsonPath, file.errorString());
        return check;
    }
    return Checker(jsonPath, QFileInfo(jsonPath).absolutePath(), inspectPicture)
        .run(file.readAll());
}

AlbumCheck checkAlbumJson(const QByteArray &json, const QString &fileName,
                          const PictureInspector &inspectPicture) {
    return Checker(fileName, QString(), inspectPicture).run(json);
}

AlbumCheck checkAlbum(const Album &album, const QString &fileName,
                      const PictureInspector &inspectPicture) {
    return checkAlbumJson(writeAlbum(album), fileName, inspectPicture);
}

} // namespace zorvel::albumformat
