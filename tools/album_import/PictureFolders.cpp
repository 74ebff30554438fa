#include "PictureFolders.h"

#include "AlbumImport.h"
#include "SourceEntries.h"
#include "SourceText.h"
#include "StandInPicture.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QImageReader>

#include <algorithm>
#include <pictures/Pictures.h>

namespace zorvel::import {

struct Text {
    Q_DECLARE_TR_FUNCTIONS(PictureFolders)
};
namespace {

using albumformat::kMaxYears;
using albumformat::pictureBaseName;
using albumformat::PictureKind;

struct PictureCheck {
    QString extension; // from the content, not the file name: a PNG saved as .jpg stays a PNG
    QString problem;
};

// Read with the same code the build prepares pictures with, so the import refuses exactly
// what the build would (a JPEG decoded small, all its data still read and checked: the import
// only needs to know the picture is sound).
PictureCheck inspectPicture(const QString &path) {
    if (const QString problem = pictures::pictureFileProblem(path); !problem.isEmpty())
        return {{}, problem};
    QString format = QString::fromLatin1(QImageReader::imageFormat(path)).toLower();
    if (format == u"jpeg")
        format = QStringLiteral("jpg");
    return {format, {}};
}

class FolderReader {
public:
    FolderReader(const QDir &source, CheckedPictures &checked, ImportFaults &faults)
        : m_source(source)
        , m_checked(checked)
        , m_faults(faults) {}

    QHash<qsizetype, SourcePicture> readNumberedPictures(const QString &folder, PictureKind kind,
                                                         const QString &what,
                                                         const QString &whatPlural) {
        QHash<qsizetype, SourcePicture> pictures;
        const QDir dir(m_source.filePath(folder));
        if (!dir.exists()) {
            error(folder, Text::tr("missing; put each classmate's %1 there, named by their "
                                   "number: %2/01.jpg for the first row of %3, %2/02.jpg "
                                   "for the second, and so on")
                              .arg(what, folder, QLatin1StringView(kAnswersFile)));
            return pictures;
        }
        const bool knowClassmates = !m_classmates.isEmpty();
        QHash<qsizetype, QString> firstFile;
        for (const SourceEntry &entry : entries(dir.path(), folder)) {
            const QString name = entry.fileName();
            const QString path = folder + u'/' + name;
            if (entry.isDir()) {
                error(path,
                      Text::tr("a folder; %1 are read from %2/ itself").arg(whatPlural, folder));
                continue;
            }
            const QString base = entry.completeBaseName();
            bool numeric = !base.isEmpty() && std::all_of(base.begin(), base.end(), [](QChar c) {
                return c.isDigit() && c.unicode() < 0x80;
            });
            const qsizetype n = numeric ? base.toLongLong() : 0;
            if (!numeric || n < 1) {
                error(path, Text::tr("not named by a classmate's number; name it 01, 02, "
                                     "... after the classmate's row in %1 (01 is the "
                                     "first classmate), keeping its extension")
                                .arg(QLatin1StringView(kAnswersFile)));
                continue;
            }
            if (knowClassmates && n > m_classmates.size()) {
                error(path, Text::tr("there is no classmate %1; %2 has %3")
                                .arg(number(n), QLatin1StringView(kAnswersFile))
                                .arg(m_classmates.size()));
                continue;
            }
            if (const auto first = firstFile.constFind(n); first != firstFile.cend()) {
                error(path, Text::tr("a second %1 for classmate %2, beside %3; keep one")
                                .arg(what, number(n), *first));
                continue;
            }
            firstFile.insert(n, path);
            const PictureCheck check = inspect(path, entry.filePath());
            if (!check.problem.isEmpty()) {
                error(path, check.problem);
                continue;
            }
            pictures.insert(n, SourcePicture{path,
                                             pictureBaseName(kind, n - 1) + u'.' + check.extension,
                                             entry.filePath()});
        }
        // A child who handed in no picture is still in the album, with a drawn stand-in.
        if (knowClassmates)
            for (qsizetype i = 0; i < m_classmates.size(); ++i)
                if (!firstFile.contains(i + 1) && !m_classmates.at(i).caption.isEmpty())
                    m_faults.warnings
                        << QCoreApplication::translate(
                               "AlbumImport",
                               "%1: warning: no %2 for %3; the album shows a plain drawn figure "
                               "in its place, described as \"%5\" (to show one, add %1/%4.jpg, "
                               "or .png, ...)")
                               .arg(folder, what, classmateLabel(m_classmates, i), number(i + 1),
                                    standInDescription(kind));
        return pictures;
    }

