#include "ClassAnswers.h"

#include "AlbumImport.h"
#include "FavouriteColour.h"
#include "LookAlikes.h"
#include "SourceText.h"
#include "Workbook.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>

#include <algorithm>

namespace zorvel::import {

struct Text {
    Q_DECLARE_TR_FUNCTIONS(ClassAnswers)
};
namespace {

const QStringList kNameHeadings = {QStringLiteral("Име"), QStringLiteral("Name")};
const QStringList kColourHeadings = {
    QStringLiteral("Любим цвят"), QStringLiteral("Favourite colour"),
    QStringLiteral("Favorite color"), QStringLiteral("Favourite color"),
    QStringLiteral("Favorite colour")};
// Form services add the time each answer came in; it is not a question.
const QStringList kTimestampHeadings = {QStringLiteral("Клеймо за време"),
                                        QStringLiteral("Timestamp")};
// Microsoft Forms' export starts with columns of its own: who answered, and when.
const QStringList kFormsIdHeadings = {QStringLiteral("ID")};
const QStringList kFormsOwnHeadings = {
    QStringLiteral("Start time"), QStringLiteral("Completion time"),
    QStringLiteral("Last modified time"), QStringLiteral("Email"), QStringLiteral("Name")};

// A form that collects e-mail addresses gives them a column of its own: Google Forms' "Email
// Address" ("Имейл адрес" in Bulgarian), Microsoft Forms' "Email"; a teacher asking for them
// writes much the same. Parents' addresses have no place in an album the whole class sees.
// Compared without case, spaces or hyphens, so "E-mail address" and "Имейл  адрес" are the same
// heading.
const QStringList kEmailHeadings = {
    QStringLiteral("email"),       QStringLiteral("emailaddress"), QStringLiteral("emailaddresses"),
    QStringLiteral("emailадрес"),  QStringLiteral("имейл"),        QStringLiteral("имейладрес"),
    QStringLiteral("имейладреси"), QStringLiteral("адреснаимейл"), QStringLiteral("електроннапоща"),
    QStringLiteral("ел.поща")};

bool isEmailHeading(const QString &heading) {
    QString folded = heading.toCaseFolded();
    folded.removeIf([](QChar c) { return c.isSpace() || c.category() == QChar::Punctuation_Dash; });
    return kEmailHeadings.contains(folded);
}

// An e-mail address anywhere in a cell, in any script (ана@пример.бг). A match starts only where
// a run of the address's letters starts, and nothing is given back inside a run, so a long cell
// costs one pass rather than one per character.
bool holdsEmailAddress(const QString &cell) {
    static const QRegularExpression address(
        QStringLiteral(R"((?<![\p{L}\p{N}._%+'-])[\p{L}\p{N}._%+'-]++@)"
                       R"((?:[\p{L}\p{N}-]++\.)+\p{L}{2,})"),
        QRegularExpression::UseUnicodePropertiesOption);
    return cell.contains(u'@') && address.match(cell).hasMatch();
}

bool headingIs(const QString &heading, const QStringList &names) {
    const QString trimmed = heading.trimmed();
    return std::any_of(names.begin(), names.end(), [&trimmed](const QString &name) {
        return trimmed.compare(name, Qt::CaseInsensitive) == 0;
    });
}

// The spreadsheet's own name for a column: A..Z, AA..
QString columnLetters(qsizetype index) {
    QString letters;
    for (qsizetype n = index + 1; n > 0; n = (n - 1) / 26)
        letters.prepend(QChar(u'A' + char16_t((n - 1) % 26)));
    return letters;
}

class CsvReader {
public:
    CsvReader(const QDir &source, const QString &sourceDir, ImportFaults &faults)
        : m_source(source)
        , m_sourceDir(sourceDir)
        , m_faults(faults) {}

    ClassAnswers run() {
        readAnswers();
        return m_result;
    }

private:
    void error(const QString &where, const QString &problem) { m_faults.error(where, problem); }

    QString answersWhere(const QString &where) const {
        return m_result.file + QStringLiteral(": ") + where;
    }

    // A data row as the teacher finds it: the spreadsheet's row number (the header is row 1),
    // the classmate's number that names their pictures, and their name once it is known.
    QString rowLabel(qsizetype index, const QString &caption = {}) const {
        QString label = Text::tr("row %1 (classmate %2").arg(index + 2).arg(number(index + 1));
        // A name broken over lines is reported as such; here it only has to be recognisable.
        if (!caption.isEmpty())
            label += QStringLiteral(", ") + quoted(QString(caption).replace(u'\n', u' '));
        return label + u')';
    }

