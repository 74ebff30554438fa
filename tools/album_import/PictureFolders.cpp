#include "PictureFolders.h"

#include "AlbumImport.h"
#include "ClassmateMatch.h"
#include "LookAlikes.h"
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

    ClassmatePictures readClassmatePictures(const QString &folder, PictureKind kind,
                                            const QString &what, const QString &whatPlural) {
        ClassmatePictures found;
        const QDir dir(m_source.filePath(folder));
        const QString answersFile = m_answers ? m_answers->file : QLatin1StringView(kAnswersFile);
        if (!dir.exists()) {
            error(folder, Text::tr("missing; put each classmate's %1 there, in a file named "
                                   "after them as %2 writes the name (%3/<name>.jpg), as a form "
                                   "service's upload folder holds them, or by their number "
                                   "(%3/01.jpg for the first row of %2)")
                              .arg(what, answersFile, folder));
            return found;
        }
        const qsizetype classmates = m_answers ? m_answers->classmates.size() : 0;
        QStringList captions;
        for (qsizetype i = 0; i < classmates; ++i)
            captions << m_answers->classmates.at(i).caption;
        const ClassmateNames names(captions);
        QHash<qsizetype, QString> firstFile;
        for (const QFileInfo &entry : folderEntries(dir)) {
            const QString name = entry.fileName();
            const QString path = folder + u'/' + name;
            if (entry.isDir()) {
                error(path,
                      Text::tr("a folder; %1 are read from %2/ itself").arg(whatPlural, folder));
                continue;
            }
            const ClassmateMatch match = names.match(fileNameWithoutExtension(name));
            // Without the class list (the answers have faults of their own) only a number can
            // be taken; a name waits for the next run.
            if (classmates == 0 && match.kind != MatchKind::Number)
                continue;
            if (match.kind == MatchKind::Number &&
                (match.number < 1 || (classmates > 0 && match.classmate < 0))) {
                if (classmates > 0)
                    error(path, Text::tr("there is no classmate %1; %2 has %3")
                                    .arg(number(match.number), answersFile)
                                    .arg(classmates));
                continue;
            }
            if (match.kind == MatchKind::Ambiguous) {
                error(path, ambiguous(match, entry.suffix()));
                continue;
            }
            if (match.kind == MatchKind::None) {
                error(path, fitsNobody(match, entry.suffix()));
                continue;
            }
            const qsizetype n =
                match.kind == MatchKind::Number ? match.number : match.classmate + 1;
            if (const auto first = firstFile.constFind(n); first != firstFile.cend()) {
                error(path, Text::tr("a second %1 for %2, beside %3; keep one")
                                .arg(what,
                                     classmates > 0 ? classmateLabel(*m_answers, n - 1)
                                                    : Text::tr("classmate %1").arg(number(n)),
                                     *first));
                continue;
            }
            firstFile.insert(n, path);
            const PictureCheck check = inspect(path, entry.filePath());
            if (!check.problem.isEmpty()) {
                error(path, check.problem);
                continue;
            }
            found.byNumber.insert(
                n, SourcePicture{path, pictureBaseName(kind, n - 1) + u'.' + check.extension});
            ++(match.kind == MatchKind::Name ? found.foundByName : found.foundByNumber);
        }
        // A child who handed in no picture is still in the album, with a drawn stand-in.
        for (qsizetype i = 0; i < classmates; ++i) {
            const QString &caption = m_answers->classmates.at(i).caption;
            if (!firstFile.contains(i + 1) && !caption.isEmpty())
                m_faults.warnings
                    << QCoreApplication::translate(
                           "AlbumImport",
                           "%1: warning: no %2 for %3; the album shows a plain drawn figure in "
                           "its place, described as \"%4\" (to show one, add %1/%5.jpg, or "
                           ".png, ...)")
                           .arg(folder, what, classmateLabel(*m_answers, i),
                                standInDescription(kind), suggestedName(i));
        }
        return found;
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
        for (const QFileInfo &entry : folderEntries(dir)) {
            if (entry.isDir())
                yearNames << entry.fileName();
            else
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
            if (looksLikeCameraName(yearNames.at(y)))
                warn(path, Text::tr("%1 is a name a camera or a messenger gives; the menu and "
                                    "the PDF would show it as the school year: rename the folder "
                                    "to the year, e.g. \"1. клас\"")
                               .arg(quoted(yearNames.at(y))));
            m_years << readYear(path, yearNames.at(y), y);
        }
    }

    ArchiveYear readYear(const QString &path, const QString &caption, qsizetype index) {
        ArchiveYear year{caption, {}};
        const QDir dir(m_source.filePath(path));
        QList<QFileInfo> files;
        for (const QFileInfo &entry : folderEntries(dir)) {
            if (entry.isDir())
                error(path + u'/' + entry.fileName(),
                      Text::tr("a folder inside a school year; move its photos up into %1")
                          .arg(path));
            else
                files << entry;
        }
        std::sort(files.begin(), files.end(), [](const QFileInfo &a, const QFileInfo &b) {
            return naturalLess(a.fileName(), b.fileName());
        });
        if (files.isEmpty())
            error(path, Text::tr("no photos; a school year needs at least one"));
        QHash<QString, QString> firstWithCaption;
        for (const QFileInfo &file : files) {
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
            if (looksLikeCameraName(photoCaption))
                warn(filePath, Text::tr("%1 is the name a camera or a messenger gave the file; the "
                                        "menu and the PDF would show it as the photo's caption: "
                                        "rename the file to what the photo shows")
                                   .arg(quoted(photoCaption)));
            const PictureCheck check = inspect(filePath, file.filePath());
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
    void warn(const QString &where, const QString &problem) {
        m_faults.warnings
            << where + QStringLiteral(": ") +
                   QCoreApplication::translate("AlbumImport", "warning: %1").arg(problem);
    }

    // A file name to suggest for a classmate's picture: their name, where it can name a file,
    // or else their number.
    QString suggestedName(qsizetype index) const {
        // Written as it reads: a look-alike letter in the name is a fault of its own.
        const QString caption = withoutLookAlikes(m_answers->classmates.at(index).caption);
        const bool nameable = !caption.isEmpty() && !caption.startsWith(u'.') &&
                              !caption.contains(u'/') && !caption.contains(u'\\');
        return nameable ? caption : number(index + 1);
    }

    QString labels(const QList<qsizetype> &indices) const {
        QStringList list;
        for (const qsizetype i : indices)
            list << classmateLabel(*m_answers, i);
        return list.join(QStringLiteral(", "));
    }

    QString ambiguous(const ClassmateMatch &match, const QString &suffix) const {
        return Text::tr("fits more than one classmate: %1; name it after one of them in full, "
                        "e.g. %2")
            .arg(labels(match.candidates),
                 quoted(suggestedName(match.candidates.first()) + u'.' + suffix));
    }

    QString fitsNobody(const ClassmateMatch &match, const QString &suffix) const {
        if (!match.nearest.isEmpty())
            return Text::tr("fits no classmate's name in %1; the nearest: %2; name it after the "
                            "classmate as %1 writes the name, e.g. %3, or by their number, "
                            "e.g. %4")
                .arg(m_answers->file, labels(match.nearest),
                     quoted(suggestedName(match.nearest.first()) + u'.' + suffix),
                     quoted(number(match.nearest.first() + 1) + u'.' + suffix));
        return Text::tr("holds no classmate's name from %1; name it after the classmate as %1 "
                        "writes the name, e.g. %2, keep what a form service wrote before it, "
                        "e.g. %3, or use their number, e.g. %4")
            .arg(m_answers->file, quoted(suggestedName(0) + u'.' + suffix),
                 quoted(QStringLiteral("IMG_1234 - ") + suggestedName(0) + u'.' + suffix),
                 quoted(number(1) + u'.' + suffix));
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
    const ClassAnswers *m_answers = nullptr;
    QList<ArchiveYear> m_years;
};

} // namespace

bool ignoredFile(const QString &name) {
    return name.startsWith(u'.') || name.compare(u"Thumbs.db", Qt::CaseInsensitive) == 0 ||
           name.compare(u"desktop.ini", Qt::CaseInsensitive) == 0;
}

QList<QFileInfo> folderEntries(const QDir &folder) {
    QList<QFileInfo> entries = folder.entryInfoList(
        QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
    entries.removeIf([](const QFileInfo &entry) { return ignoredFile(entry.fileName()); });
    return entries;
}

ClassmatePictures readClassmatePictures(const QDir &source, PictureKind kind,
                                        const ClassAnswers &answers, CheckedPictures &checked,
                                        ImportFaults &faults) {
    FolderReader reader(source, checked, faults);
    reader.m_answers = &answers;
    if (kind == PictureKind::Photo)
        return reader.readClassmatePictures(QLatin1StringView(kPhotosFolder), kind,
                                            Text::tr("sample photo"), Text::tr("sample photos"));
    return reader.readClassmatePictures(QLatin1StringView(kHeroesFolder), kind,
                                        Text::tr("favourite-hero picture"),
                                        Text::tr("favourite-hero pictures"));
}

QList<ArchiveYear> readArchive(const QDir &source, CheckedPictures &checked, ImportFaults &faults) {
    FolderReader reader(source, checked, faults);
    reader.readArchive();
    return reader.m_years;
}

} // namespace zorvel::import
