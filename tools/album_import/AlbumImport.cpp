#include "AlbumImport.h"

#include "AlbumCheck.h"
#include "FavouriteColour.h"
#include "OrderedJson.h"
#include "Pictures.h"
#include "SpreadsheetText.h"
#include "TextRules.h"
#include "content/Album.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QImageReader>
#include <QSaveFile>
#include <QTemporaryDir>

#include <algorithm>
#include <numeric>

namespace zorvel {
namespace {

constexpr auto kAnswersFile = "answers.csv";
constexpr auto kPhotosFolder = "photos";
constexpr auto kHeroesFolder = "heroes";
constexpr auto kArchiveFolder = "archive";
constexpr auto kIntroductionFile = "introduction.txt";
constexpr auto kPicturesFolder = "pictures";
constexpr auto kAlbumFile = "album.json";
// Marks a folder this tool made, so a later import may replace it and nothing else.
constexpr auto kMarkerFile = ".album_import";
constexpr auto kMarkerText = "Made by album_import. A new import replaces this whole folder.\n";
constexpr auto kBuildCheckRefuses = "the album made would not pass the build's check: ";

// The window has one photo menu per school year, godin_a to godin_e.
constexpr qsizetype kMaxYears = 5;
constexpr int kNumberWidth = 2; // classmate 07, as the picture files are named

const QStringList kNameHeadings = {QStringLiteral("Име"), QStringLiteral("Name")};
const QStringList kColourHeadings = {
    QStringLiteral("Любим цвят"), QStringLiteral("Favourite colour"),
    QStringLiteral("Favorite color"), QStringLiteral("Favourite color"),
    QStringLiteral("Favorite colour")};
// Form services add the time each answer came in; it is not a question.
const QStringList kTimestampHeadings = {QStringLiteral("Клеймо за време"),
                                        QStringLiteral("Timestamp")};

QString number(qsizetype n) {
    return QStringLiteral("%1").arg(n, kNumberWidth, 10, QChar(u'0'));
}

QString counted(qsizetype count, const char *noun) {
    return QStringLiteral("%1 %2%3").arg(count).arg(QLatin1StringView(noun),
                                                    QLatin1StringView(count == 1 ? "" : "s"));
}

QString quoted(const QString &text) {
    return u'"' + text + u'"';
}

bool headingIs(const QString &heading, const QStringList &names) {
    const QString trimmed = heading.trimmed();
    return std::any_of(names.begin(), names.end(), [&trimmed](const QString &name) {
        return trimmed.compare(name, Qt::CaseInsensitive) == 0;
    });
}

// What operating systems and cameras leave in folders: never pictures of the class.
bool ignoredFile(const QString &name) {
    return name.startsWith(u'.') || name.compare(u"Thumbs.db", Qt::CaseInsensitive) == 0 ||
           name.compare(u"desktop.ini", Qt::CaseInsensitive) == 0;
}

// The spreadsheet's own name for a column: A..Z, AA..
QString columnLetters(qsizetype index) {
    QString letters;
    for (qsizetype n = index + 1; n > 0; n = (n - 1) / 26)
        letters.prepend(QChar(u'A' + char16_t((n - 1) % 26)));
    return letters;
}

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

struct SourcePicture {
    QString path;     // relative to the source folder, as messages name it
    QString fileName; // under pictures/ in the album
};

struct Classmate {
    QString caption;
    QStringList answers;
    QColor colour;
};

struct ArchiveYear {
    QString caption;
    QList<std::pair<QString, SourcePicture>> photos; // caption, picture
};

class Importer {
public:
    explicit Importer(const ImportOptions &options)
        : m_options(options)
        , m_source(options.sourceDir) {}

