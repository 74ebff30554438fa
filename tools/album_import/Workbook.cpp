#include "Workbook.h"

#include "CellFormat.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QXmlStreamReader>
#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipfileinfo.h>

namespace zorvel::import {
namespace {

struct Text {
    Q_DECLARE_TR_FUNCTIONS(Workbook)
};

constexpr QByteArrayView kZipStart("PK\x03\x04", 4);
constexpr QByteArrayView kCompoundFileStart("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
// A workbook holds a few dozen parts; a zip of many more is not one, and looking parts up in it
// would only cost time.
constexpr int kMaxParts = 10'000;
constexpr quint16 kEncryptedFlag = 0x1;
constexpr qint64 kReadChunk = 1 << 16;
// The widest sheet a spreadsheet program makes: columns A to XFD.
constexpr qsizetype kMaxColumns = 16'384;

constexpr auto kContentTypes = "[Content_Types].xml";
constexpr auto kPackageRelationships = "_rels/.rels";
constexpr auto kDefaultWorkbookPart = "xl/workbook.xml";
constexpr auto kOpenDocumentContent = "content.xml";
constexpr auto kOpenDocumentMimeType = "mimetype";
constexpr QLatin1StringView kSpreadsheetMimeType("application/vnd.oasis.opendocument.spreadsheet");

// Thrown while reading a workbook, with the message that ends it; caught in readFirstSheet().
struct Unreadable {
    QString problem;
};

[[noreturn]] void damaged(const QString &detail) {
    throw Unreadable{Text::tr("damaged (%1); open it in the spreadsheet program and save it "
                              "again, or export the answers again")
                         .arg(detail)};
}

// The zip's parts, each unpacked whole after its size is checked: together they may take at
// most kMaxAnswersBytes, what a CSV file of the answers may.
class ZipParts {
public:
    explicit ZipParts(const QString &path)
        : m_zip(path) {}

    bool open() { return m_zip.open(QuaZip::mdUnzip) && m_zip.getEntriesCount() <= kMaxParts; }
    bool contains(const QString &name) { return m_zip.setCurrentFile(name, QuaZip::csInsensitive); }

    QByteArray read(const QString &name) {
        if (!contains(name))
            damaged(Text::tr("it has no part %1").arg(name));
        QuaZipFileInfo64 info;
        if (!m_zip.getCurrentFileInfo(&info))
            damaged(Text::tr("its part %1 cannot be read").arg(name));
        if (info.flags & kEncryptedFlag)
            throw Unreadable{Text::tr("protected with a password; open it in the spreadsheet "
                                      "program and save it again without one")};
        // A zip bomb is a small file whose parts unpack to gigabytes: refused on what its
        // directory says, before anything is unpacked.
        if (info.uncompressedSize > quint64(kMaxAnswersBytes)) {
            // Said in megabytes, so however large the number, it stays a number.
            const auto size = qint64(std::min<quint64>(
                info.uncompressedSize, quint64(std::numeric_limits<qint64>::max() / 2)));
            throw Unreadable{
                Text::tr("its part %1 would unpack to %2").arg(name, tooManyBytes(size))};
        }
        if (qint64(info.uncompressedSize) > kMaxAnswersBytes - m_unpacked)
            throw Unreadable{Text::tr("its parts would unpack to %1")
                                 .arg(tooManyBytes(m_unpacked + qint64(info.uncompressedSize)))};
        QuaZipFile file(&m_zip);
        if (!file.open(QIODevice::ReadOnly))
            damaged(Text::tr("its part %1 cannot be unpacked").arg(name));
        QByteArray bytes;
        const auto expected = qint64(info.uncompressedSize);
        bytes.reserve(expected);
        QByteArray chunk(kReadChunk, Qt::Uninitialized);
        // Never more than the directory said, whatever the compressed data holds.
        while (bytes.size() <= expected) {
            const qint64 got = file.read(chunk.data(), kReadChunk);
            if (got < 0)
                damaged(Text::tr("its part %1 cannot be unpacked").arg(name));
            if (got == 0)
                break;
            bytes.append(chunk.constData(), got);
        }
        file.close();
        if (bytes.size() != expected || file.getZipError() != UNZ_OK)
            damaged(Text::tr("its part %1 is cut short or damaged").arg(name));
        m_unpacked += bytes.size();
        return bytes;
    }

private:
    QuaZip m_zip;
    qint64 m_unpacked = 0;
};

// Qt's XML reader over one part. A document type declaration is refused: its entities could
// make a small part grow, and no workbook has one.
class XmlPart : public QXmlStreamReader {
public:
    XmlPart(const QByteArray &xml, QString name)
        : QXmlStreamReader(xml)
        , m_name(std::move(name)) {}

    // The next token, or false at the end; a fault in the XML ends the reading.
    bool next() {
        const TokenType token = readNext();
        if (token == DTD)
            damaged(Text::tr("its part %1 declares a document type").arg(m_name));
        if (hasError())
            damaged(Text::tr("its part %1 is not well-formed XML: line %2: %3")
                        .arg(m_name)
                        .arg(lineNumber())
                        .arg(errorString()));
        return token != EndDocument;
    }

    bool startOf(QLatin1StringView localName) const {
        return isStartElement() && name() == localName;
    }
    bool endOf(QLatin1StringView localName) const { return isEndElement() && name() == localName; }

    QString attribute(QLatin1StringView localName) const {
        for (const QXmlStreamAttribute &attribute : attributes())
            if (attribute.name() == localName)
                return attribute.value().toString();
        return {};
    }

    // Skips the current element's content, faults included.
    void skip() {
        for (qsizetype depth = 1; depth > 0 && next();) {
            if (isStartElement())
                ++depth;
            else if (isEndElement())
                --depth;
        }
    }

private:
    QString m_name;
};

// The sheet as it is read: rows are added in order, cells in order within a row, empty rows and
// cells only when something follows them, and every one counted against the limits first.
class SheetBuilder {
public:
    qsizetype rowCount() const { return m_rows.size(); }

    // Adds count rows that are empty.
    void addEmptyRows(qint64 count) {
        reserve(count, count);
        for (qint64 i = 0; i < count; ++i)
            m_rows.append(CsvRow{{}, m_rows.size() + 1});
    }

    // Adds a row of these cells count times; characters: the row's, already spent once.
    void addRow(const QStringList &cells, qint64 count, qint64 characters) {
        reserve(count, count * std::max<qint64>(1, cells.size()));
        spend(characters * (count - 1));
        for (qint64 i = 0; i < count; ++i)
            m_rows.append(CsvRow{cells, m_rows.size() + 1});
    }

    // The budget a row's cells draw on before the row is added.
    void reserveCells(qint64 cells) {
        if (m_cells + cells > kMaxSheetCells)
            throw Unreadable{tooManyCells()};
    }
    void spend(qint64 characters) {
        m_characters += characters;
        if (m_characters > kMaxAnswersBytes)
            throw Unreadable{tooManyBytes(m_characters)};
    }

    // The rows, each padded to the widest.
    QList<CsvRow> finish() {
        qsizetype width = 0;
        for (const CsvRow &row : m_rows)
            width = std::max(width, row.cells.size());
        if (qint64(width) * m_rows.size() > kMaxSheetCells)
            throw Unreadable{tooManyCells()};
        for (CsvRow &row : m_rows)
            while (row.cells.size() < width)
                row.cells.append(QString());
        return std::move(m_rows);
    }

private:
    void reserve(qint64 rows, qint64 cells) {
        if (m_rows.size() + rows > kMaxSheetRows)
            throw Unreadable{tooManyRows()};
        reserveCells(cells);
        m_cells += cells;
    }

    QList<CsvRow> m_rows;
    qint64 m_cells = 0;
    qint64 m_characters = 0;
};

// A row being filled cell by cell, empty cells held back until a cell with text follows.
class RowBuilder {
public:
    explicit RowBuilder(SheetBuilder &sheet)
        : m_sheet(sheet) {}

    void addEmpty(qint64 count) { m_pendingEmpty += count; }
    void add(const QString &text, qint64 count) {
        if (text.isEmpty()) {
            addEmpty(count);
            return;
        }
        const qint64 cells = m_pendingEmpty + count;
        if (m_cells.size() + cells > kMaxColumns)
            damaged(Text::tr("a row of more than %1 cells").arg(kMaxColumns));
        m_sheet.reserveCells(m_cells.size() + cells);
        m_sheet.spend(text.size() * count);
        for (qint64 i = 0; i < m_pendingEmpty; ++i)
            m_cells.append(QString());
        m_pendingEmpty = 0;
        for (qint64 i = 0; i < count; ++i)
            m_cells.append(text);
    }
    // The column the next cell goes in, from 0.
    qint64 nextColumn() const { return m_cells.size() + m_pendingEmpty; }
    bool isEmpty() const { return m_cells.isEmpty(); }
    const QStringList &cells() const { return m_cells; }

private:
    SheetBuilder &m_sheet;
    QStringList m_cells;
    qint64 m_pendingEmpty = 0;
};

// Line breaks as the import keeps them inside a cell: "\n".
QString normalisedBreaks(QString text) {
    return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
}

// ---- Office Open XML (.xlsx) ----

// Office Open XML writes characters XML cannot hold as _xHHHH_ ("_x000D_" for a carriage
// return), and an underscore that would read so as "_x005F_".
QString decodeEscapes(const QString &text) {
    if (!text.contains(QStringLiteral("_x")))
        return text;
    QString decoded;
    decoded.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) == u'_' && i + 6 < text.size() && text.at(i + 1) == u'x' &&
            text.at(i + 6) == u'_') {
            bool ok = false;
            const ushort code = QStringView(text).mid(i + 2, 4).toUShort(&ok, 16);
            if (ok) {
                decoded += QChar(code);
                i += 6;
                continue;
            }
        }
        decoded += text.at(i);
    }
    return decoded;
}

