#pragma once

// What a teacher might hand the tools that once crashed them, made them allocate gigabytes or
// take minutes: each built from its description, with the message the tool now ends with. The
// table test runs the tools on them, scripts/hostile.sh times them, and the fuzz build keeps
// each one as a seed of the harness that reads that kind of file.

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QtEndian>

namespace zorvel::hostile {

// Pictures are drawn here, never taken from anyone's camera. Format_RGB32 makes Qt's JPEG
// writer produce a baseline JFIF file.
inline QByteArray drawnPicture(const char *format, QSize size = QSize(32, 40),
                               QColor colour = Qt::darkCyan) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    if (!writer.write(image))
        qFatal("cannot draw a %s picture: %s", format, qPrintable(writer.errorString()));
    return bytes;
}

inline QByteArray bigEndian32(quint32 value) {
    QByteArray bytes(4, '\0');
    qToBigEndian(value, bytes.data());
    return bytes;
}

// PNG's CRC-32, bit by bit: these files are tiny.
inline quint32 pngCrc(const QByteArray &bytes) {
    quint32 crc = 0xffffffff;
    for (const char byte : bytes) {
        crc ^= quint8(byte);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xedb88320 & (0 - (crc & 1)));
    }
    return ~crc;
}

inline QByteArray pngChunk(const QByteArray &type, const QByteArray &data) {
    const QByteArray typed = type + data;
    return bigEndian32(quint32(data.size())) + typed + bigEndian32(pngCrc(typed));
}

// A 1×1 PNG's signature and header chunk, then a chunk of the given type that claims
// 0x7fffffff bytes while the file ends a few bytes later.
inline QByteArray pngClaimingTwoGigabytes(const QByteArray &type) {
    QByteArray header(13, '\0');
    qToBigEndian(quint32(1), header.data());
    qToBigEndian(quint32(1), header.data() + 4);
    header[8] = 8; // bits per sample
    header[9] = 2; // RGB
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + pngChunk("IHDR", header) + bigEndian32(0x7fffffff) +
           type + QByteArray("Comment\0x", 9);
}

// A sound JPEG with a comment segment inserted after its start that claims 65535 bytes, far
// more than the rest of the file.
inline QByteArray jpegSegmentPastTheEnd() {
    const QByteArray jpeg = drawnPicture("jpeg");
    return jpeg.left(2) + QByteArray("\xFF\xFE\xFF\xFF", 4) + QByteArray("comment") + jpeg.mid(2);
}

// A progressive JPEG of one flat colour, as Qt writes it: ten scans.
inline QByteArray progressiveJpeg(QSize size, QColor colour = Qt::darkCyan) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setProgressiveScanWrite(true);
    if (!writer.write(image))
        qFatal("cannot draw a progressive JPEG: %s", qPrintable(writer.errorString()));
    return jpeg;
}

// The same with its last scan (a refinement that changes nothing) repeated until the file has
// the given number of scans: small, since each scan of a flat picture is a few bytes, yet a
// decoder goes over the whole picture once for every scan.
inline QByteArray jpegWithScans(qsizetype scans, QSize size) {
    QByteArray jpeg = progressiveJpeg(size);
    // FF DA starts every scan and nothing else: entropy-coded data never holds FF unstuffed.
    const QByteArray startOfScan("\xFF\xDA", 2);
    const qsizetype lastScan = jpeg.lastIndexOf(startOfScan);
    const qsizetype end = jpeg.lastIndexOf(QByteArray("\xFF\xD9", 2));
    const qsizetype written = jpeg.count(startOfScan);
    if (lastScan < 0 || end < lastScan || scans < written)
        qFatal("cannot make a JPEG of %lld scans", static_cast<long long>(scans));
    return jpeg.insert(end, jpeg.mid(lastScan, end - lastScan).repeated(scans - written));
}

inline QString repeated(const QString &text, qsizetype times) {
    return text.repeated(times);
}

// The colour cell the backtracking pattern choked on: digits apart by long blank runs, then a
// letter that makes the whole cell fail only at its very end.
inline QString blankRunsColour(qsizetype blanks) {
    const QString run(blanks, u' ');
    return u'1' + run + u'1' + run + QStringLiteral("1x");
}

enum class Tool { Import, Check };

struct File {
    QString path; // relative to the case's folder
    QByteArray bytes;
};

struct Case {
    QString name;
    Tool tool = Tool::Import;
    // Changes to the standard source folder (import) or album folder (check); "-" removes.
    QList<File> files;
    QString firstError; // @ALBUM@ stands for album.json's path
    qsizetype errors = 1;
    QString harness; // the fuzz harness that reads this kind of input
    QByteArray seed; // its input there
};

