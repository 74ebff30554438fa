// The answers as Microsoft Forms, Excel and LibreOffice save them: .xlsx and .ods workbooks
// written here with QuaZip, read cell by cell as the sheet shows them, with the limits a CSV file
// has and a zip bomb refused before it is unpacked; and what the import says when the answers
// file is a workbook under another name, or there are two.
#include "CellFormat.h"
#include "ImportFixtures.h"
#include "SpreadsheetText.h"
#include "Workbook.h"

#include <QTest>

#include <zlib.h>

using namespace zorvel;
using namespace zorvel::import;
using namespace zorvel::testing;

namespace {

using Rows = QList<QStringList>;

Rows cellsOf(const WorkbookSheet &sheet) {
    Rows rows;
    for (const CsvRow &row : sheet.rows)
        rows << row.cells;
    return rows;
}

// Bytes deflated as a zip part holds them (no zlib header or checksum), and their CRC-32.
QByteArray rawDeflated(const QByteArray &bytes) {
    const QByteArray zlib = qCompress(bytes, 9);
    // qCompress puts the length before zlib's stream: 4 bytes, then a 2-byte header, then the
    // deflated data, then a 4-byte Adler-32.
    return zlib.mid(4 + 2, zlib.size() - 4 - 2 - 4);
}

quint32 crc32Of(const QByteArray &bytes) {
    return quint32(
        crc32(0, reinterpret_cast<const Bytef *>(bytes.constData()), uInt(bytes.size())));
}

// Rewrites the workbook so that the zip's directory says its sheet unpacks to declaredSize
// bytes, whatever its data holds.
void declareSheetSize(const QString &path, quint64 declaredSize) {
    QuaZip from(path);
    if (!from.open(QuaZip::mdUnzip))
        qFatal("cannot read %s", qPrintable(path));
    QList<std::pair<QString, QByteArray>> parts;
    QByteArray sheet;
    for (bool more = from.goToFirstFile(); more; more = from.goToNextFile()) {
        QuaZipFile part(&from);
        if (!part.open(QIODevice::ReadOnly))
            qFatal("cannot read a part of %s", qPrintable(path));
        if (from.getCurrentFileName() == u"xl/worksheets/sheet1.xml")
            sheet = part.readAll();
        else
            parts.append({from.getCurrentFileName(), part.readAll()});
    }
    from.close();
    writeZip(path, parts);
    QuaZip zip(path);
    QuaZipNewInfo info(QStringLiteral("xl/worksheets/sheet1.xml"));
    info.uncompressedSize = ulong(declaredSize);
    QuaZipFile part(&zip);
    const QByteArray deflated = rawDeflated(sheet);
    if (!zip.open(QuaZip::mdAdd) ||
        !part.open(QIODevice::WriteOnly, info, nullptr, crc32Of(sheet), Z_DEFLATED,
                   Z_DEFAULT_COMPRESSION, true) ||
        part.write(deflated) != deflated.size())
        qFatal("cannot rewrite %s", qPrintable(path));
    part.close();
    zip.close();
}

} // namespace

class TestWorkbooks : public QObject {
    Q_OBJECT

private slots:
    void readsTheFirstSheetAsItShows_data();
    void readsTheFirstSheetAsItShows();
    void formatsNumbersAsTheSheetShowsThem_data();
    void formatsNumbersAsTheSheetShowsThem();
    void refusesWhatIsNotASoundWorkbook_data();
    void refusesWhatIsNotASoundWorkbook();
    void importsAWorkbookAsTheSameAnswersInCsv_data();
    void importsAWorkbookAsTheSameAnswersInCsv();
    void reportsWhatIsWrongWithTheAnswersFile_data();
    void reportsWhatIsWrongWithTheAnswersFile();
    void leavesOutMicrosoftFormsOwnColumns_data();
    void leavesOutMicrosoftFormsOwnColumns();

private:
    QTemporaryDir m_dir;
};

