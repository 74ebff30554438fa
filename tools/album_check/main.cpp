// album_check <album.json>
//
// Checks an album as the build does before anything else: every fault on stderr, exit 1 when
// there is one.
#include <QFileInfo>

#include <albumformat/AlbumCheck.h>
#include <pictures/Pictures.h>
#include <toolkit/Tool.h>

int main(int argc, char *argv[]) {
    // Pictures are decoded through QImageReader only: the JPEG plugin decodes without a
    // display, and the build machine may have none.
    return zorvel::toolkit::runTool(argc, argv, [](const QStringList &arguments) {
        if (arguments.size() != 1)
            return zorvel::toolkit::usage("usage: album_check <album.json>\n");
        const QString &jsonPath = arguments.at(0);
        const zorvel::albumformat::AlbumCheck check = zorvel::albumformat::checkAlbumFile(
            jsonPath, zorvel::pictures::fileInspector(QFileInfo(jsonPath).absolutePath()));
        return zorvel::toolkit::report(check.errors, check.warnings);
    });
}
