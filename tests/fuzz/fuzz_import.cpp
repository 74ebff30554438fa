// The promise that ties the tools together: whatever answers.csv a teacher hands in, an album
// album_import writes is one album_check passes and album_compile compiles. The pictures are
// sound and one per classmate, so the CSV alone decides; and when the import refuses, its own
// rules have said why, not the check it runs on the staged album as a last guard.
#include "AlbumImport.h"
#include "FuzzSupport.h"
#include "HostileInputs.h"
#include "SpreadsheetText.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <albumformat/AlbumCheck.h>
#include <algorithm>
#include <pictures/Pictures.h>

using namespace zorvel;

namespace {

constexpr qsizetype kMaxClassmates = 40; // a large class; pictures for more are not worth it
QTemporaryDir *g_work = nullptr;
qsizetype g_pictures = 0; // classmates photos/ and heroes/ hold pictures for now
QByteArray g_jpeg;
// How often the promise was put to the test, for the run's last lines.
qsizetype g_imports = 0;
qsizetype g_accepted = 0;

QString source() {
    return g_work->filePath(QStringLiteral("source"));
}

void writeFile(const QString &path, const QByteArray &bytes) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        fuzz::broken(QStringLiteral("cannot write %1").arg(path));
}

// As many data rows as the import will see: the rows after the header, less the rows of empty
// cells the file ends with.
qsizetype dataRows(const QByteArray &csv) {
    const DecodedText decoded = decodeSpreadsheetText(csv);
    if (!decoded.problem.isEmpty())
        return 0;
    QList<CsvRow> rows = parseCsv(decoded.text).rows;
    while (!rows.isEmpty() && std::all_of(rows.last().cells.begin(), rows.last().cells.end(),
                                          [](const QString &c) { return c.isEmpty(); }))
        rows.removeLast();
    return std::max<qsizetype>(rows.size() - 1, 0);
}

void providePictures(qsizetype classmates) {
    for (const char *folder : {"photos", "heroes"}) {
        const QDir dir(source() + u'/' + QLatin1StringView(folder));
        for (qsizetype n = g_pictures + 1; n <= classmates; ++n)
            writeFile(dir.filePath(QStringLiteral("%1.jpg").arg(n, 2, 10, QChar(u'0'))), g_jpeg);
        for (qsizetype n = classmates + 1; n <= g_pictures; ++n)
            QFile::remove(dir.filePath(QStringLiteral("%1.jpg").arg(n, 2, 10, QChar(u'0'))));
    }
    g_pictures = classmates;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv) {
    fuzz::startApplication(argc, argv);
    std::atexit([] {
        std::fprintf(stderr, "imports: %lld, accepted and then checked and compiled: %lld\n",
                     static_cast<long long>(g_imports), static_cast<long long>(g_accepted));
    });
    g_work = new QTemporaryDir;
    g_jpeg = hostile::drawnPicture("jpeg");
    if (!hostile::writeCase({}, source()))
        fuzz::broken(QStringLiteral("cannot write the standard source folder"));
    for (const char *folder : {"photos", "heroes"})
        for (int n = 1; n <= 3; ++n)
            QFile::remove(
                QStringLiteral("%1/%2/0%3.jpg").arg(source(), QLatin1StringView(folder)).arg(n));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QByteArray csv(reinterpret_cast<const char *>(data), qsizetype(size));
    // Past a class's size the pictures stop short, and the import must say so.
    providePictures(std::min(dataRows(csv), kMaxClassmates));
    writeFile(source() + QStringLiteral("/answers.csv"), csv);

    ImportOptions options;
    options.sourceDir = source();
    options.outDir = g_work->filePath(QStringLiteral("album"));
    const ImportReport report = importAlbum(options);
    ++g_imports;
    const QString json = options.outDir + QStringLiteral("/album.json");
    if (!report.succeeded()) {
        // The check the import runs on the album it made names album.json in its messages.
        for (const QString &error : report.errors)
            if (error.startsWith(json + u':'))
                fuzz::broken(QStringLiteral("only the last guard caught it: %1").arg(error));
        return 0;
    }

    const albumformat::AlbumCheck check =
        albumformat::checkAlbumFile(json, pictures::fileInspector(options.outDir));
    if (!check.passed())
        fuzz::broken(QStringLiteral("imported, then refused: %1").arg(check.errors.join(u'\n')));
    QProcess compile;
    compile.start(QStringLiteral(ZORVEL_ALBUM_COMPILE),
                  {json, g_work->filePath(QStringLiteral("album.cpp"))});
    if (!compile.waitForFinished(60'000) || compile.exitStatus() != QProcess::NormalExit ||
        compile.exitCode() != 0)
        fuzz::broken(QStringLiteral("imported and checked, but album_compile failed: %1")
                         .arg(QString::fromUtf8(compile.readAllStandardError())));
    QDir(options.outDir).removeRecursively();
    ++g_accepted;
    return 0;
}