    ImportReport run() {
        if (!m_source.exists()) {
            m_report.errors << QStringLiteral("%1: no such folder").arg(m_options.sourceDir);
            return m_report;
        }
        if (m_options.webAddress.trimmed().isEmpty())
            m_report.errors << QStringLiteral("--web-address: empty; the window's title needs "
                                              "one");
        else
            checkText(QStringLiteral("--web-address"), m_options.webAddress, TextKind::Line);
        readAnswers();
        m_photos = readNumberedPictures(QLatin1StringView(kPhotosFolder), QStringLiteral("photo"),
                                        QStringLiteral("sample photo"));
        m_heroes = readNumberedPictures(QLatin1StringView(kHeroesFolder), QStringLiteral("hero"),
                                        QStringLiteral("favourite-hero picture"));
        readArchive();
        readIntroduction();
        checkOutputFolder();
        if (m_report.succeeded())
            write();
        if (m_report.succeeded())
            m_report.summary =
                QStringLiteral("%1: %2, %3, %4 with %5 (%6 read as %7, %8-separated)")
                    .arg(m_options.outDir, counted(m_classmates.size(), "classmate"),
                         counted(m_questions.size(), "question"),
                         counted(m_years.size(), "school year"),
                         counted(std::accumulate(m_years.begin(), m_years.end(), qsizetype(0),
                                                 [](qsizetype sum, const ArchiveYear &year) {
                                                     return sum + year.photos.size();
                                                 }),
                                 "photo"),
                         QLatin1StringView(kAnswersFile), encodingName(m_encoding),
                         separatorName(m_separator));
        return m_report;
    }

private:
    void error(const QString &where, const QString &problem) {
        m_report.errors << where + QStringLiteral(": ") + problem;
    }

    // The build checks the album's texts by these rules; held to them here, an album the
    // import writes is never refused later. The lead-in says which text the rule is about.
    bool checkText(const QString &where, const QString &text, TextKind kind,
                   const QString &leadIn = {}) {
        const std::optional<QString> problem = textProblem(text, kind);
        if (problem)
            error(where, leadIn + *problem);
        return !problem;
    }

    QString answersWhere(const QString &where) const {
        return QLatin1StringView(kAnswersFile) + QStringLiteral(": ") + where;
    }

    // A data row as the teacher finds it: the spreadsheet's row number (the header is row 1),
    // the classmate's number that names their pictures, and their name once it is known.
    QString rowLabel(qsizetype index, const QString &caption = {}) const {
        QString label =
            QStringLiteral("row %1 (classmate %2").arg(index + 2).arg(number(index + 1));
        // A name broken over lines is reported as such; here it only has to be recognisable.
        if (!caption.isEmpty())
            label += QStringLiteral(", ") + quoted(QString(caption).replace(u'\n', u' '));
        return label + u')';
    }

    QString classmateLabel(qsizetype index) const {
        return QStringLiteral("classmate %1 (%2, row %3 of %4)")
            .arg(number(index + 1), quoted(m_classmates.at(index).caption))
            .arg(index + 2)
            .arg(QLatin1StringView(kAnswersFile));
    }

    void readAnswers() {
        const QString file = QLatin1StringView(kAnswersFile);
        QFile csv(m_source.filePath(file));
        if (!csv.exists()) {
            error(file, QStringLiteral("missing; export the form's answers as CSV and save them "
                                       "in %1 under this name")
                            .arg(m_options.sourceDir));
            return;
        }
        if (!csv.open(QIODevice::ReadOnly)) {
            error(file, QStringLiteral("cannot be read: %1").arg(csv.errorString()));
            return;
        }
        const DecodedText decoded = decodeSpreadsheetText(csv.readAll());
        m_encoding = decoded.encoding;
        if (!decoded.problem.isEmpty()) {
            error(file, decoded.problem);
            return;
        }
        if (decoded.text.trimmed().isEmpty()) {
            error(file, QStringLiteral("the file is empty; it needs a header row and one row "
                                       "per classmate"));
            return;
        }
        CsvTable table = parseCsv(decoded.text);
        m_separator = table.separator;
        for (const QString &problem : table.problems)
            error(file, problem);
        if (!table.problems.isEmpty())
            return; // the rows after a broken quote are not the rows the teacher wrote
        // Text that is only empty cells ("" on its own, say) leaves no rows at all.
        if (table.rows.isEmpty()) {
            error(file, QStringLiteral("no header row: the file holds only empty cells; it needs "
                                       "a header row and one row per classmate"));
            return;
        }

        const QStringList header = table.rows.takeFirst().cells;
        QList<CsvRow> &rows = table.rows;
        // Spreadsheets write rows of bare separators where cells were once formatted.
        while (!rows.isEmpty() && std::all_of(rows.last().cells.begin(), rows.last().cells.end(),
                                              [](const QString &c) { return c.isEmpty(); }))
            rows.removeLast();

        readHeader(header, rows);
        if (rows.isEmpty())
            error(file, QStringLiteral("no classmates; add one row per classmate under the "
                                       "header row"));
        if (m_nameColumn < 0 || m_colourColumn < 0 || m_questionColumns.isEmpty())
            return;
        readClassmates(rows, header.size());
    }