void TestWorkbooks::readsTheFirstSheetAsItShows_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("sheetName");
    QTest::addColumn<Rows>("rows");

    const QString xlsx = m_dir.filePath(QStringLiteral("answers.xlsx"));
    {
        // As Excel saves a form's answers: text in shared strings, a date with its format, a
        // number in General, a cell of two lines, an inline string, a gap where a cell is empty.
        Xlsx book;
        book.sharedStrings = "<si><t>Име</t></si><si><t>Рожден ден</t></si>"
                             "<si><t>Години</t></si><si><t>Любим виц</t></si>"
                             "<si><r><rPr><b/></rPr><t>Мария</t></r><r><t xml:space=\"preserve\">"
                             " Петрова</t></r><rPh><t>ignored</t></rPh></si>"
                             "<si><t>Първи ред\nВтори ред</t></si>";
        book.numberFormats = "<numFmt numFmtId=\"164\" formatCode=\"d\\.m\\.yyyy\"/>";
        book.cellFormats = {0, 164, 14};
        book.sheetData =
            "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"B1\" t=\"s\"><v>1</v></c>"
            "<c r=\"C1\" t=\"s\"><v>2</v></c><c r=\"D1\" t=\"s\"><v>3</v></c></row>"
            "<row r=\"2\"><c r=\"A2\" t=\"s\"><v>4</v></c><c r=\"B2\" s=\"1\"><v>41000</v></c>"
            "<c r=\"C2\"><v>9</v></c><c r=\"D2\" t=\"s\"><v>5</v></c></row>"
            "<row r=\"4\"><c r=\"A4\" t=\"inlineStr\"><is><t>Иван_x000D_\nИванов</t></is></c>"
            "<c r=\"B4\" s=\"2\"><v>45550.35</v></c><c r=\"D4\" t=\"str\"><f>1+1</f><v>2</v></c>"
            "</row>";
        book.write(xlsx);
        QTest::newRow("xlsx: shared and inline strings, dates, a number, two lines, gaps")
            << xlsx << QStringLiteral("Form1")
            << Rows{{"Име", "Рожден ден", "Години", "Любим виц"},
                    {"Мария Петрова", "1.4.2012", "9", "Първи ред\nВтори ред"},
                    {"", "", "", ""},
                    {"Иван\nИванов", "15.09.2024", "", "2"}};
    }
    const QString ods = m_dir.filePath(QStringLiteral("answers.ods"));
    writeOds(ods,
             "<table:table-row><table:table-cell office:value-type=\"string\"><text:p>Име"
             "</text:p></table:table-cell><table:table-cell table:number-columns-repeated=\"2\" "
             "office:value-type=\"string\"><text:p>Въпрос</text:p></table:table-cell>"
             "<table:table-cell table:number-columns-repeated=\"1021\"/></table:table-row>"
             "<table:table-row><table:table-cell office:value-type=\"string\"><text:p>Ана"
             "<text:s text:c=\"2\"/>Петрова</text:p><office:annotation><text:p>a note"
             "</text:p></office:annotation></table:table-cell><table:table-cell "
             "office:value-type=\"date\" office:date-value=\"2012-04-01\"><text:p>01.04.12"
             "</text:p></table:table-cell><table:table-cell office:value-type=\"string\">"
             "<text:p>Първи <text:span>ред</text:span></text:p><text:p>Втори\n   ред</text:p>"
             "</table:table-cell></table:table-row>"
             "<table:table-row table:number-rows-repeated=\"2\"><table:table-cell "
             "table:number-columns-repeated=\"1024\"/></table:table-row>"
             "<table:table-row><table:covered-table-cell/><table:table-cell "
             "office:value-type=\"float\" office:value=\"9\"/></table:table-row>"
             "<table:table-row table:number-rows-repeated=\"1048000\"><table:table-cell "
             "table:number-columns-repeated=\"1024\"/></table:table-row>");
    QTest::newRow("ods: paragraphs, spaces, repeats, a comment left out, an unwritten value")
        << ods << QStringLiteral("Лист1")
        << Rows{{"Име", "Въпрос", "Въпрос"},
                {"Ана  Петрова", "01.04.12", "Първи ред\nВтори ред"},
                {"", "", ""},
                {"", "", ""},
                {"", "9", ""}};
    const QString odsAsXlsx = m_dir.filePath(QStringLiteral("named-wrongly.xlsx"));
    writeOds(odsAsXlsx, odsRows({{"Име"}, {"Ана"}}));
    QTest::newRow("an .ods saved under an .xlsx name, read as what it is")
        << odsAsXlsx << QStringLiteral("Лист1") << Rows{{"Име"}, {"Ана"}};
}

