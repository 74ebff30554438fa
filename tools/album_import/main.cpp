// album_import [--web-address ADDRESS] SOURCE_DIR OUT_DIR
//
// Makes an album folder from a form's CSV export and folders of pictures; see the README,
// "Make your own class's album".
#include "AlbumImport.h"

#include <QCoreApplication>

#include <cstdio>
#include <cstdlib>

namespace {
constexpr int kExitProblems = 1;
constexpr int kExitUsage = 2;

constexpr auto kUsage = "usage: album_import [--web-address ADDRESS] SOURCE_DIR OUT_DIR\n"
                        "SOURCE_DIR holds answers.csv, photos/, heroes/, archive/ and, if you "
                        "like, introduction.txt;\nOUT_DIR becomes the album folder to build with "
                        "cmake -DZORVEL_ALBUM=OUT_DIR.\n";
} // namespace

int main(int argc, char *argv[]) {
    // Pictures are decoded without a display: the teacher's machine may be a server.
    QCoreApplication app(argc, argv);
    QStringList arguments = QCoreApplication::arguments().mid(1);
    zorvel::ImportOptions options;
    const qsizetype webAddress = arguments.indexOf(QStringLiteral("--web-address"));
    if (webAddress >= 0) {
        if (webAddress + 1 >= arguments.size()) {
            std::fputs(kUsage, stderr);
            return kExitUsage;
        }
        options.webAddress = arguments.at(webAddress + 1);
        arguments.remove(webAddress, 2);
    }
    if (arguments.size() != 2 || arguments.at(0).startsWith(u'-') ||
        arguments.at(1).startsWith(u'-')) {
        std::fputs(kUsage, stderr);
        return kExitUsage;
    }
    options.sourceDir = arguments.at(0);
    options.outDir = arguments.at(1);

    const zorvel::ImportReport report = zorvel::importAlbum(options);
    for (const QString &line : report.errors + report.warnings)
        std::fprintf(stderr, "%s\n", qUtf8Printable(line));
    if (!report.succeeded()) {
        const auto problems = static_cast<long long>(report.errors.size());
        std::fprintf(stderr, "album_import: %lld problem%s; nothing was written to %s\n", problems,
                     problems == 1 ? "" : "s", qUtf8Printable(options.outDir));
        return kExitProblems;
    }
    std::printf("%s\n", qUtf8Printable(report.summary));
    return EXIT_SUCCESS;
}
