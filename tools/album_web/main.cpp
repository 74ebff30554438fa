// album_web [--zip] ALBUM_DIR OUT_DIR: the album folder as web pages for the families' phones,
// tablets and laptops, in a folder of its own (and, with --zip, OUT_DIR.zip to send). Writes
// nothing unless the whole album was made; exits 0 only then.

#include "SiteFolder.h"
#include "SiteZip.h"
#include "WebSite.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <pictures/AlbumSource.h>
#include <toolkit/SafeFile.h>
#include <toolkit/SourceDate.h>
#include <toolkit/Tool.h>

namespace {

struct Text {
    Q_DECLARE_TR_FUNCTIONS(album_web)
};

QString usageText() {
    return Text::tr("usage: album_web [--zip] ALBUM_DIR OUT_DIR\n");
}

// Why the zip cannot be written there, or an empty string: only a zip this tool made before is
// replaced.
QString zipProblem(const QString &zipPath) {
    const QFileInfo zip(zipPath);
    if (!zip.exists() && !zip.isSymLink())
        return {};
    if (zip.isSymLink() || !zip.isFile() || !zorvel::web::isSiteZip(zipPath))
        return Text::tr("%1: not a zip album_web made; move it away or choose another OUT_DIR "
                        "(nothing was written)")
            .arg(zipPath);
    return {};
}

} // namespace

int main(int argc, char *argv[]) {
    return zorvel::toolkit::runTool(argc, argv, [](QStringList arguments) {
        const bool zip = arguments.removeAll(QStringLiteral("--zip")) > 0;
        if (arguments.size() != 2 || arguments.at(0).startsWith(u'-') ||
            arguments.at(1).startsWith(u'-'))
            return zorvel::toolkit::usage(usageText());
        const QString albumDir = arguments.at(0);
        const QString outDir = QDir::cleanPath(arguments.at(1));
        const QString zipPath = outDir + QStringLiteral(".zip");

        // Said at once, not after the work. The folder stays claimed (locked) until the end, so
        // a second run into it waits its turn rather than mixing its files in.
        if (const QString problem = zorvel::web::insideAlbumProblem(outDir, albumDir);
            !problem.isEmpty())
            return zorvel::toolkit::report({problem});
        zorvel::toolkit::ReplacedFolder out(outDir, zorvel::web::siteFolderOwner());
        const bool claimed = out.claim();
        const QStringList notices = out.notices();
        if (!claimed)
            return zorvel::toolkit::report(out.errors(), notices);
        if (const QString problem = zip ? zipProblem(zipPath) : QString(); !problem.isEmpty())
            return zorvel::toolkit::report({problem}, notices);
        QString dateProblem;
        const QDateTime date = zorvel::toolkit::sourceDate(&dateProblem);
        if (!dateProblem.isEmpty())
            zorvel::toolkit::report({}, {QStringLiteral("album_web: ") + dateProblem});

        // The check decodes every picture anyway; each is made ready for the pages right then,
        // for every place they show it, so no picture is decoded twice.
        QHash<QString, QList<zorvel::web::Placement>> placements;
        if (const auto planned = zorvel::pictures::peekAlbum(albumDir))
            placements = zorvel::web::picturePlacements(*planned);
        zorvel::web::PictureQueue queue;
        const zorvel::pictures::AlbumSource source = zorvel::pictures::readAlbumFolder(
            albumDir, [&](const QString &path, const zorvel::pictures::Picture &picture) {
                zorvel::web::makeReady(queue, path, picture, placements.value(path));
            });
        const zorvel::web::WebPictures ready = queue.take();
        if (const int status = zorvel::toolkit::report(source.errors, source.warnings + notices);
            status != zorvel::toolkit::kExitSuccess)
            return status;

        const zorvel::web::Site site = zorvel::web::makeSite(source, ready);
        if (!site.problem.isEmpty())
            return zorvel::toolkit::report({site.problem});
        zorvel::web::Zipped zipped;
        if (zip) {
            zipped = zorvel::web::zipSite(site, QFileInfo(outDir).fileName(), date);
            if (zipped.bytes.isEmpty())
                return zorvel::toolkit::report({zipPath + QStringLiteral(": ") + zipped.problem});
        }
        if (!zorvel::web::writeSite(out, site))
            return zorvel::toolkit::report(out.errors());
        QString error;
        if (zip && !zorvel::toolkit::writeFileSafely(zipPath, zipped.bytes, &error))
            return zorvel::toolkit::report({error});
        return zorvel::toolkit::kExitSuccess;
    });
}