    void readHeader(const QStringList &header, const QList<CsvRow> &rows) {
        const QString headerRow = answersWhere(QStringLiteral("header row"));
        m_headings = header;
        const auto claim = [&](qsizetype &column, qsizetype index) {
            if (column >= 0)
                error(headerRow, QStringLiteral("columns %1 and %2 are both headed %3; keep one")
                                     .arg(columnLetters(column), columnLetters(index),
                                          quoted(header.at(index).trimmed())));
            else
                column = index;
        };
        // Which unheaded columns hold anything, found in one pass over the rows: asking every
        // row once per empty heading takes minutes on a sheet of many empty columns.
        QList<bool> unheaded(header.size());
        for (qsizetype c = 0; c < header.size(); ++c)
            unheaded[c] = header.at(c).trimmed().isEmpty();
        QList<bool> unheadedUsed(header.size(), false);
        for (const CsvRow &row : rows)
            for (qsizetype c = 0; c < std::min(row.cells.size(), header.size()); ++c)
                if (unheaded.at(c) && !unheadedUsed.at(c) && !row.cells.at(c).trimmed().isEmpty())
                    unheadedUsed[c] = true;
        qsizetype timestampColumn = -1;
        for (qsizetype c = 0; c < header.size(); ++c) {
            const QString &heading = header.at(c);
            if (headingIs(heading, kNameHeadings)) {
                claim(m_nameColumn, c);
            } else if (headingIs(heading, kColourHeadings)) {
                claim(m_colourColumn, c);
            } else if (headingIs(heading, kTimestampHeadings)) {
                claim(timestampColumn, c);
            } else if (heading.trimmed().isEmpty()) {
                // An unheaded column with nothing in it is a leftover of the spreadsheet.
                if (unheadedUsed.at(c))
                    error(answersWhere(QStringLiteral("column %1").arg(columnLetters(c))),
                          QStringLiteral("answers without a heading; write the question in the "
                                         "header row"));
            } else {
                checkText(answersWhere(QStringLiteral("header row, column %1")
                                           .arg(columnLetters(c))),
                          heading, TextKind::Text, QStringLiteral("the question: "));
                m_questionColumns << c;
                m_questions << heading;
            }
        }
        if (m_nameColumn < 0)
            error(headerRow, QStringLiteral("no column headed \"Име\" (or \"Name\"); the menu "
                                            "shows each classmate by what it holds"));
        if (m_colourColumn < 0)
            error(headerRow, QStringLiteral("no column headed \"Любим цвят\" (or \"Favourite "
                                            "colour\"); each classmate's swatch shows it"));
        if (m_questionColumns.isEmpty())
            error(headerRow, QStringLiteral("no questions; every column other than the name, "
                                            "the favourite colour and the time stamp is a "
                                            "question, headed by its text"));
        m_usedColumns = std::max({m_nameColumn, m_colourColumn, timestampColumn,
                                  m_questionColumns.isEmpty() ? -1 : m_questionColumns.last()}) +
                        1;
    }

