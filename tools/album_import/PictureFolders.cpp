#include "PictureFolders.h"

#include "AlbumImport.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageReader>

#include <algorithm>
#include <pictures/Pictures.h>

namespace zorvel::import {
namespace {

using albumformat::kMaxYears;
using albumformat::pictureBaseName;
using albumformat::PictureKind;

struct PictureCheck {
    QString extension; // from the content, not the file name: a PNG saved as .jpg stays a PNG
    QString problem;
};

// Read with the same code the build prepares pictures with, so the import refuses exactly
// what the build would.
PictureCheck inspectPicture(const QString &path) {
    const pictures::Picture picture = pictures::readPicture(path);
    if (!picture.ok())
        return {{}, picture.problem};
    QBuffer buffer;
    buffer.setData(picture.bytes);
    buffer.open(QIODevice::ReadOnly);
    QString format = QString::fromLatin1(QImageReader::imageFormat(&buffer)).toLower();
    if (format == u"jpeg")
        format = QStringLiteral("jpg");
    return {format, {}};
}

class FolderReader {
public:
    FolderReader(const QDir &source, ImportFaults &faults)
        : m_source(source)
        , m_faults(faults) {}

    QHash<qsizetype, SourcePicture> readNumberedPictures(const QString &folder, PictureKind kind,
                                                         const QString &what) {
        QHash<qsizetype, SourcePicture> pictures;
        const QDir dir(m_source.filePath(folder));
        if (!dir.exists()) {
            error(folder, QStringLiteral("missing; put each classmate's %1 there, named by their "
                                         "number: %2/01.jpg for the first row of %3, %2/02.jpg "
                                         "for the second, and so on")
                              .arg(what, folder, QLatin1StringView(kAnswersFile)));
            return pictures;
        }
        const bool knowClassmates = !m_classmates.isEmpty();
        QHash<qsizetype, QString> firstFile;
        for (const QFileInfo &entry : dir.entryInfoList(
                 QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name)) {
            const QString name = entry.fileName();
            const QString path = folder + u'/' + name;
            if (ignoredFile(name))
                continue;
            if (entry.isDir()) {
                error(path,
                      QStringLiteral("a folder; %1s are read from %2/ itself").arg(what, folder));
                continue;
            }
            const QString base = entry.completeBaseName();
            bool numeric = !base.isEmpty() && std::all_of(base.begin(), base.end(), [](QChar c) {
                return c.isDigit() && c.unicode() < 0x80;
            });
            const qsizetype n = numeric ? base.toLongLong() : 0;
            if (!numeric || n < 1) {
                error(path, QStringLiteral("not named by a classmate's number; name it 01, 02, "
                                           "... after the classmate's row in %1 (01 is the "
                                           "first classmate), keeping its extension")
                                .arg(QLatin1StringView(kAnswersFile)));
                continue;
            }
            if (knowClassmates && n > m_classmates.size()) {
                error(path, QStringLiteral("there is no classmate %1; %2 has %3")
                                .arg(number(n), QLatin1StringView(kAnswersFile))
                                .arg(m_classmates.size()));
                continue;
            }
            if (const auto first = firstFile.constFind(n); first != firstFile.cend()) {
                error(path, QStringLiteral("a second %1 for classmate %2, beside %3; keep one")
                                .arg(what, number(n), *first));
                continue;
            }
            firstFile.insert(n, path);
            const PictureCheck check = inspectPicture(entry.filePath());
            if (!check.problem.isEmpty()) {
                error(path, check.problem);
                continue;
            }
            pictures.insert(
                n, SourcePicture{path, pictureBaseName(kind, n - 1) + u'.' + check.extension});
        }
        if (knowClassmates)
            for (qsizetype i = 0; i < m_classmates.size(); ++i)
                if (!firstFile.contains(i + 1) && !m_classmates.at(i).caption.isEmpty())
                    error(folder,
                          QStringLiteral("no %1 for %2; add %3/%4.jpg (or .png, ...)")
                              .arg(what, classmateLabel(m_classmates, i), folder, number(i + 1)));
        return pictures;
    }

