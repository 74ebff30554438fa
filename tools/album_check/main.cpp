// album_check [--record <file> [--depfile <file>]] <album.json>
//
// Checks an album as the build does before anything else: every fault on stderr, exit 1 when
// there is one. For the build, an album that passes is also described as the files it is made
// of (album.json and every picture it names, found by the album format library):
//   --record   a content record of them (toolkit/BuildDependencies.h), rewritten only when it
//              changes, which the build checks at its start to rebuild the album by content;
//   --depfile  a depfile naming them as the record's dependencies.
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <albumformat/AlbumJson.h>
#include <pictures/Pictures.h>
#include <toolkit/BuildDependencies.h>
#include <toolkit/SafeFile.h>
#include <toolkit/Tool.h>

namespace {

QString usageText() {
    return QCoreApplication::translate(
        "album_check", "usage: album_check [--record <file> [--depfile <file>]] <album.json>\n");
}

// The files an album is made of, as absolute paths.
QStringList albumFiles(const QString &jsonPath, const zorvel::albumformat::Album &album) {
    const QDir folder(QFileInfo(jsonPath).absolutePath());
    QStringList files{QFileInfo(jsonPath).absoluteFilePath()};
    for (const QString &picture : zorvel::albumformat::picturePaths(album))
        files << QDir::cleanPath(folder.absoluteFilePath(picture));
    return files;
}

} // namespace

int main(int argc, char *argv[]) {
    // Pictures are decoded through QImageReader only: the JPEG plugin decodes without a
    // display, and the build machine may have none.
    return zorvel::toolkit::runTool(argc, argv, [](QStringList arguments) {
        QString record;
        QString depfile;
        while (arguments.size() > 1 && arguments.first().startsWith(QLatin1String("--"))) {
            const QString option = arguments.takeFirst();
            if (option == QLatin1String("--record"))
                record = arguments.takeFirst();
            else if (option == QLatin1String("--depfile"))
                depfile = arguments.takeFirst();
            else
                return zorvel::toolkit::usage(usageText());
        }
        if (arguments.size() != 1 || (record.isEmpty() && !depfile.isEmpty()))
            return zorvel::toolkit::usage(usageText());
        const QString &jsonPath = arguments.at(0);
        const zorvel::albumformat::ReadAlbum read = zorvel::albumformat::readAlbum(
            jsonPath, zorvel::pictures::fileInspector(QFileInfo(jsonPath).absolutePath()));
        if (!read.album || record.isEmpty())
            return zorvel::toolkit::report(read.check.errors, read.check.warnings);

        QStringList errors = read.check.errors;
        const QStringList files = albumFiles(jsonPath, *read.album);
        QString error;
        if (!zorvel::toolkit::writeFileIfChanged(record, zorvel::toolkit::contentRecord(files),
                                                 &error))
            errors << error;
        if (!depfile.isEmpty() && !zorvel::toolkit::writeFileSafely(
                                      depfile, zorvel::toolkit::depfile(record, files), &error))
            errors << error;
        return zorvel::toolkit::report(errors, read.check.warnings);
    });
}
