#include "OutputFolder.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QRegularExpression>

namespace zorvel::import {
namespace {

struct Text {
    Q_DECLARE_TR_FUNCTIONS(OutputFolder)
};

// The album holds children's photos and answers: it belongs in a private folder, not in a
// source tree that may be pushed somewhere public.
void warnIfInRepository(const QString &shownDir, const QString &outDir, ImportFaults &faults) {
    for (QDir dir(outDir);;) {
        if (QFileInfo::exists(dir.filePath(QStringLiteral(".git")))) {
            faults.warnings << Text::tr("%1: warning: inside the git working tree %2; never commit "
                                        "it (children's photos stay out of public repositories): "
                                        "move it outside, or list it in .gitignore")
                                   .arg(shownDir, dir.path());
            return;
        }
        if (!dir.cdUp())
            return;
    }
}

QString inPictures(const QString &name) {
    return QLatin1StringView(albumformat::kPicturesFolder) + u'/' + name;
}

} // namespace

toolkit::FolderOwner albumFolderOwner() {
    // Before its marker listed every file, the import wrote album.json and pictures/ holding
    // only pictures it named itself: photo-07.jpg, hero-07.png, archive-2-03.jpg, no-photo.jpg.
    static const QRegularExpression earlierPicture(
        QStringLiteral("^pictures/((photo|hero)-[0-9]{2,}|archive-[0-9]+-[0-9]{2,}|no-photo|"
                       "no-hero)\\.[a-z0-9]+$"));
    return {QStringLiteral("album_import"), QStringLiteral("import"),
            [](const QString &path, bool isFolder) {
                if (isFolder)
                    return path == QLatin1StringView(albumformat::kPicturesFolder);
                return path == QLatin1StringView(albumformat::kAlbumFile) ||
                       earlierPicture.match(path).hasMatch();
            }};
}

void writeOutputFolder(toolkit::ReplacedFolder &out, const QString &outDir, const QDir &source,
                       const AlbumFolder &folder, ImportFaults &faults) {
    // The first failure stops the rest: a full disk is said once, not once for every picture.
    for (const SourcePicture &picture : folder.pictures)
        if (!out.place(inPictures(picture.fileName), source.filePath(picture.path), picture.path))
            break;
    for (const auto &[name, bytes] : folder.drawn)
        out.write(inPictures(name), bytes);
    out.write(QLatin1StringView(albumformat::kAlbumFile), folder.albumJson);
    out.commit(folder.checkedPictures);
    faults.errors << out.errors(); // out was claimed without a fault: these are all new
    if (!out.failed())
        warnIfInRepository(outDir, QDir(outDir).absolutePath(), faults);
}

} // namespace zorvel::import