    void readClassmates(const QList<CsvRow> &rows, qsizetype headerSize) {
        QHash<QString, qsizetype> firstWithCaption;
        for (qsizetype i = 0; i < rows.size(); ++i) {
            const QStringList &cells = rows.at(i).cells;
            Classmate classmate;
            m_classmates.append(classmate); // keeps numbering even when this row is faulty
            if (std::all_of(cells.begin(), cells.end(),
                            [](const QString &c) { return c.isEmpty(); })) {
                error(answersWhere(QStringLiteral("row %1").arg(i + 2)),
                      QStringLiteral("empty; delete it, or fill it in (classmates are numbered by "
                                     "their rows, and photos/NN and heroes/NN follow that "
                                     "number)"));
                continue;
            }
            const QString caption = cells.value(m_nameColumn).trimmed();
            const QString where = answersWhere(rowLabel(i, caption));
            if (cells.size() < m_usedColumns) {
                error(where, QStringLiteral("%1 cells, but the header row has %2 columns; a cell "
                                            "is missing, or a cell's line break is not inside "
                                            "quotes")
                                 .arg(cells.size())
                                 .arg(headerSize));
                continue;
            }
            const bool overflows =
                std::any_of(cells.begin() + std::min(cells.size(), headerSize), cells.end(),
                            [](const QString &c) { return !c.isEmpty(); });
            if (overflows) {
                error(where, QStringLiteral("%1 cells, but the header row has %2 columns; put a "
                                            "cell that holds a %3 in quotes")
                                 .arg(cells.size())
                                 .arg(headerSize)
                                 .arg(separatorName(m_separator)));
                continue;
            }

            const QString nameColumn = columnName(m_nameColumn);
            if (caption.isEmpty()) {
                error(where + nameColumn, QStringLiteral("no name; the menu needs one"));
            } else if (caption.contains(u'\n')) {
                error(where + nameColumn,
                      QStringLiteral("the name spans several lines; write it on one line"));
            } else if (!checkText(where + nameColumn, caption, TextKind::Caption)) {
                // reported: the menu could not show it
            } else if (const auto seen = firstWithCaption.constFind(caption);
                       seen != firstWithCaption.cend()) {
                error(where + nameColumn,
                      QStringLiteral("the same name as row %1 (classmate %2); the menu needs "
                                     "names that differ (add an initial or a surname)")
                          .arg(*seen + 2)
                          .arg(number(*seen + 1)));
            } else {
                firstWithCaption.insert(caption, i);
            }
            classmate.caption = caption;

            const ParsedColour colour = parseFavouriteColour(cells.at(m_colourColumn));
            if (colour.colour)
                classmate.colour = *colour.colour;
            else
                error(where + columnName(m_colourColumn), colour.problem);

            for (qsizetype q = 0; q < m_questionColumns.size(); ++q) {
                const QString answer = answerFromCell(cells.at(m_questionColumns.at(q)));
                if (answer.trimmed().isEmpty())
                    error(where + columnName(m_questionColumns.at(q)),
                          QStringLiteral("no answer; every question needs one (a dash \"-\" "
                                         "will do)"));
                else
                    checkText(where + columnName(m_questionColumns.at(q)), answer,
                              TextKind::Text);
                classmate.answers << answer;
            }
            m_classmates.last() = classmate;
        }
    }

    QString columnName(qsizetype column) const {
        return QStringLiteral(", column ") + quoted(m_headings.value(column).trimmed());
    }