struct Relationship {
    QString type;
    QString target; // the part's name in the zip
};

// "xl/_rels/workbook.xml.rels" for "xl/workbook.xml"; targets are relative to the part's folder.
QHash<QString, Relationship> relationships(ZipParts &zip, const QString &part) {
    const qsizetype slash = part.lastIndexOf(u'/');
    const QString folder = part.left(slash + 1);
    const QString relsName =
        folder + QStringLiteral("_rels/") + part.mid(slash + 1) + QStringLiteral(".rels");
    QHash<QString, Relationship> found;
    if (!zip.contains(relsName))
        return found;
    XmlPart xml(zip.read(relsName), relsName);
    while (xml.next()) {
        if (!xml.startOf(QLatin1StringView("Relationship")))
            continue;
        QString target = xml.attribute(QLatin1StringView("Target"));
        target = target.startsWith(u'/') ? target.mid(1) : QDir::cleanPath(folder + target);
        found.insert(xml.attribute(QLatin1StringView("Id")),
                     {xml.attribute(QLatin1StringView("Type")), target});
    }
    return found;
}

QString targetOfType(const QHash<QString, Relationship> &relationships, QStringView typeEnd) {
    for (const Relationship &relationship : relationships)
        if (relationship.type.endsWith(typeEnd))
            return relationship.target;
    return {};
}

