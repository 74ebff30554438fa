#include "WebSite.h"

#include "WebPages.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QHash>

#include <albumformat/Format.h>
#include <algorithm>
#include <colour/ColourNames.h>
#include <colour/WindowColours.h>
#include <pictures/AlbumSource.h>
#include <pictures/Pictures.h>

namespace zorvel::web {

using albumformat::Album;
using albumformat::PictureKind;

namespace {

constexpr auto kPicturesFolder = "pictures/";
constexpr auto kStyleSheetResource = ":/album_web/style.css";
constexpr auto kIconResource = ":/album_web/icon.png";

QByteArray resource(const char *path) {
    QFile file(QString::fromLatin1(path));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString hexColour(const colour::Rgb &colour) {
    return QStringLiteral("#%1%2%3")
        .arg(colour.red, 2, 16, QChar(u'0'))
        .arg(colour.green, 2, 16, QChar(u'0'))
        .arg(colour.blue, 2, 16, QChar(u'0'));
}

// The style sheet, and each classmate's favourite colour as a class of their page: the pages
// carry no style of their own, so the pages' content policy can refuse any.
QByteArray styleSheet(const Album &album) {
    // First, so that the style sheet's dark colours take their place where the reader asks.
    QByteArray css =
        QStringLiteral("/* The window's own colours: its background, and the caption "
                       "labels over its pictures. */\n"
                       ":root { --window: %1; --label: %2; }\n\n")
            .arg(hexColour(colour::kWindowBackground), hexColour(colour::kLabelBackground))
            .toLatin1();
    css += resource(kStyleSheetResource);
    css += "\n/* Each classmate's favourite colour, carried into their page. */\n";
    for (qsizetype k = 0; k < album.participants.size(); ++k)
        css += QStringLiteral(".classmate-%1 { --favourite: %2; }\n")
                   .arg(albumformat::classmateNumber(k + 1),
                        hexColour(album.participants.at(k).colour))
                   .toLatin1();
    return css;
}

// Gathers the site's files; a picture file whose bytes are already in the site (the same
// picture used twice, or a small one whose files for two placements are the same) is kept once.
class SiteBuilder {
public:
    SiteBuilder(const pictures::AlbumSource &source, const WebPictures &ready)
        : m_source(source)
        , m_ready(ready) {}

    void add(const QString &path, QByteArray bytes) { m_files.append({path, std::move(bytes)}); }

    // The files of the picture at albumPath for the placement, named after baseName.
    ShownPicture picture(const QString &albumPath, const Placement &placement,
                         const QString &baseName) {
        WebPicture made = m_ready.value(pictureKey(albumPath, placement));
        if (made.files.isEmpty() && made.problem.isEmpty())
            made = webPicture(pictures::readPicture(m_source.picturePath(albumPath)), placement);
        if (!made.ok()) {
            if (m_problem.isEmpty())
                m_problem = QStringLiteral("%1: %2").arg(
                    albumPath, made.problem.isEmpty()
                                   ? QCoreApplication::translate("AlbumWeb", "no picture")
                                   : made.problem);
            return {};
        }
        ShownPicture shown;
        for (qsizetype i = 0; i < made.files.size(); ++i) {
            const PictureFile &file = made.files.at(i);
            const QString name = QLatin1StringView(kPicturesFolder) + baseName + u'-' +
                                 QLatin1StringView(placement.name) +
                                 (i == 0 ? QString() : QStringLiteral("-%1x").arg(i + 1)) +
                                 file.suffix;
            shown.files.append({uniqueFile(name, file.bytes), file.size});
        }
        return shown;
    }

    Site finish() {
        std::sort(m_files.begin(), m_files.end(),
                  [](const SiteFile &a, const SiteFile &b) { return a.path < b.path; });
        return {std::move(m_files), m_problem};
    }

private:
    QString uniqueFile(const QString &name, const QByteArray &bytes) {
        const QByteArray digest = QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
        if (const auto found = m_byContent.constFind(digest); found != m_byContent.cend())
            return *found;
        m_byContent.insert(digest, name);
        add(name, bytes);
        return name;
    }

    const pictures::AlbumSource &m_source;
    const WebPictures &m_ready;
    QList<SiteFile> m_files;
    QHash<QByteArray, QString> m_byContent;
    QString m_problem;
};

} // namespace

QHash<QString, QList<Placement>> picturePlacements(const Album &album) {
    QHash<QString, QList<Placement>> placements;
    const auto use = [&placements](const QString &path, const Placement &placement) {
        QList<Placement> &list = placements[path];
        if (!list.contains(placement))
            list.append(placement);
    };
    for (const albumformat::Participant &classmate : album.participants) {
        use(classmate.photo, kCard);
        use(classmate.photo, kPortrait);
        use(classmate.hero, kPortrait);
    }
    for (const albumformat::SchoolYear &year : album.years)
        for (const albumformat::ArchivePhoto &photo : year.photos)
            use(photo.picture, kArchive);
    return placements;
}

Site makeSite(const pictures::AlbumSource &source, const WebPictures &ready) {
    const Album &album = source.album;
    SiteBuilder site(source, ready);

    SitePictures shown;
    for (qsizetype k = 0; k < album.participants.size(); ++k) {
        const albumformat::Participant &classmate = album.participants.at(k);
        const QString photo = albumformat::pictureBaseName(PictureKind::Photo, k);
        const QString hero = albumformat::pictureBaseName(PictureKind::Hero, k);
        shown.classmates.append({site.picture(classmate.photo, kCard, photo),
                                 site.picture(classmate.photo, kPortrait, photo),
                                 site.picture(classmate.hero, kPortrait, hero)});
    }
    for (qsizetype y = 0; y < album.years.size(); ++y) {
        QList<ShownPicture> photos;
        for (qsizetype n = 0; n < album.years.at(y).photos.size(); ++n)
            photos.append(site.picture(album.years.at(y).photos.at(n).picture, kArchive,
                                       albumformat::pictureBaseName(PictureKind::Archive, n, y)));
        shown.years.append(photos);
    }

    site.add(QStringLiteral("index.html"), indexPage(album, shown));
    for (qsizetype k = 0; k < album.participants.size(); ++k)
        site.add(classmatePageName(k),
                 classmatePage(album, k, shown,
                               colour::swatchName(album.participants.at(k).colour,
                                                  album.participants.at(k).colourName)));
    for (qsizetype y = 0; y < album.years.size(); ++y)
        site.add(yearPageName(y), yearPage(album, y, shown));
    site.add(QLatin1StringView(kStyleSheetName), styleSheet(album));
    site.add(QLatin1StringView(kIconName), resource(kIconResource));
    return site.finish();
}

} // namespace zorvel::web