    QHash<qsizetype, SourcePicture>
    readNumberedPictures(const QString &folder, const QString &prefix, const QString &what) {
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
                n, SourcePicture{
                       path, QStringLiteral("%1-%2.%3").arg(prefix, number(n), check.extension)});
        }
        if (knowClassmates)
            for (qsizetype i = 0; i < m_classmates.size(); ++i)
                if (!firstFile.contains(i + 1) && !m_classmates.at(i).caption.isEmpty())
                    error(folder, QStringLiteral("no %1 for %2; add %3/%4.jpg (or .png, ...)")
                                      .arg(what, classmateLabel(i), folder, number(i + 1)));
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
            checkText(path, yearNames.at(y), TextKind::ArchiveCaption,
                      QStringLiteral("the folder's name, shown as the year's menu caption: "));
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
            if (!checkText(filePath, photoCaption, TextKind::ArchiveCaption,
                           QStringLiteral("the file's name, shown as the photo's menu "
                                          "caption: ")))
                continue;
            const PictureCheck check = inspectPicture(file.filePath());
            if (!check.problem.isEmpty()) {
                error(filePath, check.problem);
                continue;
            }
            year.photos.append(
                {photoCaption, SourcePicture{filePath, QStringLiteral("archive-%1-%2.%3")
                                                           .arg(index + 1)
                                                           .arg(number(year.photos.size() + 1),
                                                                check.extension)}});
        }
        return year;
    }

    void readIntroduction() {
        const QString file = QLatin1StringView(kIntroductionFile);
        QFile text(m_source.filePath(file));
        if (!text.exists())
            return;
        if (!text.open(QIODevice::ReadOnly)) {
            error(file, QStringLiteral("cannot be read: %1").arg(text.errorString()));
            return;
        }
        const DecodedText decoded = decodeSpreadsheetText(text.readAll());
        if (!decoded.problem.isEmpty()) {
            error(file, decoded.problem);
            return;
        }
        // The album keeps the introduction as lines with no empty ones between.
        QString normalised = decoded.text;
        normalised.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
        const QStringList lines = normalised.split(u'\n');
        for (qsizetype i = 0; i < lines.size(); ++i) {
            if (lines.at(i).trimmed().isEmpty())
                continue;
            checkText(file, lines.at(i), TextKind::Text, QStringLiteral("line %1: ").arg(i + 1));
            m_introduction << lines.at(i);
        }
    }

    // Refuses to replace anything but an empty folder or an earlier import, so a mistyped
    // OUT_DIR never wipes the teacher's own files.
    void checkOutputFolder() {
        const QFileInfo out(m_options.outDir);
        if (!out.exists())
            return;
        if (!out.isDir()) {
            error(m_options.outDir, QStringLiteral("exists and is not a folder; choose a new "
                                                   "folder for the album"));
            return;
        }
        const QDir dir(m_options.outDir);
        const QStringList entries =
            dir.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
        if (entries.isEmpty())
            return;
        const QStringList ours = {QLatin1StringView(kAlbumFile), QLatin1StringView(kPicturesFolder),
                                  QLatin1StringView(kMarkerFile)};
        const bool earlierImport =
            entries.contains(QLatin1StringView(kMarkerFile)) &&
            std::all_of(entries.begin(), entries.end(),
                        [&ours](const QString &e) { return ours.contains(e); });
        if (!earlierImport)
            error(m_options.outDir,
                  QStringLiteral("not empty, and not an album this tool made; choose a new or "
                                 "empty folder (nothing was written)"));
    }

    Album album() const {
        Album album;
        album.webAddress = m_options.webAddress;
        for (const QString &line : m_introduction)
            album.introduction += line + QStringLiteral("\r\n");
        album.questions = m_questions;
        const QString pictures = QLatin1StringView(kPicturesFolder) + u'/';
        for (qsizetype i = 0; i < m_classmates.size(); ++i) {
            const Classmate &c = m_classmates.at(i);
            Participant participant;
            participant.caption = c.caption;
            participant.answers = c.answers;
            participant.colour = c.colour;
            participant.photo = pictures + m_photos.value(i + 1).fileName;
            participant.hero = pictures + m_heroes.value(i + 1).fileName;
            album.participants.append(participant);
        }
        for (const ArchiveYear &year : m_years) {
            SchoolYear schoolYear{year.caption, {}};
            for (const auto &[caption, picture] : year.photos) {
                ArchivePhoto photo;
                photo.caption = caption;
                photo.picture = pictures + picture.fileName;
                schoolYear.photos.append(photo);
            }
            album.years.append(schoolYear);
        }
        return album;
    }

    void write() {
        const QFileInfo out(m_options.outDir);
        const QString parent = out.absolutePath();
        if (!QDir().mkpath(parent)) {
            error(m_options.outDir, QStringLiteral("cannot make the folder %1").arg(parent));
            return;
        }
        // Made beside the final folder, so moving it there is a rename on the same disk.
        QTemporaryDir staging(parent + QStringLiteral("/.") + out.fileName() +
                              QStringLiteral("-import-XXXXXX"));
        if (!staging.isValid()) {
            error(m_options.outDir,
                  QStringLiteral("cannot write beside it: %1").arg(staging.errorString()));
            return;
        }
        const QDir stage(staging.path());
        if (!stage.mkdir(QLatin1StringView(kPicturesFolder))) {
            error(m_options.outDir,
                  QStringLiteral("cannot make a pictures folder in %1").arg(stage.path()));
            return;
        }
        const auto copy = [&](const SourcePicture &picture) {
            const QString target =
                stage.filePath(QLatin1StringView(kPicturesFolder) + u'/' + picture.fileName);
            if (!QFile::copy(m_source.filePath(picture.path), target))
                error(picture.path, QStringLiteral("cannot be copied to %1").arg(target));
        };
        for (const SourcePicture &picture : std::as_const(m_photos))
            copy(picture);
        for (const SourcePicture &picture : std::as_const(m_heroes))
            copy(picture);
        for (const ArchiveYear &year : m_years)
            for (const auto &photo : year.photos)
                copy(photo.second);
        writeFile(stage.filePath(QLatin1StringView(kAlbumFile)), albumJson(album()));
        writeFile(stage.filePath(QLatin1StringView(kMarkerFile)), kMarkerText);
        if (m_report.succeeded())
            checkAsTheBuildWill(stage);
        if (!m_report.succeeded())
            return;

        // An earlier import is moved aside first and removed only once the new one is in place.
        QString aside;
        if (out.exists()) {
            aside = staging.path() + QStringLiteral("-old");
            if (!QDir().rename(out.absoluteFilePath(), aside)) {
                error(m_options.outDir, QStringLiteral("cannot be replaced (is a file in it open "
                                                       "elsewhere?)"));
                return;
            }
        }
        if (!QDir().rename(staging.path(), out.absoluteFilePath())) {
            error(m_options.outDir, QStringLiteral("cannot be made"));
            if (!aside.isEmpty())
                QDir().rename(aside, out.absoluteFilePath());
            return;
        }
        staging.setAutoRemove(false);
        if (!aside.isEmpty())
            QDir(aside).removeRecursively();
        warnIfInRepository(out.absoluteFilePath());
    }

    // The rules above are meant to refuse all the build's check refuses; should one slip
    // through, the check run here on the staged album stops it being written.
    void checkAsTheBuildWill(const QDir &stage) {
        const AlbumCheck check = checkAlbum(stage.filePath(QLatin1StringView(kAlbumFile)));
        for (QString problem : check.errors)
            error(m_options.outDir, QLatin1StringView(kBuildCheckRefuses) +
                                        problem.replace(stage.path(), m_options.outDir));
    }

    void writeFile(const QString &path, const QByteArray &bytes) {
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
            error(path, QStringLiteral("cannot be written: %1").arg(file.errorString()));
    }

    // The album holds children's photos and answers: it belongs in a private folder, not in a
    // source tree that may be pushed somewhere public.
    void warnIfInRepository(const QString &outDir) {
        for (QDir dir(outDir);;) {
            if (QFileInfo::exists(dir.filePath(QStringLiteral(".git")))) {
                m_report.warnings
                    << QStringLiteral("%1: warning: inside the git working tree %2; never commit "
                                      "it (children's photos stay out of public repositories): "
                                      "move it outside, or list it in .gitignore")
                           .arg(m_options.outDir, dir.path());
                return;
            }
            if (!dir.cdUp())
                return;
        }
    }

    ImportOptions m_options;
    QDir m_source;
    ImportReport m_report;

    TextEncoding m_encoding = TextEncoding::Utf8;
    QChar m_separator = u',';
    QStringList m_headings;
    qsizetype m_nameColumn = -1;
    qsizetype m_colourColumn = -1;
    qsizetype m_usedColumns = 0;
    QList<qsizetype> m_questionColumns;
    QStringList m_questions;
    QList<Classmate> m_classmates;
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