class ExcelReader {
public:
    explicit ExcelReader(ZipParts &zip)
        : m_zip(zip) {}

    WorkbookSheet read() {
        QString workbookPart = targetOfType(
            relationships(m_zip, QLatin1StringView(kPackageRelationships)), u"/officeDocument");
        if (workbookPart.isEmpty())
            workbookPart = QLatin1StringView(kDefaultWorkbookPart);
        const auto parts = relationships(m_zip, workbookPart);
        WorkbookSheet sheet;
        const QString sheetId = readWorkbook(workbookPart, &sheet.name);
        if (!parts.contains(sheetId))
            damaged(Text::tr("its first sheet has no part"));
        if (const QString strings = targetOfType(parts, u"/sharedStrings"); !strings.isEmpty())
            readSharedStrings(strings);
        if (const QString styles = targetOfType(parts, u"/styles"); !styles.isEmpty())
            readStyles(styles);
        sheet.rows = readSheet(parts.value(sheetId).target);
        return sheet;
    }

private:
    // The first sheet shown: its relationship id, and its name.
    QString readWorkbook(const QString &part, QString *name) {
        XmlPart xml(m_zip.read(part), part);
        QString firstId;
        QString firstName;
        while (xml.next()) {
            if (xml.startOf(QLatin1StringView("workbookPr"))) {
                const QString date1904 = xml.attribute(QLatin1StringView("date1904"));
                m_date1904 = date1904 == u"1" || date1904 == u"true";
            } else if (xml.startOf(QLatin1StringView("sheet"))) {
                const QString id = xml.attribute(QLatin1StringView("id"));
                const QString sheetName = xml.attribute(QLatin1StringView("name"));
                const QString state = xml.attribute(QLatin1StringView("state"));
                if (firstId.isEmpty()) {
                    firstId = id;
                    firstName = sheetName;
                }
                if (state.isEmpty() || state == u"visible") {
                    *name = sheetName;
                    return id;
                }
            }
        }
        if (firstId.isEmpty())
            damaged(Text::tr("it has no sheet"));
        *name = firstName;
        return firstId;
    }