void TestWorkbooks::readsTheFirstSheetAsItShows() {
    QFETCH(QString, file);
    QFETCH(QString, sheetName);
    QFETCH(Rows, rows);
    const WorkbookSheet sheet = readFirstSheet(file);
    QCOMPARE(sheet.problem, QString());
    QCOMPARE(sheet.name, sheetName);
    QCOMPARE(cellsOf(sheet), rows);
}

void TestWorkbooks::formatsNumbersAsTheSheetShowsThem_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("shown");
    const auto row = [](const char *tag, double value, const QString &format, const char *shown) {
        QTest::newRow(tag) << value << format << QString::fromUtf8(shown);
    };
    row("General, a whole number", 9, QStringLiteral("General"), "9");
    row("General, a fraction", 3.5, QStringLiteral("General"), "3.5");
    row("General, a third, as a column shows it", 1.0 / 3, QStringLiteral("General"),
        "0.333333333");
    row("General, a large number", 123456789012345, QStringLiteral("General"), "1.23457E+14");
    row("0.00", 3.14159, QStringLiteral("0.00"), "3.14");
    row("#,##0", 1234567, builtInNumberFormat(3), "1,234,567");
    row("#,##0.00, negative", -1234.5, QStringLiteral("#,##0.00"), "-1,234.50");
    row("0%", 0.256, builtInNumberFormat(9), "26%");
    row("0.00E+00", 12345, builtInNumberFormat(11), "1.23E+04");
    row("literal text after the number", 5, QStringLiteral("0 \"лв.\""), "5 лв.");
    row("a negative section in brackets", -5, QStringLiteral("0;(0)"), "(5)");
    row("a zero section", 0, QStringLiteral("0;-0;\"нула\""), "нула");
    row("a phone number's placeholders", 888123456, QStringLiteral("000-000-000"), "888-123-456");
    row("a fraction, shown as General", 0.5, QStringLiteral("# ?/?"), "0.5");
    row("the system's short date (14)", 45550, builtInNumberFormat(14), "15.09.2024");
    row("d.m.yyyy", 41000, QStringLiteral("d\\.m\\.yyyy"), "1.4.2012");
    row("a date with the time, rounded to the second", 45550.35,
        QStringLiteral("yyyy-mm-dd hh:mm:ss"), "2024-09-15 08:24:00");
    row("month and day names in English", 45550, QStringLiteral("dddd, d mmmm yyyy"),
        "Sunday, 15 September 2024");
    row("month names in Bulgarian, [$-402]", 45550, QStringLiteral("[$-402]d mmmm yyyy \"г.\""),
        "15 септември 2024 г.");
    row("a short month, two-digit year", 45550, builtInNumberFormat(15), "15-Sep-24");
    row("minutes after hours, not months", 0.5 + 7.0 / 1440, builtInNumberFormat(20), "12:07");
    row("AM/PM", 0.75, builtInNumberFormat(18), "6:00 PM");
    row("elapsed hours", 1.5, builtInNumberFormat(46), "36:00:00");
    row("tenths of a second", 1.25 / 86400, builtInNumberFormat(47), "00:01.3");
    row("day 60, which Excel counts though it never was", 60, builtInNumberFormat(14),
        "29.02.1900");
    row("day 61", 61, builtInNumberFormat(14), "01.03.1900");
    row("day 1", 1, builtInNumberFormat(14), "01.01.1900");
}

void TestWorkbooks::formatsNumbersAsTheSheetShowsThem() {
    QFETCH(double, value);
    QFETCH(QString, format);
    QFETCH(QString, shown);
    QCOMPARE(formatNumber(value, format), shown);
}

