#include "AlbumImport.h"

#include "ClassAnswers.h"
#include "ImportParts.h"
#include "Introduction.h"
#include "OutputFolder.h"
#include "PictureFolders.h"
#include "SourceText.h"
#include "StandInPicture.h"

#include <QCoreApplication>

#include <albumformat/AlbumCheck.h>
#include <albumformat/AlbumJson.h>
#include <algorithm>
#include <memory>
#include <numeric>
#include <toolkit/Tool.h>

namespace zorvel {
namespace {

struct Text {
    Q_DECLARE_TR_FUNCTIONS(AlbumImport)
};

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
            m_faults.errors << Text::tr("%1: no such folder").arg(m_options.sourceDir);
            return report();
        }
        if (m_options.webAddress.trimmed().isEmpty())
            m_faults.errors << Text::tr("--web-address: empty; the window's title needs "
                                        "one");
        else
            for (const QString &fault :
                 textFaults(m_options.webAddress, albumformat::TextKind::Line, TextSource::Option))
                m_faults.error(QStringLiteral("--web-address"), fault);
        // The output folder first: its lock keeps a second import out while this one reads.
        m_out = std::make_unique<toolkit::ReplacedFolder>(m_options.outDir, albumFolderOwner());
        const bool claimed = m_out->claim();
        m_faults.errors << m_out->errors();
        m_answers = readClassAnswers(m_source, m_options.sourceDir, m_faults);
        // What an earlier import into the same folder found sound need not be decoded again;
        // the checks start afresh (only sound pictures are kept) for the next import.
        CheckedPictures earlier =
            claimed ? CheckedPictures::fromText(m_out->earlierNotes()) : CheckedPictures();
        m_photos =
            readClassmatePictures(m_source, PictureKind::Photo, m_answers, earlier, m_faults);
        m_heroes = readClassmatePictures(m_source, PictureKind::Hero, m_answers, earlier, m_faults);
        m_years = readArchive(m_source, earlier, m_faults);
        m_checked = earlier;
        m_introduction = readIntroduction(m_source, m_faults);
        if (m_faults.errors.isEmpty())
            write();
        // What was tidied up beside the album is worth a line whatever else happened.
        m_faults.warnings << m_out->notices();
        ImportReport result = report();
        if (result.succeeded())
            result.summary = summary();
        return result;
    }

private:
    // What was imported, and for how many classmates a photo and a hero were found, and how; then
    // a line for each column of e-mail addresses left out.
    QString summary() const {
        QString answersRead =
            m_answers.fromWorkbook
                ? Text::tr("%1, the sheet %2").arg(m_answers.file, quoted(m_answers.sheet))
                : Text::tr("%1 read as %2, %3-separated")
                      .arg(m_answers.file, encodingName(m_answers.encoding),
                           separatorName(m_answers.separator));
        if (!m_answers.nameColumnNote.isEmpty())
            answersRead += QStringLiteral("; ") + m_answers.nameColumnNote;
        const QString album =
            Text::tr("%1: %2, %3, %4 with %5 (%6)")
                .arg(m_options.outDir,
                     counted(m_answers.classmates.size(), Text::tr("%1 classmate"),
                             Text::tr("%1 classmates")),
                     counted(m_answers.questions.size(), Text::tr("%1 question"),
                             Text::tr("%1 questions")),
                     counted(m_years.size(), Text::tr("%1 school year"),
                             Text::tr("%1 school years")),
                     counted(std::accumulate(m_years.begin(), m_years.end(), qsizetype(0),
                                             [](qsizetype sum, const ArchiveYear &year) {
                                                 return sum + year.photos.size();
                                             }),
                             Text::tr("%1 photo"), Text::tr("%1 photos")),
                     answersRead);
        QStringList lines = {Text::tr("%1; sample photos for %2, favourite-hero pictures for %3")
                                 .arg(album, foundHow(m_photos), foundHow(m_heroes))};
        // What the album leaves out to keep parents' addresses private is said on lines of its
        // own, where the teacher sees it.
        lines << m_answers.emailColumnNotes;
        return lines.join(u'\n');
    }

    // "24 classmates (20 by name, 4 by number)"
    QString foundHow(const ClassmatePictures &pictures) const {
        QStringList how;
        if (pictures.foundByName > 0)
            how << Text::tr("%1 by name").arg(pictures.foundByName);
        if (pictures.foundByNumber > 0)
            how << Text::tr("%1 by number").arg(pictures.foundByNumber);
        const QString found =
            Text::tr("%1 of %2").arg(pictures.byNumber.size()).arg(m_answers.classmates.size());
        return how.isEmpty() ? found
                             : found + QStringLiteral(" (") + how.join(QStringLiteral(", ")) + u')';
    }

    ImportReport report() const {
        ImportReport result;
        result.errors = m_faults.errors;
        result.warnings = m_faults.warnings;
        result.notes = m_faults.notes;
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
            participant.colourName = c.colourName;
            if (m_photos.byNumber.contains(i + 1)) {
                participant.photo = pictures + m_photos.byNumber.value(i + 1).fileName;
            } else {
                participant.photo = pictures + standInFileName(PictureKind::Photo);
                participant.photoDescription = standInDescription(PictureKind::Photo);
            }
            if (m_heroes.byNumber.contains(i + 1)) {
                participant.hero = pictures + m_heroes.byNumber.value(i + 1).fileName;
            } else {
                participant.hero = pictures + standInFileName(PictureKind::Hero);
                participant.heroDescription = standInDescription(PictureKind::Hero);
            }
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
        folder.checkedPictures = m_checked.toText();
        // In the album's order, so what a failure names is the same every time.
        for (const ClassmatePictures *given : {&m_photos, &m_heroes}) {
            QList<qsizetype> numbers = given->byNumber.keys();
            std::sort(numbers.begin(), numbers.end());
            for (const qsizetype number : std::as_const(numbers))
                folder.pictures << given->byNumber.value(number);
        }
        for (const ArchiveYear &year : m_years)
            for (const auto &photo : year.photos)
                folder.pictures << photo.second;
        for (const PictureKind kind : {PictureKind::Photo, PictureKind::Hero}) {
            const QHash<qsizetype, SourcePicture> &given =
                (kind == PictureKind::Photo ? m_photos : m_heroes).byNumber;
            if (given.size() < m_answers.classmates.size())
                folder.drawn.append({standInFileName(kind), standInPicture(kind)});
        }
        writeOutputFolder(*m_out, m_options.outDir, m_source, folder, m_faults);
    }

    ImportOptions m_options;
    QDir m_source;
    std::unique_ptr<toolkit::ReplacedFolder> m_out;
    ImportFaults m_faults;

    ClassAnswers m_answers;
    ClassmatePictures m_photos;
    ClassmatePictures m_heroes;
    QList<ArchiveYear> m_years;
    QStringList m_introduction;
    CheckedPictures m_checked;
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
