// album_import [--web-address ADDRESS] SOURCE_DIR OUT_DIR
//
// Makes an album folder from a form's CSV export and folders of pictures; see the README,
// "Make your own class's album".
#include "AlbumImport.h"

#include <cstdio>
#include <toolkit/Tool.h>

namespace {

constexpr auto kUsage = "usage: album_import [--web-address ADDRESS] SOURCE_DIR OUT_DIR\n"
                        "SOURCE_DIR holds answers.csv, photos/, heroes/, archive/ and, if you "
                        "like, introduction.txt;\nOUT_DIR becomes the album folder to build with "
                        "cmake -DZORVEL_ALBUM=OUT_DIR.\n";

int importAlbum(QStringList arguments) {
    using namespace zorvel::toolkit;
    zorvel::ImportOptions options;
    const qsizetype webAddress = arguments.indexOf(QStringLiteral("--web-address"));
    if (webAddress >= 0) {
        if (webAddress + 1 >= arguments.size())
            return usage(kUsage);
        options.webAddress = arguments.at(webAddress + 1);
        arguments.remove(webAddress, 2);
    }
    if (arguments.size() != 2 || arguments.at(0).startsWith(u'-') ||
        arguments.at(1).startsWith(u'-'))
        return usage(kUsage);
    options.sourceDir = arguments.at(0);
    options.outDir = arguments.at(1);

    const zorvel::ImportReport report = zorvel::importAlbum(options);
    const int status = zorvel::toolkit::report(report.errors, report.warnings);
    if (!report.succeeded()) {
        std::fprintf(stderr, "album_import: %s; nothing was written to %s\n",
                     qUtf8Printable(counted(report.errors.size(), "problem", "problems")),
                     qUtf8Printable(options.outDir));
        return status;
    }
    std::printf("%s\n", qUtf8Printable(report.summary));
    return status;
}

} // namespace

int main(int argc, char *argv[]) {
    // Pictures are decoded without a display: the teacher's machine may be a server.
    return zorvel::toolkit::runTool(argc, argv, importAlbum);
}
