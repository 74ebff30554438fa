// album_pdf ALBUM_DIR OUT.pdf: the album folder as a printable, searchable PDF for the families
// of the class. Writes nothing unless the whole PDF was made; exits 0 only then.

#include "AlbumBook.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <cstdlib>
#include <pictures/AlbumSource.h>
#include <toolkit/InputOutput.h>
#include <toolkit/SafeFile.h>
#include <toolkit/SourceDate.h>
#include <toolkit/Tool.h>
#include <translation/Translation.h>

namespace {

constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;

struct Text {
    Q_DECLARE_TR_FUNCTIONS(album_pdf)
};

void say(const QString &line) {
    zorvel::toolkit::printLine(stderr, line);
}

} // namespace

int main(int argc, char *argv[]) {
    // A core application: pictures decode without a display, and the build machine may have none.
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("album_pdf"));
    zorvel::translation::install();

    QCommandLineParser parser;
    parser.setApplicationDescription(
        Text::tr("Makes a printable, searchable PDF of an album folder."));
    parser.addHelpOption();
    const QCommandLineOption paperOption(QStringLiteral("paper"),
                                         Text::tr("Paper size: a4 (the default) or letter."),
                                         QStringLiteral("a4|letter"), QStringLiteral("a4"));
    parser.addOption(paperOption);
    parser.addPositionalArgument(QStringLiteral("ALBUM_DIR"),
                                 Text::tr("The album folder (album.json and its pictures)."));
    parser.addPositionalArgument(QStringLiteral("OUT.pdf"), Text::tr("The PDF to write."));
    parser.process(app);

    const QStringList arguments = parser.positionalArguments();
    const QString paper = parser.value(paperOption).toLower();
    if (arguments.size() != 2 || (paper != u"a4" && paper != u"letter")) {
        say(Text::tr("usage: album_pdf [--paper a4|letter] ALBUM_DIR OUT.pdf"));
        return kExitUsage;
    }
    const QString albumDir = arguments.at(0);
    const QString outPath = arguments.at(1);

    // The PDF never goes where the album is read from: written over album.json or a picture,
    // it would destroy the album it was made of.
    if (QFileInfo(albumDir).isDir() && zorvel::toolkit::overlapsInput(outPath, albumDir)) {
        const QFileInfo album(QDir::cleanPath(QDir(albumDir).absolutePath()));
        say(Text::tr("album_pdf: %1 is inside the album folder %2, which it reads; write the PDF "
                     "elsewhere, such as %3")
                .arg(outPath, albumDir,
                     QDir(album.absolutePath())
                         .filePath(album.fileName() + QStringLiteral(".pdf"))));
        return kExitFailed;
    }

    // Tried first, so a PDF that cannot be written is said at once, not after the work. The
    // PDF is written beside its name and renamed into place only when it is whole: a failed
    // run leaves the old file, or none, and never half a PDF.
    const QString unwritable = QFileInfo(outPath).isDir() ? Text::tr("it is a folder")
                                                          : zorvel::toolkit::cannotWriteAt(outPath);
    if (!unwritable.isEmpty()) {
        say(Text::tr("album_pdf: cannot write %1: %2").arg(outPath, unwritable));
        return kExitFailed;
    }

    zorvel::pdf::BookOptions options;
    options.paper = paper == u"letter" ? zorvel::pdf::Paper::Letter : zorvel::pdf::Paper::A4;
    // SOURCE_DATE_EPOCH makes the same album give the same bytes.
    QString dateProblem;
    options.created = zorvel::toolkit::sourceDate(&dateProblem);
    if (!dateProblem.isEmpty())
        say(QStringLiteral("album_pdf: ") + dateProblem);

    // The check decodes every picture anyway; each is made ready for print right then, for
    // every box the pages will print it in, so no picture is decoded twice.
    QHash<QString, QList<QSizeF>> boxes;
    if (const auto planned = zorvel::pictures::peekAlbum(albumDir))
        boxes = zorvel::pdf::pictureBoxes(*planned, options.paper);
    zorvel::pdf::PrintQueue queue;
    const zorvel::pictures::AlbumSource source = zorvel::pictures::readAlbumFolder(
        albumDir, [&](const QString &path, const zorvel::pictures::Picture &picture) {
            queue.add(path, picture, boxes.value(path));
        });
    zorvel::pdf::PrintPictures ready = queue.take();
    for (const QString &line : source.errors + source.warnings)
        say(line);
    if (!source.ok())
        return kExitFailed;

    const zorvel::pdf::BookResult book =
        zorvel::pdf::writeAlbumBook(source, options, std::move(ready));
    if (book.pdf.isEmpty()) {
        say(QStringLiteral("album_pdf: %1").arg(book.problem));
        return kExitFailed;
    }
    if (const QString problem = zorvel::toolkit::saveFile(outPath, book.pdf); !problem.isEmpty()) {
        say(Text::tr("album_pdf: cannot write %1: %2").arg(outPath, problem));
        return kExitFailed;
    }
    return EXIT_SUCCESS;
}