void TestWorkbooks::refusesWhatIsNotASoundWorkbook_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("problem");

    const QString resave = QStringLiteral(
        "; open it in the spreadsheet program and save it again, or export the answers again");
    {
        // A zip bomb: a small file whose sheet says it unpacks to 3 GB; refused on what the
        // zip's directory says.
        const QString path = m_dir.filePath(QStringLiteral("bomb-declared.xlsx"));
        Xlsx::ofText({{QStringLiteral("Име")}}).write(path);
        declareSheetSize(path, 3'000'000'000);
        QTest::newRow("a zip bomb, refused on its declared size")
            << path
            << QStringLiteral("its part xl/worksheets/sheet1.xml would unpack to 3000 MB, more "
                              "than a class's answers take (at most 50 MB): is it the right "
                              "file?");
    }
    {
        // A real one: 60 MB of blanks in the sheet, which deflate to a few tens of kilobytes.
        const QString path = m_dir.filePath(QStringLiteral("bomb.xlsx"));
        Xlsx book = Xlsx::ofText({{QStringLiteral("Име")}});
        book.sheetData += QByteArray(60'000'000, ' ');
        book.write(path);
        QVERIFY(QFileInfo(path).size() < 1'000'000);
        QTest::newRow("a zip bomb that unpacks to 60 MB")
            << path
            << QStringLiteral("its part xl/worksheets/sheet1.xml would unpack to 61 MB, more "
                              "than a class's answers take (at most 50 MB): is it the right "
                              "file?");
    }
    {
        // The directory says little, the data holds more: never more is unpacked than said.
        const QString path = m_dir.filePath(QStringLiteral("lying.xlsx"));
        Xlsx::ofText({{QStringLiteral("Име")}}).write(path);
        declareSheetSize(path, 10);
        QTest::newRow("a part that holds more than its size says")
            << path
            << QStringLiteral("damaged (its part xl/worksheets/sheet1.xml is cut short or "
                              "damaged)") +
                   resave;
    }
    {
        Xlsx book;
        book.sheetData = "<row r=\"250000\"><c r=\"A250000\" t=\"inlineStr\"><is><t>x</t></is>"
                         "</c></row>";
        const QString path = m_dir.filePath(QStringLiteral("far-row.xlsx"));
        book.write(path);
        QTest::newRow("a row past the limit, refused before the rows above are made")
            << path
            << QStringLiteral("more than 200000 rows, far more than a class's answers fill: is "
                              "it the right file?");
    }
    {
        const QString path = m_dir.filePath(QStringLiteral("repeated.ods"));
        writeOds(path, "<table:table-row table:number-rows-repeated=\"1000\"><table:table-cell "
                       "table:number-columns-repeated=\"16000\" office:value-type=\"string\">"
                       "<text:p>x</text:p></table:table-cell></table:table-row>");
        QTest::newRow("a repeated row of repeated cells past the limit")
            << path
            << QStringLiteral("more than 2000000 cells, far more than a class's answers fill: is "
                              "it the right file?");
    }
    {
        const QString path = m_dir.filePath(QStringLiteral("entities.xlsx"));
        Xlsx book;
        book.sheetData = "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>&lol;</t></is></c></row>";
        book.write(path);
        QTest::newRow("XML that refers to an entity it never declares")
            << path
            << QStringLiteral("damaged (its part xl/worksheets/sheet1.xml is not well-formed XML: "
                              "line 1: Entity 'lol' not declared.)") +
                   resave;
    }
    {
        const QString path = m_dir.filePath(QStringLiteral("csv-renamed.xlsx"));
        writeFile(path, "Име,Любим цвят\nАна,син\n");
        QTest::newRow("a CSV file named .xlsx")
            << path
            << QStringLiteral("not an Excel or LibreOffice workbook (those are zip files); if it "
                              "holds the answers as text, name it answers.csv");
    }
    {
        const QString path = m_dir.filePath(QStringLiteral("old.xlsx"));
        writeFile(path, QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + QByteArray(504, '\0'));
        QTest::newRow("an Excel 97-2003 or password-protected workbook")
            << path
            << QStringLiteral("an Excel 97-2003 workbook, or one protected with a password, "
                              "which the import cannot open; open it in the spreadsheet program "
                              "and save it as an Excel workbook (.xlsx) without a password, or as "
                              "CSV UTF-8");
    }
    {
        const QString path = m_dir.filePath(QStringLiteral("letters.zip.xlsx"));
        writeZip(path, {{QStringLiteral("letter.txt"), "Dear class"}});
        QTest::newRow("a zip of something else")
            << path
            << QStringLiteral("damaged (it holds neither an Excel nor a LibreOffice sheet)") +
                   resave;
    }
    {
        const QString path = m_dir.filePath(QStringLiteral("locked.xlsx"));
        QuaZip zip(path);
        QVERIFY(zip.open(QuaZip::mdCreate));
        QuaZipFile part(&zip);
        QVERIFY(part.open(QIODevice::WriteOnly, QuaZipNewInfo(QStringLiteral("xl/workbook.xml")),
                          "secret"));
        part.write("<workbook/>");
        part.close();
        zip.close();
        QTest::newRow("a part locked with a password")
            << path
            << QStringLiteral("protected with a password; open it in the spreadsheet program and "
                              "save it again without one");
    }
}