QByteArray albumJson(const Album &album) {
    OrderedJson root = OrderedJson::object();
    root.add(QStringLiteral("webAddress"), album.webAddress);
    OrderedJson introduction = OrderedJson::array();
    QStringList lines = album.introduction.split(QStringLiteral("\r\n"));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    for (const QString &line : lines)
        introduction.append(line);
    root.add(QStringLiteral("introduction"), introduction);
    OrderedJson questions = OrderedJson::array();
    for (const QString &question : album.questions)
        questions.append(question);
    root.add(QStringLiteral("questions"), questions);
    OrderedJson participants = OrderedJson::array();
    for (const Participant &p : album.participants) {
        OrderedJson answers = OrderedJson::array();
        for (const QString &answer : p.answers)
            answers.append(answer);
        OrderedJson colour = OrderedJson::array();
        colour.append(p.colour.red()).append(p.colour.green()).append(p.colour.blue());
        OrderedJson participant = OrderedJson::object();
        participant.add(QStringLiteral("caption"), p.caption)
            .add(QStringLiteral("answers"), answers)
            .add(QStringLiteral("colour"), colour)
            .add(QStringLiteral("photo"), p.photo)
            .add(QStringLiteral("hero"), p.hero);
        // Descriptions are optional keys: written only when there is something to say.
        if (!p.photoDescription.isEmpty())
            participant.add(QStringLiteral("photoDescription"), p.photoDescription);
        if (!p.heroDescription.isEmpty())
            participant.add(QStringLiteral("heroDescription"), p.heroDescription);
        participants.append(participant);
    }
    root.add(QStringLiteral("participants"), participants);
    OrderedJson years = OrderedJson::array();
    for (const SchoolYear &year : album.years) {
        OrderedJson photos = OrderedJson::array();
        for (const ArchivePhoto &photo : year.photos) {
            OrderedJson entry = OrderedJson::object();
            entry.add(QStringLiteral("caption"), photo.caption)
                .add(QStringLiteral("picture"), photo.picture);
            if (!photo.description.isEmpty())
                entry.add(QStringLiteral("description"), photo.description);
            photos.append(entry);
        }
        years.append(OrderedJson::object()
                         .add(QStringLiteral("caption"), year.caption)
                         .add(QStringLiteral("photos"), photos));
    }
    root.add(QStringLiteral("years"), years);
    return root.toUtf8();
}

} // namespace zorvel