    void readArchive() {
        const QString folder = QLatin1StringView(kArchiveFolder);
        const QDir dir(m_source.filePath(folder));
        if (!dir.exists()) {
            error(folder, QStringLiteral("missing; put the class photos in %1/<school year>/"
                                         "<caption>.jpg, one folder for each school year (at "
                                         "most %2)")
                              .arg(folder)
                              .arg(kMaxYears));
            return;
        }
        QStringList yearNames;
        for (const QFileInfo &entry :
             dir.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden)) {
            if (ignoredFile(entry.fileName()))
                continue;
            if (entry.isDir())
                yearNames << entry.fileName();
            else
                error(folder + u'/' + entry.fileName(),
                      QStringLiteral("a photo outside a school year's folder; move it into "
                                     "%1/<school year>/")
                          .arg(folder));
        }
        std::sort(yearNames.begin(), yearNames.end(), naturalLess);
        if (yearNames.isEmpty())
            error(folder, QStringLiteral("no school years; make one folder for each school year "
                                         "(at most %1), named as the menu shows it, with its "
                                         "photos inside")
                              .arg(kMaxYears));
        if (yearNames.size() > kMaxYears) {
            QStringList extra;
            for (qsizetype y = kMaxYears; y < yearNames.size(); ++y)
                extra << quoted(yearNames.at(y));
            error(folder, QStringLiteral("%1 school years, but the archive menu has room for %2; "
                                         "remove or merge %3")
                              .arg(yearNames.size())
                              .arg(kMaxYears)
                              .arg(extra.join(QStringLiteral(", "))));
        }
        for (qsizetype y = 0; y < yearNames.size() && y < kMaxYears; ++y) {
            const QString path = folder + u'/' + yearNames.at(y);
            m_faults.checkText(path, yearNames.at(y), albumformat::TextKind::ArchiveCaption,
                               QStringLiteral("the folder's name, shown as the year's menu "
                                              "caption: "));
            m_years << readYear(path, yearNames.at(y), y);
        }
    }

    ArchiveYear readYear(const QString &path, const QString &caption, qsizetype index) {
        ArchiveYear year{caption, {}};
        const QDir dir(m_source.filePath(path));
        QList<QFileInfo> files;
        for (const QFileInfo &entry :
             dir.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden)) {
            if (ignoredFile(entry.fileName()))
                continue;
            if (entry.isDir())
                error(path + u'/' + entry.fileName(),
                      QStringLiteral("a folder inside a school year; move its photos up into %1")
                          .arg(path));
            else
                files << entry;
        }
        std::sort(files.begin(), files.end(), [](const QFileInfo &a, const QFileInfo &b) {
            return naturalLess(a.fileName(), b.fileName());
        });
        if (files.isEmpty())
            error(path, QStringLiteral("no photos; a school year needs at least one"));
        QHash<QString, QString> firstWithCaption;
        for (const QFileInfo &file : files) {
            const QString filePath = path + u'/' + file.fileName();
            const QString photoCaption = file.completeBaseName();
            if (const auto seen = firstWithCaption.constFind(photoCaption);
                seen != firstWithCaption.cend()) {
                error(filePath, QStringLiteral("the same caption %1 as %2; rename one of them")
                                    .arg(quoted(photoCaption), *seen));
                continue;
            }
            firstWithCaption.insert(photoCaption, filePath);
            if (!m_faults.checkText(filePath, photoCaption, albumformat::TextKind::ArchiveCaption,
                                    QStringLiteral("the file's name, shown as the photo's menu "
                                                   "caption: ")))
                continue;
            const PictureCheck check = inspectPicture(file.filePath());
            if (!check.problem.isEmpty()) {
                error(filePath, check.problem);
                continue;
            }
            year.photos.append(
                {photoCaption, SourcePicture{filePath, pictureBaseName(PictureKind::Archive,
                                                                       year.photos.size(), index) +
                                                           u'.' + check.extension}});
        }
        return year;
    }

private:
    void error(const QString &where, const QString &problem) { m_faults.error(where, problem); }

    QDir m_source;
    ImportFaults &m_faults;

public:
    QList<Classmate> m_classmates;
    QList<ArchiveYear> m_years;
};

} // namespace

bool ignoredFile(const QString &name) {
    return name.startsWith(u'.') || name.compare(u"Thumbs.db", Qt::CaseInsensitive) == 0 ||
           name.compare(u"desktop.ini", Qt::CaseInsensitive) == 0;
}

QHash<qsizetype, SourcePicture> readClassmatePictures(const QDir &source, PictureKind kind,
                                                      const QList<Classmate> &classmates,
                                                      ImportFaults &faults) {
    FolderReader reader(source, faults);
    reader.m_classmates = classmates;
    if (kind == PictureKind::Photo)
        return reader.readNumberedPictures(QLatin1StringView(kPhotosFolder), kind,
                                           QStringLiteral("sample photo"));
    return reader.readNumberedPictures(QLatin1StringView(kHeroesFolder), kind,
                                       QStringLiteral("favourite-hero picture"));
}

QList<ArchiveYear> readArchive(const QDir &source, ImportFaults &faults) {
    FolderReader reader(source, faults);
    reader.readArchive();
    return reader.m_years;
}

} // namespace zorvel::import