void TestWorkbooks::refusesWhatIsNotASoundWorkbook() {
    QFETCH(QString, file);
    QFETCH(QString, problem);
    const WorkbookSheet sheet = readFirstSheet(file);
    QCOMPARE(sheet.problem, problem);
    QCOMPARE(sheet.rows.size(), 0);
}

// The same class as the CSV of the standard folder, saved as a workbook with its rows in the
// same order, gives the same album.json byte for byte.
void TestWorkbooks::importsAWorkbookAsTheSameAnswersInCsv_data() {
    QTest::addColumn<QString>("file");
    QTest::newRow("Excel") << QStringLiteral("answers.xlsx");
    QTest::newRow("LibreOffice") << QStringLiteral("answers.ods");
}

void TestWorkbooks::importsAWorkbookAsTheSameAnswersInCsv() {
    QFETCH(QString, file);
    SourceFolder fromCsv;
    const ImportReport csvReport = fromCsv.import();
    QVERIFY2(csvReport.succeeded(), qPrintable(lines(csvReport.errors)));

    SourceFolder fromWorkbook;
    fromWorkbook.remove(QStringLiteral("answers.csv"));
    const Rows table = {
        {"Клеймо за време", "Име", "Любим цвят", "Къде бихте искали да отидете? ", "Любим виц"},
        {"2024/05/01 10:00:00", "Ана Петрова", "червена", "На море", "Учителят пита: \"Кой?\""},
        {"2024/05/01 10:05:00", "Борис Иванов", "0, 153, 0", "В планината, с палатка",
         "Първи ред\nВтори ред"},
        {"2024/05/02 08:00:00", "Вера Колева", "#336699", "Вкъщи", "-"}};
    if (file.endsWith(QStringLiteral(".xlsx")))
        Xlsx::ofText(table).write(fromWorkbook.filePath(file));
    else
        writeOds(fromWorkbook.filePath(file), odsRows(table));
    const ImportReport report = fromWorkbook.import();
    QVERIFY2(report.succeeded(), qPrintable(lines(report.errors)));
    QCOMPARE(lines(report.warnings), lines({}));
    const QString sheet =
        file.endsWith(QStringLiteral(".xlsx")) ? QStringLiteral("Form1") : QStringLiteral("Лист1");
    QVERIFY2(report.summary.contains(QStringLiteral("(%1, the sheet \"%2\")").arg(file, sheet)),
             qPrintable(report.summary));
    const auto json = [](const SourceFolder &source) {
        QFile album(source.outPath() + QStringLiteral("/album.json"));
        return album.open(QIODevice::ReadOnly) ? album.readAll() : QByteArray();
    };
    QCOMPARE(json(fromWorkbook), json(fromCsv));
}

