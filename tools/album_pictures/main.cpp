// album_pictures <album.json> <out-dir>
//
// Prepares the album's pictures for the program (see pictures/PreparedAlbum.h): the
// author's folder is only read, everything is written under out-dir.
#include <pictures/PreparedAlbum.h>
#include <toolkit/Tool.h>

int main(int argc, char *argv[]) {
    return zorvel::toolkit::runTool(argc, argv, [](const QStringList &arguments) {
        if (arguments.size() != 2)
            return zorvel::toolkit::usage("usage: album_pictures <album.json> <out-dir>\n");
        return zorvel::toolkit::report(
            zorvel::pictures::prepareAlbum(arguments.at(0), arguments.at(1)));
    });
}