    // The one answers file in the source folder; every other case is a fault.
    std::optional<QString> answersFile() {
        QStringList present;
        for (const char *name : {kAnswersFile, kAnswersWorkbook, kAnswersOpenDocument})
            if (QFileInfo::exists(m_source.filePath(QLatin1StringView(name))))
                present << QLatin1StringView(name);
        if (present.size() == 1)
            return present.first();
        if (present.size() > 1) {
            error(present.join(QStringLiteral(", ")),
                  Text::tr("%1 answers files, and only one is read; keep the one to import and "
                           "move the others out of %2")
                      .arg(present.size())
                      .arg(m_sourceDir));
            return std::nullopt;
        }
        const QString old = QStringLiteral("answers.xls");
        if (QFileInfo::exists(m_source.filePath(old)))
            error(old, Text::tr("an Excel 97-2003 workbook, which the import does not read; open "
                                "it and save it as answers.xlsx (Excel workbook) or as CSV UTF-8 "
                                "under the name answers.csv"));
        else
            error(QLatin1StringView(kAnswersFile),
                  Text::tr("missing; save the form's answers in %1 as answers.csv (CSV), "
                           "answers.xlsx (Excel, Microsoft Forms) or answers.ods (LibreOffice)")
                      .arg(m_sourceDir));
        return std::nullopt;
    }

    // The answers file's rows, header first; false when it cannot be read (the fault said).
    bool readRows(QList<CsvRow> *rows) {
        const QString &file = m_result.file;
        const QString path = m_source.filePath(file);
        if (const qint64 size = QFileInfo(path).size(); size > kMaxAnswersBytes) {
            error(file, tooManyBytes(size));
            return false;
        }
        if (!file.endsWith(QStringLiteral(".csv"))) {
            WorkbookSheet sheet = readFirstSheet(path);
            if (!sheet.problem.isEmpty()) {
                error(file, sheet.problem);
                return false;
            }
            m_result.fromWorkbook = true;
            m_result.sheet = sheet.name;
            *rows = std::move(sheet.rows);
            return true;
        }
        QFile csv(path);
        if (!csv.open(QIODevice::ReadOnly)) {
            error(file, Text::tr("cannot be read: %1").arg(csv.errorString()));
            return false;
        }
        const QByteArray bytes = csv.readAll();
        // A workbook saved under the CSV's name reads as a heading of raw bytes.
        if (startsAsZip(bytes)) {
            const std::optional<WorkbookFormat> format = workbookFormat(path);
            if (format == WorkbookFormat::Excel)
                error(file, Text::tr("this is an Excel workbook, not CSV; name it answers.xlsx"));
            else if (format == WorkbookFormat::OpenDocument)
                error(file, Text::tr("this is a LibreOffice workbook, not CSV; name it "
                                     "answers.ods"));
            else
                error(file, Text::tr("this is a zip file, not CSV; if it is an Excel or "
                                     "LibreOffice workbook, name it answers.xlsx or answers.ods"));
            return false;
        }
        if (startsAsCompoundFile(bytes)) {
            error(file, Text::tr("this is an Excel 97-2003 workbook, not CSV; open it and save it "
                                 "as CSV UTF-8, or as an Excel workbook named answers.xlsx"));
            return false;
        }
        const DecodedText decoded = decodeSpreadsheetText(bytes);
        m_result.encoding = decoded.encoding;
        if (!decoded.problem.isEmpty()) {
            error(file, decoded.problem);
            return false;
        }
        if (decoded.text.trimmed().isEmpty()) {
            error(file, Text::tr("the file is empty; it needs a header row and one row "
                                 "per classmate"));
            return false;
        }
        CsvTable table = parseCsv(decoded.text);
        m_result.separator = table.separator;
        for (const QString &problem : table.problems)
            error(file, problem);
        if (!table.problems.isEmpty())
            return false; // the rows after a broken quote are not the rows the teacher wrote
        *rows = std::move(table.rows);
        return true;
    }