void TestWorkbooks::reportsWhatIsWrongWithTheAnswersFile_data() {
    // name=kind: csv, xlsx, ods, xls, "-" (removed), big (50 MB), rows or cells (over the limit)
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QStringList>("errors");
    QTest::newRow("an Excel workbook named answers.csv")
        << QStringList{"answers.csv=xlsx"}
        << QStringList{"answers.csv: this is an Excel workbook, not CSV; name it answers.xlsx"};
    QTest::newRow("a LibreOffice workbook named answers.csv")
        << QStringList{"answers.csv=ods"}
        << QStringList{"answers.csv: this is a LibreOffice workbook, not CSV; name it answers.ods"};
    QTest::newRow("an Excel 97-2003 workbook named answers.csv")
        << QStringList{"answers.csv=xls"}
        << QStringList{"answers.csv: this is an Excel 97-2003 workbook, not CSV; open it and save "
                       "it as CSV UTF-8, or as an Excel workbook named answers.xlsx"};
    QTest::newRow("two answers files")
        << QStringList{"answers.csv=csv", "answers.xlsx=xlsx"}
        << QStringList{"answers.csv, answers.xlsx: 2 answers files, and only one is read; keep "
                       "the one to import and move the others out of @SOURCE@"};
    QTest::newRow("three answers files")
        << QStringList{"answers.csv=csv", "answers.xlsx=xlsx", "answers.ods=ods"}
        << QStringList{"answers.csv, answers.xlsx, answers.ods: 3 answers files, and only one is "
                       "read; keep the one to import and move the others out of @SOURCE@"};
    QTest::newRow("only an Excel 97-2003 workbook")
        << QStringList{"answers.csv=-", "answers.xls=xls"}
        << QStringList{"answers.xls: an Excel 97-2003 workbook, which the import does not read; "
                       "open it and save it as answers.xlsx (Excel workbook) or as CSV UTF-8 "
                       "under the name answers.csv"};
    QTest::newRow("no answers file")
        << QStringList{"answers.csv=-"}
        << QStringList{"answers.csv: missing; save the form's answers in @SOURCE@ as answers.csv "
                       "(CSV), answers.xlsx (Excel, Microsoft Forms) or answers.ods (LibreOffice)"};
    QTest::newRow("a CSV file of more rows than the limit")
        << QStringList{"answers.csv=rows"}
        << QStringList{"answers.csv: more than 200000 rows, far more than a class's answers fill: "
                       "is it the right file?"};
    QTest::newRow("a CSV file of more cells than the limit")
        << QStringList{"answers.csv=cells"}
        << QStringList{"answers.csv: more than 2000000 cells, far more than a class's answers "
                       "fill: is it the right file?"};
    QTest::newRow("an answers.xlsx over the size limit")
        << QStringList{"answers.csv=-", "answers.xlsx=big"}
        << QStringList{"answers.xlsx: 51 MB, more than a class's answers take (at most 50 MB): is "
                       "it the right file?"};
}