    void readArchive() {
        const QString folder = QLatin1StringView(kArchiveFolder);
        const QDir dir(m_source.filePath(folder));
        if (!dir.exists()) {
            error(folder, Text::tr("missing; put the class photos in %1/<school year>/"
                                   "<caption>.jpg, one folder for each school year (at "
                                   "most %2)")
                              .arg(folder)
                              .arg(kMaxYears));
            return;
        }
        QStringList yearNames;
        QHash<QString, QString> yearFolders; // where each is read from
        for (const SourceEntry &entry : entries(dir.path(), folder)) {
            if (entry.isDir()) {
                yearNames << entry.fileName();
                yearFolders.insert(entry.fileName(), entry.filePath());
            } else
                error(folder + u'/' + entry.fileName(),
                      Text::tr("a photo outside a school year's folder; move it into "
                               "%1/<school year>/")
                          .arg(folder));
        }
        std::sort(yearNames.begin(), yearNames.end(), naturalLess);
        if (yearNames.isEmpty())
            error(folder, Text::tr("no school years; make one folder for each school year "
                                   "(at most %1), named as the menu shows it, with its "
                                   "photos inside")
                              .arg(kMaxYears));
        if (yearNames.size() > kMaxYears) {
            QStringList extra;
            for (qsizetype y = kMaxYears; y < yearNames.size(); ++y)
                extra << quoted(yearNames.at(y));
            error(folder, Text::tr("%1 school years, but the archive menu has room for %2; "
                                   "remove or merge %3")
                              .arg(yearNames.size())
                              .arg(kMaxYears)
                              .arg(extra.join(QStringLiteral(", "))));
        }
        for (qsizetype y = 0; y < yearNames.size() && y < kMaxYears; ++y) {
            const QString path = folder + u'/' + yearNames.at(y);
            for (const QString &fault : textFaults(
                     yearNames.at(y), albumformat::TextKind::ArchiveCaption, TextSource::Folder))
                error(path, fault);
            m_years << readYear(path, yearFolders.value(yearNames.at(y)), yearNames.at(y), y);
        }
    }

    ArchiveYear readYear(const QString &path, const QString &folder, const QString &caption,
                         qsizetype index) {
        ArchiveYear year{caption, {}};
        QList<SourceEntry> files;
        for (const SourceEntry &entry : entries(folder, path)) {
            if (entry.isDir())
                error(path + u'/' + entry.fileName(),
                      Text::tr("a folder inside a school year; move its photos up into %1")
                          .arg(path));
            else
                files << entry;
        }
        std::sort(files.begin(), files.end(), [](const SourceEntry &a, const SourceEntry &b) {
            return naturalLess(a.fileName(), b.fileName());
        });
        if (files.isEmpty())
            error(path, Text::tr("no photos; a school year needs at least one"));
        QHash<QString, QString> firstWithCaption;
        for (const SourceEntry &file : files) {
            const QString filePath = path + u'/' + file.fileName();
            const QString photoCaption = file.completeBaseName();
            if (const auto seen = firstWithCaption.constFind(photoCaption);
                seen != firstWithCaption.cend()) {
                error(filePath, Text::tr("the same caption %1 as %2; rename one of them")
                                    .arg(quoted(photoCaption), *seen));
                continue;
            }
            firstWithCaption.insert(photoCaption, filePath);
            for (const QString &fault :
                 textFaults(photoCaption, albumformat::TextKind::ArchiveCaption, TextSource::File,
                            u'.' + file.suffix()))
                error(filePath, fault);
            const PictureCheck check = inspect(filePath, file.filePath());
            if (!check.problem.isEmpty()) {
                error(filePath, check.problem);
                continue;
            }
            year.photos.append(
                {photoCaption,
                 SourcePicture{filePath,
                               pictureBaseName(PictureKind::Archive, year.photos.size(), index) +
                                   u'.' + check.extension,
                               file.filePath()}});
        }
        return year;
    }

private:
    void error(const QString &where, const QString &problem) { m_faults.error(where, problem); }

    // Every entry of a folder of the source folder; what cannot be taken is said there.
    QList<SourceEntry> entries(const QString &folder, const QString &shown) {
        return sourceEntries(folder, shown, m_source.path(), m_faults);
    }

    // Each picture is decoded once, and on a later import not at all while it is unchanged.
    PictureCheck inspect(const QString &path, const QString &absolutePath) {
        if (const QString known = m_checked.extension(path, absolutePath); !known.isEmpty())
            return {known, {}};
        PictureCheck check = inspectPicture(absolutePath);
        if (check.problem.isEmpty())
            m_checked.record(path, absolutePath, check.extension);
        return check;
    }

    QDir m_source;
    CheckedPictures &m_checked;
    ImportFaults &m_faults;

public:
    QList<Classmate> m_classmates;
    QList<ArchiveYear> m_years;
};

} // namespace

QHash<qsizetype, SourcePicture> readClassmatePictures(const QDir &source, PictureKind kind,
                                                      const QList<Classmate> &classmates,
                                                      CheckedPictures &checked,
                                                      ImportFaults &faults) {
    FolderReader reader(source, checked, faults);
    reader.m_classmates = classmates;
    if (kind == PictureKind::Photo)
        return reader.readNumberedPictures(QLatin1StringView(kPhotosFolder), kind,
                                           Text::tr("sample photo"), Text::tr("sample photos"));
    return reader.readNumberedPictures(QLatin1StringView(kHeroesFolder), kind,
                                       Text::tr("favourite-hero picture"),
                                       Text::tr("favourite-hero pictures"));
}

QList<ArchiveYear> readArchive(const QDir &source, CheckedPictures &checked, ImportFaults &faults) {
    FolderReader reader(source, checked, faults);
    reader.readArchive();
    return reader.m_years;
}

} // namespace zorvel::import