    void readSharedStrings(const QString &part) {
        XmlPart xml(m_zip.read(part), part);
        QString current;
        while (xml.next()) {
            if (xml.startOf(QLatin1StringView("si")))
                current.clear();
            else if (xml.startOf(QLatin1StringView("rPh"))) // a reading aid for East Asian text
                xml.skip();
            else if (xml.startOf(QLatin1StringView("t")))
                current += xml.readElementText();
            else if (xml.endOf(QLatin1StringView("si")))
                m_strings << normalisedBreaks(decodeEscapes(current));
        }
    }

    void readStyles(const QString &part) {
        XmlPart xml(m_zip.read(part), part);
        bool inCellFormats = false;
        while (xml.next()) {
            if (xml.startOf(QLatin1StringView("numFmt"))) {
                m_formats.insert(xml.attribute(QLatin1StringView("numFmtId")).toInt(),
                                 xml.attribute(QLatin1StringView("formatCode")));
            } else if (xml.startOf(QLatin1StringView("cellXfs"))) {
                inCellFormats = true;
            } else if (xml.endOf(QLatin1StringView("cellXfs"))) {
                inCellFormats = false;
            } else if (inCellFormats && xml.startOf(QLatin1StringView("xf"))) {
                m_cellFormats << xml.attribute(QLatin1StringView("numFmtId")).toInt();
            }
        }
    }

    QString formatCode(const QString &style) const {
        const int id = m_cellFormats.value(style.toInt(), 0);
        return m_formats.value(id, builtInNumberFormat(id));
    }

    // A cell reference's column, from 0 ("C7" is 2), or -1 when it has none.
    static qint64 columnOf(const QString &reference) {
        qint64 column = 0;
        qsizetype letters = 0;
        for (const QChar c : reference) {
            const char16_t upper = c.toUpper().unicode();
            if (upper < u'A' || upper > u'Z')
                break;
            column = column * 26 + (upper - u'A' + 1);
            if (column > kMaxColumns)
                damaged(Text::tr("a cell beyond column XFD"));
            ++letters;
        }
        return letters == 0 ? -1 : column - 1;
    }

    QString cellText(XmlPart &xml) {
        const QString type = xml.attribute(QLatin1StringView("t"));
        const QString style = xml.attribute(QLatin1StringView("s"));
        QString value;
        QString inline_;
        bool hasValue = false;
        while (xml.next() && !xml.endOf(QLatin1StringView("c"))) {
            if (xml.startOf(QLatin1StringView("v"))) {
                value = xml.readElementText();
                hasValue = true;
            } else if (xml.startOf(QLatin1StringView("rPh"))) {
                xml.skip();
            } else if (xml.startOf(QLatin1StringView("t"))) {
                inline_ += xml.readElementText();
            }
        }
        if (type == u"inlineStr")
            return normalisedBreaks(decodeEscapes(inline_));
        if (!hasValue)
            return {};
        if (type == u"s") {
            bool ok = false;
            const qsizetype index = value.toLongLong(&ok);
            if (!ok || index < 0 || index >= m_strings.size())
                damaged(Text::tr("a cell names a text it does not hold"));
            return m_strings.at(index);
        }
        if (type == u"str" || type == u"e")
            return normalisedBreaks(decodeEscapes(value));
        if (type == u"b")
            return value.trimmed() == u"1" ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
        double number = 0;
        if (type == u"d") {
            // An ISO 8601 date, which the cell's format shows as it shows a day number.
            const QDateTime when = QDateTime::fromString(value, Qt::ISODate);
            if (!when.isValid())
                return value;
            const QDateTime epoch(QDate(1899, 12, 30), QTime(0, 0));
            number = double(epoch.msecsTo(QDateTime(when.date(), when.time()))) / 86'400'000.0;
        } else {
            bool ok = false;
            number = value.toDouble(&ok);
            if (!ok)
                return value;
        }
        return formatNumber(number, formatCode(style), m_date1904);
    }