void TestWorkbooks::reportsWhatIsWrongWithTheAnswersFile() {
    QFETCH(QStringList, files);
    QFETCH(QStringList, errors);
    SourceFolder source;
    const Rows table = {{"Име", "Любим цвят", "Въпрос"},
                        {"Ана Петрова", "син", "Да"},
                        {"Борис Иванов", "син", "Да"},
                        {"Вера Колева", "син", "Да"}};
    for (const QString &file : std::as_const(files)) {
        const QString name = file.section(u'=', 0, 0);
        const QString kind = file.section(u'=', 1);
        const QString path = source.filePath(name);
        if (kind == u"-")
            source.remove(name);
        else if (kind == u"xlsx")
            Xlsx::ofText(table).write(path);
        else if (kind == u"ods")
            writeOds(path, odsRows(table));
        else if (kind == u"xls")
            writeFile(path, QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8));
        else if (kind == u"big")
            writeFile(path, QByteArray(50'000'001, 'x'));
        else if (kind == u"rows")
            writeFile(path, "Име,Любим цвят,Въпрос\n" + QByteArray("А,син,Да\n").repeated(200'000));
        else if (kind == u"cells")
            writeFile(path, "Име,Любим цвят,Въпрос" + QByteArray(2'000'000, ',') + '\n');
    }
    const ImportReport report = source.import();
    errors.replaceInStrings(QStringLiteral("@SOURCE@"), source.path());
    QCOMPARE(lines(report.errors), lines(errors));
    QVERIFY(!QFileInfo::exists(source.outPath()));
}

// Microsoft Forms' export starts with who answered and when: not questions. Its "Name" column
// holds the account's name, so the teacher's own question gives the names, and the summary says
// which column that was.
void TestWorkbooks::leavesOutMicrosoftFormsOwnColumns_data() {
    QTest::addColumn<Rows>("table");
    QTest::addColumn<QString>("outcome"); // the summary's note, or the one error

    const QStringList forms = {"ID", "Start time", "Completion time", "Email", "Name"};
    const auto answer = [](int id, const char *name) {
        return QStringList{QString::number(id),
                           "9/15/24 8:30:12",
                           "9/15/24 8:34:40",
                           "anonymous",
                           "",
                           QString::fromUtf8(name),
                           "син",
                           "Да"};
    };
    QTest::newRow("the teacher's Име beside Microsoft Forms' Name")
        << Rows{forms + QStringList{"Име", "Любим цвят", "Въпрос"}, answer(1, "Ана Петрова"),
                answer(2, "Борис Иванов"), answer(3, "Вера Колева")}
        << QStringLiteral("the names from column F \"Име\", not from Microsoft Forms' column E "
                          "\"Name\"");
    QTest::newRow("Last modified time, as newer exports have it")
        << Rows{QStringList{"ID", "Start time", "Completion time", "Last modified time", "Email",
                            "Name", "Name", "Favourite colour", "Question"},
                {"1", "t", "t", "t", "ana@example.org", "Ana P", "Ana", "blue", "Yes"},
                {"2", "t", "t", "t", "bo@example.org", "Bo I", "Bo", "blue", "Yes"},
                {"3", "t", "t", "t", "vera@example.org", "Vera K", "Vera", "blue", "Yes"}}
        << QStringLiteral("the names from column G \"Name\", not from Microsoft Forms' column F "
                          "\"Name\"");
    QTest::newRow("no question for the name")
        << Rows{forms + QStringList{"Любим цвят", "Въпрос"},
                {"1", "t", "t", "anonymous", "", "син", "Да"}}
        << QStringLiteral("answers.xlsx: header row: no column headed \"Име\" (or \"Name\") among "
                          "the form's questions; Microsoft Forms' own column E \"Name\" holds "
                          "whose account filled the form in (or \"anonymous\"), not the name the "
                          "menu shows: add a column headed \"Име\" with each classmate's name");
}

void TestWorkbooks::leavesOutMicrosoftFormsOwnColumns() {
    QFETCH(Rows, table);
    QFETCH(QString, outcome);
    SourceFolder source;
    source.remove(QStringLiteral("answers.csv"));
    Xlsx::ofText(table).write(source.filePath(QStringLiteral("answers.xlsx")));
    const ImportReport report = source.import();
    if (outcome.startsWith(QStringLiteral("answers.xlsx:"))) {
        QCOMPARE(lines(report.errors), outcome);
        return;
    }
    QVERIFY2(report.succeeded(), qPrintable(lines(report.errors)));
    QVERIFY2(report.summary.contains(QStringLiteral("the sheet \"Form1\"; ") + outcome + u')'),
             qPrintable(report.summary));
    const Album album = readAlbum(source.outPath());
    QCOMPARE(album.questions.size(), 1); // none of Microsoft Forms' own columns
    QCOMPARE(album.participants.at(1).caption, table.at(2).at(table.at(0).size() - 3));
}

QTEST_GUILESS_MAIN(TestWorkbooks)
#include "tst_workbooks.moc"
