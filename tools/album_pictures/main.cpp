// album_pictures <album.json> <out-dir>
//
// Prepares the album's pictures for the program (see PreparedAlbum.h): the
// author's folder is only read, everything is written under out-dir.
#include "PreparedAlbum.h"

#include <QCoreApplication>

#include <cstdio>
#include <cstdlib>

namespace {
constexpr int kExitProblems = 1;
constexpr int kExitUsage = 2;
} // namespace

int main(int argc, char *argv[]) {
    // A core application is enough: the image plugins decode without a display, and the build
    // machine may have none.
    QCoreApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 3) {
        std::fputs("usage: album_pictures <album.json> <out-dir>\n", stderr);
        return kExitUsage;
    }
    const QStringList problems = zorvel::pictures::prepareAlbum(arguments.at(1), arguments.at(2));
    for (const QString &line : problems)
        std::fprintf(stderr, "%s\n", qUtf8Printable(line));
    return problems.isEmpty() ? EXIT_SUCCESS : kExitProblems;
}