inline constexpr auto kStandardHeader =
    "Клеймо за време,Име,Любим цвят,Къде бихте искали да отидете? ,Любим виц\n";
inline const QStringList kStandardRows = {QStringLiteral("t,Ана Петрова,червена,На море,Виц\n"),
                                          QStringLiteral("t,Борис Иванов,син,Вкъщи,Виц\n"),
                                          QStringLiteral("t,Вера Колева,бяло,Навън,Виц\n")};

// A teacher's folder of three classmates that imports cleanly.
inline QList<File> standardSource() {
    QList<File> files = {
        {QStringLiteral("answers.csv"),
         (QString::fromUtf8(kStandardHeader) + kStandardRows.join(QString())).toUtf8()}};
    for (const char *folder : {"photos", "heroes"})
        for (int n = 1; n <= 3; ++n)
            files.append({QStringLiteral("%1/0%2.jpg").arg(QLatin1StringView(folder)).arg(n),
                          drawnPicture("jpeg")});
    files.append({QStringLiteral("archive/1. клас/Снимка 1.jpg"), drawnPicture("jpeg")});
    return files;
}

// An album folder that passes the check: two classmates, two years.
inline QByteArray standardAlbumJson(const QByteArray &secondHero = "pictures/hero.jpg") {
    return R"({
  "webAddress": "www.example.org",
  "introduction": ["Първи ред на въведението."],
  "questions": ["01. Любим цвят?", "02. Любима книга?"],
  "participants": [
    {"caption": "Име01", "answers": ["Син", "Под игото"], "colour": [0, 204, 153],
     "photo": "pictures/photo.jpg", "hero": "pictures/hero.jpg"},
    {"caption": "Име02", "answers": ["Червен", "Железният светилник"], "colour": [255, 0, 255],
     "photo": "pictures/photo.jpg", "hero": ")" +
           secondHero + R"("}
  ],
  "years": [
    {"caption": "1. година", "photos": [{"caption": "A 01", "picture": "pictures/photo.jpg"}]},
    {"caption": "2. година", "photos": [{"caption": "B 01", "picture": "pictures/hero.jpg"}]}
  ]
}
)";
}

inline QList<File> standardAlbum() {
    return {{QStringLiteral("album.json"), standardAlbumJson()},
            {QStringLiteral("pictures/photo.jpg"), drawnPicture("jpeg", QSize(160, 205))},
            {QStringLiteral("pictures/hero.jpg"), drawnPicture("jpeg", QSize(100, 120))}};
}

inline QByteArray csvWithRow(qsizetype row, const QString &text) {
    QStringList rows = kStandardRows;
    rows[row] = text;
    return (QString::fromUtf8(kStandardHeader) + rows.join(QString())).toUtf8();
}

inline const QString kDamaged = QStringLiteral("the picture data is cut short or damaged: copy "
                                               "the file again from where it came from");
inline const QString kTooManyScans =
    QStringLiteral("a JPEG stored in more than 100 scans (a camera's has about ten), which would "
                   "take minutes to read: open it in a picture editor and save it again as JPEG");

// How to write a colour is said once, after every fault; each faulty cell points to it.
inline const QString kColourHelp = QStringLiteral("write it as the list below says");

// Many columns with no heading and as many one-cell rows: the header check once asked every
// row about every such column.
inline Case unheadedColumns(qsizetype columns) {
    const QString csv = QStringLiteral("Име,Любим цвят,Въпрос") + QString(columns, u',') + u'\n' +
                        repeated(QStringLiteral("x\n"), columns);
    return {QStringLiteral("csv-%1-unheaded-columns").arg(columns),
            Tool::Import,
            {{QStringLiteral("answers.csv"), csv.toUtf8()}},
            QStringLiteral("answers.csv: row 2 (classmate 01, \"x\"): 1 cells, but the header row "
                           "has %1 columns; a cell is missing, or a cell's line break is not "
                           "inside quotes")
                .arg(columns + 3),
            columns,
            QStringLiteral("import"),
            csv.toUtf8()};
}