    void readAnswers() {
        const std::optional<QString> file = answersFile();
        if (!file)
            return;
        m_result.file = *file;
        QList<CsvRow> rows;
        if (!readRows(&rows))
            return;
        // Text that is only empty cells ("" on its own, say) leaves no rows at all.
        if (rows.isEmpty() ||
            (rows.size() == 1 && std::all_of(rows.first().cells.begin(), rows.first().cells.end(),
                                             [](const QString &c) { return c.isEmpty(); }))) {
            error(*file, Text::tr("no header row: the file holds only empty cells; it needs a "
                                  "header row and one row per classmate"));
            return;
        }
        const QStringList header = rows.takeFirst().cells;
        // Spreadsheets write rows of bare separators where cells were once formatted.
        while (!rows.isEmpty() && std::all_of(rows.last().cells.begin(), rows.last().cells.end(),
                                              [](const QString &c) { return c.isEmpty(); }))
            rows.removeLast();

        readHeader(header, rows);
        if (m_result.encoding == TextEncoding::Windows1251)
            warnAboutLostCharacters(header, rows);
        if (rows.isEmpty())
            error(*file, Text::tr("no classmates; add one row per classmate under the "
                                  "header row"));
        if (m_nameColumn < 0 || m_colourColumn < 0 || m_questionColumns.isEmpty())
            return;
        readClassmates(rows, header.size());
    }

    // A spreadsheet saving "CSV" in a Bulgarian locale writes "?" for every emoji and every
    // letter Windows-1251 lacks, without a word; the teacher can still save the file again.
    void warnAboutLostCharacters(const QStringList &header, const QList<CsvRow> &rows) {
        QStringList cells;
        const auto look = [&](const QStringList &row, qsizetype rowNumber) {
            for (qsizetype c = 0; c < row.size(); ++c)
                if (looksLikeLostCharacters(row.at(c)))
                    cells << QCoreApplication::translate("AlbumImport", "row %1 column %2")
                                 .arg(rowNumber)
                                 .arg(columnLetters(c));
        };
        look(header, 1);
        for (qsizetype i = 0; i < rows.size(); ++i)
            look(rows.at(i).cells, i + 2);
        if (cells.isEmpty())
            return;
        m_faults.warnings << QCoreApplication::translate(
                                 "AlbumImport",
                                 "%1: warning: \"?\" where characters seem lost (%2): the file "
                                 "was saved as Windows-1251, which has no emoji and few "
                                 "letters beyond Cyrillic and Latin, and the spreadsheet wrote "
                                 "\"?\" for each; save it again as \"CSV UTF-8\" and import "
                                 "again")
                                 .arg(m_result.file, cells.join(QStringLiteral(", ")));
    }