    QList<CsvRow> readSheet(const QString &part) {
        XmlPart xml(m_zip.read(part), part);
        SheetBuilder sheet;
        qint64 lastNumber = 0;
        while (xml.next()) {
            if (!xml.startOf(QLatin1StringView("row")))
                continue;
            const QString reference = xml.attribute(QLatin1StringView("r"));
            qint64 number = lastNumber + 1;
            if (!reference.isEmpty()) {
                bool ok = false;
                number = reference.toLongLong(&ok);
                if (!ok || number <= lastNumber)
                    damaged(Text::tr("rows out of order"));
                if (number > kMaxSheetRows)
                    throw Unreadable{tooManyRows()};
            }
            RowBuilder row(sheet);
            while (xml.next() && !xml.endOf(QLatin1StringView("row"))) {
                if (!xml.startOf(QLatin1StringView("c")))
                    continue;
                const qint64 column = columnOf(xml.attribute(QLatin1StringView("r")));
                const QString text = cellText(xml);
                if (column >= 0 && column < row.nextColumn() && !text.isEmpty())
                    damaged(Text::tr("cells out of order"));
                if (column > row.nextColumn())
                    row.addEmpty(column - row.nextColumn());
                row.add(text, 1);
            }
            lastNumber = number;
            if (row.isEmpty())
                continue; // an empty row is one only if a row with text follows
            sheet.addEmptyRows(number - 1 - sheet.rowCount());
            sheet.addRow(row.cells(), 1, 0);
        }
        return sheet.finish();
    }

    ZipParts &m_zip;
    bool m_date1904 = false;
    QStringList m_strings;
    QHash<int, QString> m_formats;
    QList<int> m_cellFormats;
};

// ---- OpenDocument (.ods) ----

class OpenDocumentReader {
public:
    explicit OpenDocumentReader(ZipParts &zip)
        : m_zip(zip) {}

    WorkbookSheet read() {
        const QString part = QLatin1StringView(kOpenDocumentContent);
        XmlPart xml(m_zip.read(part), part);
        WorkbookSheet sheet;
        while (xml.next()) {
            if (xml.startOf(QLatin1StringView("table"))) {
                sheet.name = xml.attribute(QLatin1StringView("name"));
                sheet.rows = readTable(xml);
                return sheet;
            }
        }
        damaged(Text::tr("it has no sheet"));
    }

private:
    // number-rows-repeated and number-columns-repeated: a spreadsheet writes the empty rest of
    // a sheet as one row repeated a million times.
    static qint64 repeated(const XmlPart &xml, QLatin1StringView attribute) {
        const QString text = xml.attribute(attribute);
        if (text.isEmpty())
            return 1;
        bool ok = false;
        const qint64 count = text.toLongLong(&ok);
        if (!ok || count < 1)
            damaged(Text::tr("a repeat count that is not a number"));
        return count;
    }

    QList<CsvRow> readTable(XmlPart &xml) {
        SheetBuilder sheet;
        qint64 pendingRows = 0;
        while (xml.next() && !xml.endOf(QLatin1StringView("table"))) {
            if (!xml.startOf(QLatin1StringView("table-row")))
                continue;
            const qint64 rows = repeated(xml, QLatin1StringView("number-rows-repeated"));
            RowBuilder row(sheet);
            qint64 characters = 0;
            while (xml.next() && !xml.endOf(QLatin1StringView("table-row"))) {
                if (!xml.startOf(QLatin1StringView("table-cell")) &&
                    !xml.startOf(QLatin1StringView("covered-table-cell")))
                    continue;
                const qint64 columns = repeated(xml, QLatin1StringView("number-columns-repeated"));
                const QString text = cellText(xml);
                row.add(text, columns);
                characters += text.size() * columns;
            }
            if (row.isEmpty()) {
                pendingRows += rows;
                if (pendingRows > kMaxSheetRows)
                    pendingRows = kMaxSheetRows + 1; // still empty rows; kept from overflowing
                continue;
            }
            sheet.addEmptyRows(pendingRows);
            pendingRows = 0;
            // The row's own cells are already counted once.
            sheet.addRow(row.cells(), rows, characters);
        }
        return sheet.finish();
    }

