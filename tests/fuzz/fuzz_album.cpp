// album.json as the build checks it. Any bytes end in a verdict, never a crash, a hang or a
// blow-up; every message names the file; and an album the check passes is one the program
// reads, so the build that follows it cannot fail on its texts.
#include "FuzzSupport.h"
#include "HostileInputs.h"

#include <QTemporaryDir>

#include <albumformat/AlbumCheck.h>
#include <albumformat/AlbumJson.h>
#include <pictures/Pictures.h>

using namespace zorvel;

namespace {
QTemporaryDir *g_album = nullptr; // the pictures the inputs may name, under pictures/
}

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv) {
    fuzz::startApplication(argc, argv);
    g_album = new QTemporaryDir;
    hostile::Case standard;
    standard.tool = hostile::Tool::Check;
    if (!hostile::writeCase(standard, g_album->path())) // the pictures the inputs may name
        fuzz::broken(QStringLiteral("cannot write the standard album"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QByteArray json(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString path = g_album->filePath(QStringLiteral("album.json"));
    static const albumformat::PictureInspector inspector = pictures::fileInspector(g_album->path());
    const albumformat::AlbumCheck check = albumformat::checkAlbumJson(json, path, inspector);
    for (const QString &line : check.errors + check.warnings)
        if (!line.startsWith(path + QStringLiteral(": ")) &&
            !line.startsWith(path + QStringLiteral(":")))
            fuzz::broken(QStringLiteral("a message not naming the file: %1").arg(line));
    if (!check.passed())
        return 0;
    albumformat::Album album;
    QString error;
    if (!albumformat::parseAlbum(json, &album, &error))
        fuzz::broken(
            QStringLiteral("the check passed an album the program cannot read: %1").arg(error));
    return 0;
}