    void readHeader(const QStringList &header, const QList<CsvRow> &rows) {
        const QString headerRow = answersWhere(Text::tr("header row"));
        m_headings = header;
        const auto claim = [&](qsizetype &column, qsizetype index) {
            if (column >= 0)
                error(headerRow, Text::tr("columns %1 and %2 are both headed %3; keep one")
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
        qsizetype lastEmailColumn = -1;
        // Microsoft Forms' own columns come first; its "Name" is whose account answered.
        const qsizetype formsColumns = microsoftFormsColumns(header);
        qsizetype formsNameColumn = -1;
        for (qsizetype c = 0; c < header.size(); ++c) {
            const QString &heading = header.at(c);
            if (c < formsColumns) {
                if (headingIs(heading, kNameHeadings))
                    formsNameColumn = c;
                else if (isEmailHeading(heading))
                    leaveOutEmailColumn(c, heading);
            } else if (headingIs(heading, kNameHeadings)) {
                claim(m_nameColumn, c);
            } else if (headingIs(heading, kColourHeadings)) {
                claim(m_colourColumn, c);
            } else if (headingIs(heading, kTimestampHeadings)) {
                claim(timestampColumn, c);
            } else if (isEmailHeading(heading)) {
                leaveOutEmailColumn(c, heading);
                lastEmailColumn = c;
            } else if (heading.trimmed().isEmpty()) {
                // An unheaded column with nothing in it is a leftover of the spreadsheet.
                if (unheadedUsed.at(c))
                    error(answersWhere(Text::tr("column %1").arg(columnLetters(c))),
                          Text::tr("answers without a heading; write the question in the "
                                   "header row"));
            } else {
                m_questionColumns << c;
                m_result.questions << heading;
                for (const QString &fault :
                     textFaults(heading, albumformat::TextKind::Text, TextSource::Cell))
                    error(headerRow + columnName(c), fault);
                warnAboutLookAlikes(headerRow + columnName(c), heading);
            }
        }
        if (m_nameColumn < 0 && formsNameColumn >= 0)
            error(headerRow,
                  Text::tr("no column headed \"Име\" (or \"Name\") among the form's questions; "
                           "Microsoft Forms' own column %1 %2 holds whose account filled the "
                           "form in (or \"anonymous\"), not the name the menu shows: add a "
                           "column headed \"Име\" with each classmate's name")
                      .arg(columnLetters(formsNameColumn), quoted(header.at(formsNameColumn))));
        else if (m_nameColumn < 0)
            error(headerRow, Text::tr("no column headed \"Име\" (or \"Name\"); the menu "
                                      "shows each classmate by what it holds"));
        else if (formsNameColumn >= 0)
            m_result.nameColumnNote =
                Text::tr("the names from column %1 %2, not from Microsoft Forms' column %3 %4")
                    .arg(columnLetters(m_nameColumn), quoted(header.at(m_nameColumn).trimmed()),
                         columnLetters(formsNameColumn), quoted(header.at(formsNameColumn)));
        if (m_colourColumn < 0)
            error(headerRow, Text::tr("no column headed \"Любим цвят\" (or \"Favourite "
                                      "colour\"); each classmate's swatch shows it"));
        if (m_questionColumns.isEmpty())
            error(headerRow, Text::tr("no questions; every column other than the name, "
                                      "the favourite colour and the time stamp is a "
                                      "question, headed by its text"));
        m_usedColumns = std::max({m_nameColumn, m_colourColumn, timestampColumn, lastEmailColumn,
                                  formsColumns - 1,
                                  m_questionColumns.isEmpty() ? -1 : m_questionColumns.last()}) +
                        1;
        warnAboutEmailAnswers(rows);
    }

    void leaveOutEmailColumn(qsizetype column, const QString &heading) {
        m_result.emailColumnNotes << answersWhere(
            Text::tr("column %1 %2 left out: the e-mail addresses a form "
                     "collects stay out of the album, which the whole class sees")
                .arg(columnLetters(column), quoted(heading.trimmed())));
    }

    // A question whose answers are mostly e-mail addresses (a parent's contact, asked for under
    // a heading of the teacher's own) may be meant for the album, so it stays; but the teacher
    // hears of it before the addresses reach every family.
    void warnAboutEmailAnswers(const QList<CsvRow> &rows) {
        for (const qsizetype column : std::as_const(m_questionColumns)) {
            qsizetype answered = 0;
            qsizetype addresses = 0;
            for (const CsvRow &row : rows) {
                if (column >= row.cells.size() || row.cells.at(column).trimmed().isEmpty())
                    continue;
                ++answered;
                if (holdsEmailAddress(row.cells.at(column)))
                    ++addresses;
            }
            if (addresses == 0 || addresses * 2 <= answered)
                continue;
            const QString where = answersWhere(
                Text::tr("column %1 %2")
                    .arg(columnLetters(column), quoted(m_headings.at(column).trimmed())));
            m_faults.warnings
                << where + QStringLiteral(": ") +
                       Text::tr("warning: most of its answers (%1 of %2) are e-mail addresses, "
                                "which everyone who sees the album would read; unless that is "
                                "meant, delete the column, or head it \"Email address\" so that "
                                "the import leaves it out, and import again")
                           .arg(addresses)
                           .arg(answered);
        }
    }

    // How many of the first columns are Microsoft Forms' own (ID, Start time, Completion time,
    // Last modified time, Email, Name), or 0 for a sheet that does not start as its export does.
    static qsizetype microsoftFormsColumns(const QStringList &header) {
        if (header.size() < 3 || !headingIs(header.at(0), kFormsIdHeadings) ||
            !headingIs(header.at(1), kFormsOwnHeadings))
            return 0;
        // Each of its own once: a second "Name" is the form's question.
        QStringList seen;
        qsizetype columns = 1;
        while (columns < header.size() && headingIs(header.at(columns), kFormsOwnHeadings) &&
               !headingIs(header.at(columns), seen)) {
            seen << header.at(columns);
            ++columns;
        }
        return columns;
    }

    void warnAboutLookAlikes(const QString &where, const QString &text) {
        for (const MixedWord &word : mixedWords(text)) {
            const QString odd = quoted(word.oddOnes);
            QString fix;
            if (word.oneScript.isEmpty())
                fix = Text::tr("write it in one alphabet");
            else if (word.oddAreLatin)
                fix = Text::tr("written in Cyrillic: %1").arg(quoted(word.oneScript));
            else
                fix = Text::tr("written in Latin: %1").arg(quoted(word.oneScript));
            m_faults.warnings
                << where + QStringLiteral(": ") +
                       (word.oddAreLatin
                            ? Text::tr("warning: %1 mixes Latin and Cyrillic letters (Latin %2): "
                                       "it looks right, but a search for the word finds nothing; "
                                       "%3")
                            : Text::tr("warning: %1 mixes Latin and Cyrillic letters (Cyrillic "
                                       "%2): it looks right, but a search for the word finds "
                                       "nothing; %3"))
                           .arg(quoted(word.word), odd, fix);
        }
    }

    void readClassmates(const QList<CsvRow> &rows, qsizetype headerSize) {
        QHash<QString, qsizetype> firstWithCaption;
        for (qsizetype i = 0; i < rows.size(); ++i) {
            const QStringList &cells = rows.at(i).cells;
            Classmate classmate;
            m_result.classmates.append(classmate); // keeps numbering even when this row is faulty
            if (std::all_of(cells.begin(), cells.end(),
                            [](const QString &c) { return c.isEmpty(); })) {
                error(answersWhere(Text::tr("row %1").arg(i + 2)),
                      Text::tr("empty; delete it, or fill it in (classmates are numbered by "
                               "their rows, and photos/NN and heroes/NN follow that "
                               "number)"));
                continue;
            }
            const QString caption = cells.value(m_nameColumn).trimmed();
            const QString where = answersWhere(rowLabel(i, caption));
            if (cells.size() < m_usedColumns) {
                error(where, Text::tr("%1 cells, but the header row has %2 columns; a cell "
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
                error(where, Text::tr("%1 cells, but the header row has %2 columns; put a "
                                      "cell that holds a %3 in quotes")
                                 .arg(cells.size())
                                 .arg(headerSize)
                                 .arg(separatorName(m_result.separator)));
                continue;
            }

            const QString nameColumn = columnName(m_nameColumn);
            if (caption.isEmpty()) {
                error(where + nameColumn, Text::tr("no name; the menu needs one"));
            } else if (caption.contains(u'\n')) {
                error(where + nameColumn,
                      Text::tr("the name spans several lines; write it on one line"));
            } else if (const auto seen = firstWithCaption.constFind(caption);
                       seen != firstWithCaption.cend()) {
                error(where + nameColumn,
                      Text::tr("the same name as row %1 (classmate %2); the menu needs "
                               "names that differ (add an initial or a surname)")
                          .arg(*seen + 2)
                          .arg(number(*seen + 1)));
            } else {
                firstWithCaption.insert(caption, i);
                for (const QString &fault :
                     textFaults(caption, albumformat::TextKind::Caption, TextSource::Cell))
                    error(where + nameColumn, fault);
                warnAboutLookAlikes(where + nameColumn, caption);
            }
            classmate.caption = caption;

            const ParsedColour colour = parseFavouriteColour(cells.at(m_colourColumn));
            if (colour.colour) {
                classmate.colour = {colour.colour->red(), colour.colour->green(),
                                    colour.colour->blue()};
                classmate.colourName = colour.name;
            } else
                error(where + columnName(m_colourColumn), colour.problem);
            if (colour.needsGuide)
                m_faults.noteOnce(colourGuide());

            for (qsizetype q = 0; q < m_questionColumns.size(); ++q) {
                const QString answer = answerFromCell(cells.at(m_questionColumns.at(q)));
                if (answer.trimmed().isEmpty())
                    error(where + columnName(m_questionColumns.at(q)),
                          Text::tr("no answer; every question needs one (a dash \"-\" "
                                   "will do)"));
                else {
                    const QString cell = where + columnName(m_questionColumns.at(q));
                    for (const QString &fault :
                         textFaults(answer, albumformat::TextKind::Text, TextSource::Cell))
                        error(cell, fault);
                    warnAboutLookAlikes(cell, answer);
                }
                classmate.answers << answer;
            }
            m_result.classmates.last() = classmate;
        }
    }

    QString columnName(qsizetype column) const {
        // As the spreadsheet shows it: the column's letter, then its heading.
        return Text::tr(", column %1 %2")
            .arg(columnLetters(column), quoted(m_headings.value(column).trimmed()));
    }

    QDir m_source;
    QString m_sourceDir;
    ImportFaults &m_faults;
    ClassAnswers m_result;

    QStringList m_headings;
    qsizetype m_nameColumn = -1;
    qsizetype m_colourColumn = -1;
    qsizetype m_usedColumns = 0;
    QList<qsizetype> m_questionColumns;
};

} // namespace

QString classmateLabel(const ClassAnswers &answers, qsizetype index) {
    return Text::tr("classmate %1 (%2, row %3 of %4)")
        .arg(number(index + 1), quoted(answers.classmates.at(index).caption))
        .arg(index + 2)
        .arg(answers.file);
}

ClassAnswers readClassAnswers(const QDir &source, const QString &sourceDir, ImportFaults &faults) {
    return CsvReader(source, sourceDir, faults).run();
}

} // namespace zorvel::import