    // A cell's paragraphs, one line each; blanks as OpenDocument keeps them (runs of white space
    // in the XML are one blank, <text:s/> are blanks that count).
    static QString cellText(XmlPart &xml) {
        const QString fallback = xml.attribute(QLatin1StringView("value"));
        QString text;
        qsizetype paragraphs = 0;
        qsizetype inParagraph = 0;
        bool spaceBefore = true; // at a paragraph's start, white space is dropped
        for (qsizetype depth = 1; depth > 0 && xml.next();) {
            if (xml.isStartElement()) {
                ++depth;
                const QStringView name = xml.name();
                if (name == u"annotation") { // a comment on the cell, not its text
                    xml.skip();
                    --depth;
                } else if (name == u"p" || name == u"h") {
                    if (paragraphs++ > 0)
                        text += u'\n';
                    ++inParagraph;
                    spaceBefore = true;
                } else if (name == u"s") {
                    const qint64 count = repeated(xml, QLatin1StringView("c"));
                    if (count > kMaxAnswersBytes)
                        throw Unreadable{tooManyBytes(count)};
                    text += QString(count, u' ');
                    spaceBefore = false;
                } else if (name == u"tab") {
                    text += u'\t';
                    spaceBefore = false;
                } else if (name == u"line-break") {
                    text += u'\n';
                    spaceBefore = true;
                }
            } else if (xml.isEndElement()) {
                --depth;
                if (xml.name() == u"p" || xml.name() == u"h")
                    --inParagraph;
            } else if (xml.isCharacters() && inParagraph > 0) {
                for (const QChar c : xml.text()) {
                    if (c == u' ' || c == u'\t' || c == u'\n' || c == u'\r') {
                        if (!spaceBefore)
                            text += u' ';
                        spaceBefore = true;
                    } else {
                        text += c;
                        spaceBefore = false;
                    }
                }
            }
        }
        return paragraphs > 0 ? text : fallback;
    }

    ZipParts &m_zip;
};

std::optional<WorkbookFormat> formatOf(ZipParts &zip) {
    if (zip.contains(QLatin1StringView(kContentTypes)) ||
        zip.contains(QLatin1StringView(kDefaultWorkbookPart)))
        return WorkbookFormat::Excel;
    if (zip.contains(QLatin1StringView(kOpenDocumentContent))) {
        // A text document or a presentation has a content.xml too.
        if (!zip.contains(QLatin1StringView(kOpenDocumentMimeType)) ||
            QString::fromUtf8(zip.read(QLatin1StringView(kOpenDocumentMimeType)))
                .startsWith(kSpreadsheetMimeType))
            return WorkbookFormat::OpenDocument;
    }
    return std::nullopt;
}

QByteArray fileStart(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.read(kCompoundFileStart.size()) : QByteArray();
}

} // namespace

bool startsAsZip(QByteArrayView bytes) {
    return bytes.startsWith(kZipStart);
}

bool startsAsCompoundFile(QByteArrayView bytes) {
    return bytes.startsWith(kCompoundFileStart);
}

WorkbookSheet readFirstSheet(const QString &path) {
    WorkbookSheet sheet;
    try {
        ZipParts zip(path);
        if (!zip.open()) {
            if (startsAsCompoundFile(fileStart(path)))
                sheet.problem = Text::tr("an Excel 97-2003 workbook, or one protected with a "
                                         "password, which the import cannot open; open it in "
                                         "the spreadsheet program and save it as an Excel "
                                         "workbook (.xlsx) without a password, or as CSV UTF-8");
            else
                sheet.problem = Text::tr("not an Excel or LibreOffice workbook (those are zip "
                                         "files); if it holds the answers as text, name it "
                                         "answers.csv");
            return sheet;
        }
        const std::optional<WorkbookFormat> format = formatOf(zip);
        if (!format)
            damaged(Text::tr("it holds neither an Excel nor a LibreOffice sheet"));
        if (*format == WorkbookFormat::Excel)
            sheet = ExcelReader(zip).read();
        else
            sheet = OpenDocumentReader(zip).read();
    } catch (const Unreadable &unreadable) {
        sheet = WorkbookSheet{};
        sheet.problem = unreadable.problem;
    }
    return sheet;
}

std::optional<WorkbookFormat> workbookFormat(const QString &path) {
    try {
        ZipParts zip(path);
        if (!zip.open())
            return std::nullopt;
        return formatOf(zip);
    } catch (const Unreadable &) {
        return std::nullopt;
    }
}

} // namespace zorvel::import