inline QList<Case> cases() {
    QList<Case> all;
    const QString noHeader = QStringLiteral("answers.csv: no header row: the file holds only "
                                            "empty cells; it needs a header row and one row per "
                                            "classmate");
    for (const auto &[name, csv] :
         {std::pair{"csv-only-quotes", QByteArray("\"\"")},
          std::pair{"csv-only-quotes-crlf", QByteArray("\"\"\r\n")},
          std::pair{"csv-only-quotes-bom", QByteArray("\xEF\xBB\xBF\"\"")}})
        all.append({QString::fromLatin1(name),
                    Tool::Import,
                    {{QStringLiteral("answers.csv"), csv}},
                    noHeader,
                    1,
                    QStringLiteral("import"),
                    csv});
    all.append(unheadedColumns(30'000));
    all.append(unheadedColumns(100'000));

    {
        const QString cell = blankRunsColour(20'000);
        const QByteArray csv =
            csvWithRow(1, QStringLiteral("t,Борис Иванов,%1,Вкъщи,Виц\n").arg(cell));
        all.append({QStringLiteral("colour-20000-blanks"),
                    Tool::Import,
                    {{QStringLiteral("answers.csv"), csv}},
                    QStringLiteral("answers.csv: row 3 (classmate 02, \"Борис Иванов\"), column C "
                                   "\"Любим цвят\": unknown colour \"%1\"; %2")
                        .arg(cell, kColourHelp),
                    1,
                    QStringLiteral("colour"),
                    cell.toUtf8()});
    }
    {
        // Twenty-six classmates, each with a cell of 3,000-blank runs.
        const QString cell = blankRunsColour(3'000);
        QString csv = QString::fromUtf8(kStandardHeader);
        QList<File> files;
        for (int n = 1; n <= 26; ++n) {
            csv += QStringLiteral("t,Име%1,%2,Да,Не\n").arg(n).arg(cell);
            for (const char *folder : {"photos", "heroes"})
                files.append({QStringLiteral("%1/%2.jpg")
                                  .arg(QLatin1StringView(folder))
                                  .arg(n, 2, 10, QChar(u'0')),
                              drawnPicture("jpeg")});
        }
        files.prepend({QStringLiteral("answers.csv"), csv.toUtf8()});
        all.append({QStringLiteral("colour-26-cells-of-3000-blanks"), Tool::Import, files,
                    QStringLiteral("answers.csv: row 2 (classmate 01, \"Име1\"), column C \"Любим "
                                   "цвят\": unknown colour \"%1\"; %2")
                        .arg(cell, kColourHelp),
                    26, QStringLiteral("colour"), cell.toUtf8()});
    }

    // Texts the import once wrote and the build's check then refused.
    const QString name60 = QStringLiteral("Ана ") + QString(56, u'П');
    all.append({QStringLiteral("name-of-60-characters"),
                Tool::Import,
                {{QStringLiteral("answers.csv"),
                  csvWithRow(0, QStringLiteral("t,%1,червена,На море,Виц\n").arg(name60))}},
                QStringLiteral("answers.csv: row 2 (classmate 01, \"%1\"), column B \"Име\": 60 "
                               "characters, more than the menu has room for; shorten it to at "
                               "most 40, e.g. \"Ана\"")
                    .arg(name60),
                1,
                QStringLiteral("import"),
                {}});
    all.append(
        {QStringLiteral("nul-in-an-answer"),
         Tool::Import,
         {{QStringLiteral("answers.csv"),
           csvWithRow(0,
                      QStringLiteral("t,Ана Петрова,червена,На%1море,Виц\n").arg(QChar(u'\0')))}},
         QStringLiteral("answers.csv: row 2 (classmate 01, \"Ана Петрова\"), column D "
                        "\"Къде бихте искали да отидете?\": a NUL character (U+0000) at "
                        "character 3; remove it"),
         1,
         QStringLiteral("import"),
         {}});
    {
        QByteArray csv = QString::fromUtf8(kStandardHeader).toUtf8();
        csv.replace("Любим виц", "Любим\x01 виц");
        csv += kStandardRows.join(QString()).toUtf8();
        all.append({QStringLiteral("control-character-in-a-question"),
                    Tool::Import,
                    {{QStringLiteral("answers.csv"), csv}},
                    QStringLiteral("answers.csv: header row, column E \"Любим\x01 виц\": a "
                                   "control character (U+0001) at character 6; remove it"),
                    1,
                    QStringLiteral("import"),
                    csv});
    }
    all.append({QStringLiteral("answer-of-only-a-zero-width-space"),
                Tool::Import,
                {{QStringLiteral("answers.csv"),
                  csvWithRow(2, QStringLiteral("t,Вера Колева,бяло,Навън,\u200B\n"))}},
                QStringLiteral("answers.csv: row 4 (classmate 03, \"Вера Колева\"), column E "
                               "\"Любим виц\": only invisible characters; write the text itself"),
                1,
                QStringLiteral("import"),
                {}});
    {
        QString year = QStringLiteral("Първи клас, учебна година 2018-2019, април");
        year += QString(44 - year.size(), u'!');
        all.append({QStringLiteral("year-folder-of-44-characters"),
                    Tool::Import,
                    {{QStringLiteral("archive/1. клас"), "-"},
                     {QStringLiteral("archive/%1/Снимка 1.jpg").arg(year), drawnPicture("jpeg")}},
                    QStringLiteral("archive/%1: the name has 44 characters, more than the menu "
                                   "has room for; rename the folder to at most 30 characters, "
                                   "e.g. \"Първи клас, учебна година\"")
                        .arg(year),
                    1,
                    {},
                    {}});
    }

    // Pictures whose parts claim more than the file holds, in the check and in the import.
    for (const char *type : {"tEXt", "zTXt", "iCCP"}) {
        const QByteArray png = pngClaimingTwoGigabytes(type);
        all.append(
            {QStringLiteral("png-%1-claims-2-gb").arg(QLatin1StringView(type).toString().toLower()),
             Tool::Check,
             {{QStringLiteral("album.json"), standardAlbumJson("pictures/bad.png")},
              {QStringLiteral("pictures/bad.png"), png}},
             QStringLiteral("@ALBUM@: participants[1] (\"Име02\").hero: "
                            "\"pictures/bad.png\": ") +
                 kDamaged,
             1,
             QStringLiteral("picture"),
             png});
    }
    all.append({QStringLiteral("photo-png-text-claims-2-gb"),
                Tool::Import,
                {{QStringLiteral("photos/02.jpg"), "-"},
                 {QStringLiteral("photos/02.png"), pngClaimingTwoGigabytes("tEXt")}},
                QStringLiteral("photos/02.png: ") + kDamaged,
                1,
                {},
                {}});
    {
        const QByteArray jpeg = jpegSegmentPastTheEnd();
        all.append({QStringLiteral("jpeg-segment-past-the-end"),
                    Tool::Check,
                    {{QStringLiteral("album.json"), standardAlbumJson("pictures/bad.jpg")},
                     {QStringLiteral("pictures/bad.jpg"), jpeg}},
                    QStringLiteral("@ALBUM@: participants[1] (\"Име02\").hero: "
                                   "\"pictures/bad.jpg\": ") +
                        kDamaged,
                    1,
                    QStringLiteral("picture"),
                    jpeg});
    }
    {
        // Twenty thousand scans of a picture of a megapixel: decoders went over the picture for
        // each, for half a minute. The fuzzer starts from a small one with just too many.
        const QByteArray jpeg = jpegWithScans(20'000, QSize(1024, 1024));
        const QByteArray seed = jpegWithScans(101, QSize(8, 8));
        all.append({QStringLiteral("jpeg-20000-scans"),
                    Tool::Check,
                    {{QStringLiteral("album.json"), standardAlbumJson("pictures/bad.jpg")},
                     {QStringLiteral("pictures/bad.jpg"), jpeg}},
                    QStringLiteral("@ALBUM@: participants[1] (\"Име02\").hero: "
                                   "\"pictures/bad.jpg\": ") +
                        kTooManyScans,
                    1,
                    QStringLiteral("picture"),
                    seed});
        all.append({QStringLiteral("photo-jpeg-20000-scans"),
                    Tool::Import,
                    {{QStringLiteral("photos/02.jpg"), jpeg}},
                    QStringLiteral("photos/02.jpg: ") + kTooManyScans,
                    1,
                    {},
                    {}});
    }
    {
        // A hundred thousand repeats of one key: each was placed by counting lines from the top.
        constexpr qsizetype kDuplicates = 100'000;
        QByteArray json = standardAlbumJson();
        json.insert(json.indexOf('\n') + 1,
                    QByteArray("  \"webAddress\": \"www.example.org\",\n").repeated(kDuplicates));
        all.append({QStringLiteral("json-100000-duplicate-keys"),
                    Tool::Check,
                    {{QStringLiteral("album.json"), json}},
                    QStringLiteral("@ALBUM@: top level: \"webAddress\" is given twice (lines 2 "
                                   "and 3); the second would silently replace the first"),
                    kDuplicates,
                    QStringLiteral("album"),
                    json});
    }
    return all;
}

// Writes the case's folder: the standard source or album with the case's changes made.
inline bool writeCase(const Case &hostileCase, const QString &folder) {
    QList<File> files = hostileCase.tool == Tool::Import ? standardSource() : standardAlbum();
    files += hostileCase.files;
    const QDir dir(folder);
    for (const File &file : std::as_const(files)) {
        const QString path = dir.filePath(file.path);
        if (file.bytes == "-") {
            const QFileInfo info(path);
            if (!(info.isDir() ? QDir(path).removeRecursively() : QFile::remove(path)))
                return false;
            continue;
        }
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile out(path);
        if (!out.open(QIODevice::WriteOnly) || out.write(file.bytes) != file.bytes.size())
            return false;
    }
    return true;
}

} // namespace zorvel::hostile
