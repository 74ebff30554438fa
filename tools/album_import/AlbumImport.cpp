#include "AlbumImport.h"

#include "ClassAnswers.h"
#include "ImportParts.h"
#include "Introduction.h"
#include "OutputFolder.h"
#include "PictureFolders.h"

#include <albumformat/AlbumCheck.h>
#include <albumformat/AlbumJson.h>
#include <numeric>
#include <toolkit/Tool.h>

namespace zorvel {
namespace {

using albumformat::PictureKind;
using namespace import;
using toolkit::counted;

class Importer {
public:
    explicit Importer(const ImportOptions &options)
        : m_options(options)
        , m_source(options.sourceDir) {}

    ImportReport run() {
        if (!m_source.exists()) {
            m_faults.errors << QStringLiteral("%1: no such folder").arg(m_options.sourceDir);
            return report();
        }
        if (m_options.webAddress.trimmed().isEmpty())
            m_faults.errors << QStringLiteral("--web-address: empty; the window's title needs "
                                              "one");
        else
            m_faults.checkText(QStringLiteral("--web-address"), m_options.webAddress,
                               albumformat::TextKind::Line);
        m_answers = readClassAnswers(m_source, m_options.sourceDir, m_faults);
        m_photos =
            readClassmatePictures(m_source, PictureKind::Photo, m_answers.classmates, m_faults);
        m_heroes =
            readClassmatePictures(m_source, PictureKind::Hero, m_answers.classmates, m_faults);
        m_years = readArchive(m_source, m_faults);
        m_introduction = readIntroduction(m_source, m_faults);
        checkOutputFolder(m_options.outDir, m_faults);
        if (m_faults.errors.isEmpty())
            write();
        ImportReport result = report();
        if (result.succeeded())
            result.summary =
                QStringLiteral("%1: %2, %3, %4 with %5 (%6 read as %7, %8-separated)")
                    .arg(m_options.outDir,
                         counted(m_answers.classmates.size(), "classmate", "classmates"),
                         counted(m_answers.questions.size(), "question", "questions"),
                         counted(m_years.size(), "school year", "school years"),
                         counted(std::accumulate(m_years.begin(), m_years.end(), qsizetype(0),
                                                 [](qsizetype sum, const ArchiveYear &year) {
                                                     return sum + year.photos.size();
                                                 }),
                                 "photo", "photos"),
                         QLatin1StringView(kAnswersFile), encodingName(m_answers.encoding),
                         separatorName(m_answers.separator));
        return result;
    }

private:
    ImportReport report() const {
        ImportReport result;
        result.errors = m_faults.errors;
        result.warnings = m_faults.warnings;
        return result;
    }

    albumformat::Album album() const {
        albumformat::Album album;
        album.webAddress = m_options.webAddress;
        for (const QString &line : m_introduction)
            album.introduction += line + QStringLiteral("\r\n");
        album.questions = m_answers.questions;
        const QString pictures = QLatin1StringView(albumformat::kPicturesFolder) + u'/';
        for (qsizetype i = 0; i < m_answers.classmates.size(); ++i) {
            const Classmate &c = m_answers.classmates.at(i);
            albumformat::Participant participant;
            participant.caption = c.caption;
            participant.answers = c.answers;
            participant.colour = c.colour;
            participant.photo = pictures + m_photos.value(i + 1).fileName;
            participant.hero = pictures + m_heroes.value(i + 1).fileName;
            album.participants.append(participant);
        }
        for (const ArchiveYear &year : m_years) {
            albumformat::SchoolYear schoolYear{year.caption, {}};
            for (const auto &[caption, picture] : year.photos) {
                albumformat::ArchivePhoto photo;
                photo.caption = caption;
                photo.picture = pictures + picture.fileName;
                schoolYear.photos.append(photo);
            }
            album.years.append(schoolYear);
        }
        return album;
    }

    void write() {
        const albumformat::Album made = album();
        // The build's own rules, on exactly what is about to be written: an album this import
        // writes is one the build takes. The pictures were read and checked above.
        const QString jsonPath =
            QDir(m_options.outDir).filePath(QLatin1StringView(albumformat::kAlbumFile));
        const albumformat::AlbumCheck check = albumformat::checkAlbum(made, jsonPath);
        if (!check.passed()) {
            m_faults.errors << check.errors;
            return;
        }
        AlbumFolder folder;
        folder.albumJson = albumformat::writeAlbum(made);
        for (const SourcePicture &picture : std::as_const(m_photos))
            folder.pictures << picture;
        for (const SourcePicture &picture : std::as_const(m_heroes))
            folder.pictures << picture;
        for (const ArchiveYear &year : m_years)
            for (const auto &photo : year.photos)
                folder.pictures << photo.second;
        replaceOutputFolder(m_options.outDir, m_source, folder, m_faults);
    }

    ImportOptions m_options;
    QDir m_source;
    ImportFaults m_faults;

    ClassAnswers m_answers;
    QHash<qsizetype, SourcePicture> m_photos;
    QHash<qsizetype, SourcePicture> m_heroes;
    QList<ArchiveYear> m_years;
    QStringList m_introduction;
};

} // namespace

ImportReport importAlbum(const ImportOptions &options) {
    return Importer(options).run();
}

QString answerFromCell(const QString &cell) {
    QString answer = cell;
    return answer.replace(u'\n', QStringLiteral("\r\n"));
}

bool naturalLess(const QString &a, const QString &b) {
    qsizetype i = 0;
    qsizetype j = 0;
    while (i < a.size() && j < b.size()) {
        if (a.at(i).isDigit() && b.at(j).isDigit()) {
            qsizetype ei = i;
            qsizetype ej = j;
            while (ei < a.size() && a.at(ei).isDigit())
                ++ei;
            while (ej < b.size() && b.at(ej).isDigit())
                ++ej;
            const QStringView da = QStringView(a).mid(i, ei - i);
            const QStringView db = QStringView(b).mid(j, ej - j);
            const qsizetype va = da.toLongLong();
            const qsizetype vb = db.toLongLong();
            if (va != vb)
                return va < vb;
            i = ei;
            j = ej;
            continue;
        }
        const int order = QString::compare(a.at(i), b.at(j), Qt::CaseInsensitive);
        if (order != 0)
            return order < 0;
        ++i;
        ++j;
    }
    if ((a.size() - i) != (b.size() - j))
        return (a.size() - i) < (b.size() - j);
    return a < b; // same up to case and leading zeros: still a fixed order
}

} // namespace zorvel
