#pragma once

// What the import's tests share: a teacher's source folder to change row by row, pictures drawn
// here (never anyone's photos), and workbooks written here with QuaZip, as a spreadsheet program
// or a form service saves them.

#include "AlbumImport.h"
#include "content/Album.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QTemporaryDir>
#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipnewinfo.h>

namespace zorvel::testing {

// The classmates of the standard source folder, as answers.csv spells them.
inline const QString kStandardCsv = QStringLiteral(
    "Клеймо за време,Име,Любим цвят,Къде бихте искали да отидете? ,Любим виц\r\n"
    "2024/05/01 10:00:00,Ана Петрова,червена,На море,\"Учителят пита: \"\"Кой?\"\"\"\r\n"
    "2024/05/01 10:05:00,Борис Иванов,\"0, 153, 0\",\"В планината, с палатка\",\"Първи ред\r\n"
    "Втори ред\"\r\n"
    "2024/05/02 08:00:00,Вера Колева,#336699,Вкъщи,-\r\n");
inline const QStringList kStandardCaptions = {
    QStringLiteral("Ана Петрова"), QStringLiteral("Борис Иванов"), QStringLiteral("Вера Колева")};
// Pictures are drawn here, never taken from anyone's camera. Format_RGB32 makes Qt's JPEG
// writer produce a baseline JFIF file, which the album format accepts as it stands.
inline QByteArray picture(const char *format, QSize size = QSize(32, 40),
                          QColor colour = Qt::darkCyan) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    if (!writer.write(image))
        qFatal("cannot write a %s test picture: %s", format, qPrintable(writer.errorString()));
    return bytes;
}

inline void writeFile(const QString &path, const QByteArray &bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

// A teacher's folder: the standard one, then changed by a test row.
class SourceFolder {
public:
    SourceFolder() {
        write(QStringLiteral("answers.csv"), kStandardCsv.toUtf8());
        for (const QString &folder : {QStringLiteral("photos"), QStringLiteral("heroes")})
            for (int n = 1; n <= 3; ++n)
                write(QStringLiteral("%1/0%2.jpg").arg(folder).arg(n), picture("jpeg"));
        write(QStringLiteral("archive/1. клас/Снимка 10.jpg"), picture("jpeg"));
        write(QStringLiteral("archive/1. клас/Снимка 2.jpg"), picture("jpeg"));
        write(QStringLiteral("archive/2. клас/Екскурзия.jpg"), picture("jpeg"));
        write(QStringLiteral("introduction.txt"),
              QStringLiteral("Нашият зорвел.\n\nЗа спомен от 3. клас.\n").toUtf8());
    }

    QString path() const { return m_dir.path() + QStringLiteral("/source"); }
    QString outPath() const { return m_dir.path() + QStringLiteral("/album"); }
    QString filePath(const QString &relative) const { return path() + u'/' + relative; }

    void write(const QString &relative, const QByteArray &bytes) {
        writeFile(filePath(relative), bytes);
    }
    void remove(const QString &relative) {
        const QFileInfo info(filePath(relative));
        const bool removed = info.isDir() ? QDir(info.filePath()).removeRecursively()
                                          : QFile::remove(info.filePath());
        if (!removed)
            qFatal("cannot remove %s", qPrintable(relative));
    }

    ImportReport import() const {
        ImportOptions options;
        options.sourceDir = path();
        options.outDir = outPath();
        return importAlbum(options);
    }

private:
    QTemporaryDir m_dir;
};

inline QString lines(const QStringList &list) {
    return list.isEmpty() ? QStringLiteral("(none)") : list.join(u'\n');
}

inline Album readAlbum(const QString &folder) {
    QFile file(folder + QStringLiteral("/album.json"));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("no album.json in %s", qPrintable(folder));
    Album album;
    QString error;
    if (!Album::fromJson(file.readAll(), folder + u'/', &album, &error))
        qFatal("album.json does not read back: %s", qPrintable(error));
    return album;
}

// A zip file of these parts, each deflated as spreadsheet programs write them.
inline void writeZip(const QString &path, const QList<std::pair<QString, QByteArray>> &parts) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QuaZip zip(path);
    if (!zip.open(QuaZip::mdCreate))
        qFatal("cannot make the zip file %s", qPrintable(path));
    for (const auto &[name, bytes] : parts) {
        QuaZipFile part(&zip);
        if (!part.open(QIODevice::WriteOnly, QuaZipNewInfo(name)) ||
            part.write(bytes) != bytes.size())
            qFatal("cannot write %s into %s", qPrintable(name), qPrintable(path));
        part.close();
    }
    zip.close();
}

inline QByteArray xmlEscaped(const QString &text) {
    return text.toHtmlEscaped().toUtf8();
}

// An .xlsx workbook of one sheet, from the sheet's <sheetData> content and, where given, its
// shared strings (<si> elements) and the cell formats of its styles.
struct Xlsx {
    QByteArray sheetData;
    QByteArray sharedStrings;  // the <si> elements; none when empty
    QByteArray numberFormats;  // <numFmt> elements
    QList<int> cellFormats{0}; // numFmtId of each cell style, by the cells' s="N"
    QString sheetName = QStringLiteral("Form1");
    bool date1904 = false;

