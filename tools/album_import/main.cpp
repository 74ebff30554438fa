// album_import [--web-address ADDRESS] SOURCE_DIR OUT_DIR
//
// Makes an album folder from a form's answers (CSV, .xlsx or .ods) and folders of pictures; see the
// README, "Make your own class's album".
#include "AlbumImport.h"

#include <QCoreApplication>

#include <cstdio>
#include <toolkit/Tool.h>

namespace {

struct Text {
    Q_DECLARE_TR_FUNCTIONS(album_import)
};

QString usageText() {
    return Text::tr("usage: album_import [--web-address ADDRESS] SOURCE_DIR OUT_DIR\n"
                    "SOURCE_DIR holds answers.csv (or answers.xlsx, answers.ods), photos/, "
                    "heroes/, archive/ and, if you like, introduction.txt;\nOUT_DIR becomes the "
                    "album folder to build with "
                    "cmake -DZORVEL_ALBUM=OUT_DIR.\n");
}

int importAlbum(QStringList arguments) {
    using namespace zorvel::toolkit;
    zorvel::ImportOptions options;
    const qsizetype webAddress = arguments.indexOf(QStringLiteral("--web-address"));
    if (webAddress >= 0) {
        if (webAddress + 1 >= arguments.size())
            return usage(usageText());
        options.webAddress = arguments.at(webAddress + 1);
        arguments.remove(webAddress, 2);
    }
    if (arguments.size() != 2 || arguments.at(0).startsWith(u'-') ||
        arguments.at(1).startsWith(u'-'))
        return usage(usageText());
    options.sourceDir = arguments.at(0);
    options.outDir = arguments.at(1);

    const zorvel::ImportReport report = zorvel::importAlbum(options);
    const int status = zorvel::toolkit::report(report.errors, report.warnings);
    for (const QString &note : report.notes)
        std::fprintf(stderr, "%s\n", qUtf8Printable(note));
    if (!report.succeeded()) {
        const QString problems =
            counted(report.errors.size(), Text::tr("%1 problem"), Text::tr("%1 problems"));
        std::fprintf(stderr, "%s\n",
                     qUtf8Printable(Text::tr("album_import: %1; nothing was written to %2")
                                        .arg(problems, options.outDir)));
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
