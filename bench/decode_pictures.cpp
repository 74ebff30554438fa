// The floor of making an album's PDF: every picture the album names (each file once) decoded
// upright with QImageReader and nothing else.
//   decode_pictures ALBUM_DIR
// scripts/bench.sh times it as a whole process against album_pdf on the same album.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QSet>

#include <albumformat/AlbumJson.h>
#include <cstdio>

int main(int argc, char *argv[]) {
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fputs("usage: decode_pictures ALBUM_DIR\n", stderr);
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    QFile json(folder.filePath(QStringLiteral("album.json")));
    zorvel::albumformat::Album album;
    QString error;
    if (!json.open(QIODevice::ReadOnly) ||
        !zorvel::albumformat::parseAlbum(json.readAll(), &album, &error)) {
        std::fprintf(stderr, "decode_pictures: %s\n", qPrintable(error));
        return 1;
    }
    QStringList paths;
    for (const auto &p : album.participants)
        paths << p.photo << p.hero;
    for (const auto &year : album.years)
        for (const auto &photo : year.photos)
            paths << photo.picture;
    QSet<QString> seen;
    qint64 pixels = 0;
    for (const QString &path : std::as_const(paths)) {
        if (seen.contains(path))
            continue;
        seen.insert(path);
        QImageReader reader(folder.filePath(path));
        reader.setAutoTransform(true);
        reader.setAllocationLimit(0);
        const QImage image = reader.read();
        if (image.isNull()) {
            std::fprintf(stderr, "decode_pictures: %s: %s\n", qPrintable(path),
                         qPrintable(reader.errorString()));
            return 1;
        }
        pixels += qint64(image.width()) * image.height();
    }
    std::printf("%lld pictures, %.1f megapixels\n", qlonglong(seen.size()), pixels / 1e6);
    return 0;
}