    void write(const QString &path) const {
        const QByteArray main = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
        const QByteArray relationships =
            "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
        QByteArray styles = "<styleSheet xmlns=\"" + main + "\"><numFmts>" + numberFormats +
                            "</numFmts><cellStyleXfs><xf numFmtId=\"49\"/></cellStyleXfs>"
                            "<cellXfs>";
        for (const int id : cellFormats)
            styles += "<xf numFmtId=\"" + QByteArray::number(id) + "\"/>";
        styles += "</cellXfs></styleSheet>";
        QList<std::pair<QString, QByteArray>> parts = {
            {QStringLiteral("[Content_Types].xml"),
             "<?xml version=\"1.0\"?><Types xmlns=\"http://schemas.openxmlformats.org/package/"
             "2006/content-types\"/>"},
            {QStringLiteral("_rels/.rels"),
             "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/"
             "relationships\"><Relationship Id=\"rId1\" Type=\"" +
                 relationships + "/officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>"},
            {QStringLiteral("xl/workbook.xml"),
             "<workbook xmlns=\"" + main + "\" xmlns:r=\"" + relationships + "\"><workbookPr" +
                 (date1904 ? " date1904=\"1\"" : "") + "/><sheets><sheet name=\"" +
                 xmlEscaped(sheetName) + "\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>"},
            {QStringLiteral("xl/_rels/workbook.xml.rels"),
             "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/"
             "relationships\"><Relationship Id=\"rId1\" Type=\"" +
                 relationships +
                 "/worksheet\" Target=\"worksheets/sheet1.xml\"/><Relationship Id=\"rId2\" "
                 "Type=\"" +
                 relationships +
                 "/sharedStrings\" Target=\"sharedStrings.xml\"/><Relationship Id=\"rId3\" "
                 "Type=\"" +
                 relationships + "/styles\" Target=\"styles.xml\"/></Relationships>"},
            {QStringLiteral("xl/worksheets/sheet1.xml"), "<worksheet xmlns=\"" + main +
                                                             "\"><sheetData>" + sheetData +
                                                             "</sheetData></worksheet>"},
            {QStringLiteral("xl/sharedStrings.xml"),
             "<sst xmlns=\"" + main + "\">" + sharedStrings + "</sst>"},
            {QStringLiteral("xl/styles.xml"), styles}};
        writeZip(path, parts);
    }

    // Every cell a shared string, as Excel saves text; rows from the table's first.
    static Xlsx ofText(const QList<QStringList> &table) {
        Xlsx xlsx;
        int index = 0;
        for (qsizetype r = 0; r < table.size(); ++r) {
            xlsx.sheetData += "<row r=\"" + QByteArray::number(r + 1) + "\">";
            for (qsizetype c = 0; c < table.at(r).size(); ++c) {
                if (table.at(r).at(c).isEmpty())
                    continue; // Excel writes no empty cell
                xlsx.sheetData += "<c r=\"" + QByteArray(1, char('A' + c)) +
                                  QByteArray::number(r + 1) + "\" t=\"s\"><v>" +
                                  QByteArray::number(index++) + "</v></c>";
                xlsx.sharedStrings +=
                    "<si><t xml:space=\"preserve\">" + xmlEscaped(table.at(r).at(c)) + "</t></si>";
            }
            xlsx.sheetData += "</row>";
        }
        return xlsx;
    }
};

// An .ods workbook whose first sheet holds these <table:table-row> elements.
inline void writeOds(const QString &path, const QByteArray &rows,
                     const QString &sheetName = QStringLiteral("Лист1")) {
    const QByteArray content =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><office:document-content "
        "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
        "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
        "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\"><office:body>"
        "<office:spreadsheet><table:table table:name=\"" +
        xmlEscaped(sheetName) + "\">" + rows +
        "</table:table><table:table table:name=\"Лист2\"><table:table-row><table:table-cell "
        "office:value-type=\"string\"><text:p>not this sheet</text:p></table:table-cell>"
        "</table:table-row></table:table></office:spreadsheet></office:body>"
        "</office:document-content>";
    writeZip(path, {{QStringLiteral("mimetype"), "application/vnd.oasis.opendocument.spreadsheet"},
                    {QStringLiteral("content.xml"), content}});
}

// Rows of plain text cells, one paragraph per line.
inline QByteArray odsRows(const QList<QStringList> &table) {
    QByteArray rows;
    for (const QStringList &row : table) {
        rows += "<table:table-row>";
        for (const QString &cell : row) {
            rows += "<table:table-cell office:value-type=\"string\">";
            for (const QString &line : cell.split(u'\n'))
                if (!cell.isEmpty())
                    rows += "<text:p>" + xmlEscaped(line) + "</text:p>";
            rows += "</table:table-cell>";
        }
        rows += "<table:table-cell table:number-columns-repeated=\"1020\"/></table:table-row>";
    }
    return rows + "<table:table-row table:number-rows-repeated=\"1048000\"><table:table-cell "
                  "table:number-columns-repeated=\"1024\"/></table:table-row>";
}

} // namespace zorvel::testing
