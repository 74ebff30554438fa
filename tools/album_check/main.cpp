#include "AlbumCheck.h"

#include <QCoreApplication>

#include <cstdio>
#include <cstdlib>

namespace {
constexpr int kExitProblems = 1;
constexpr int kExitUsage = 2;
} // namespace

int main(int argc, char *argv[]) {
    // A core application is enough: the JPEG plugin decodes without a display, and the build
    // machine may have none.
    QCoreApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 2) {
        std::fputs("usage: album_check <album.json>\n", stderr);
        return kExitUsage;
    }

    const zorvel::AlbumCheck check = zorvel::checkAlbum(arguments.at(1));
    for (const QString &line : check.errors + check.warnings)
        std::fprintf(stderr, "%s\n", qUtf8Printable(line));
    return check.passed() ? EXIT_SUCCESS : kExitProblems;
}
