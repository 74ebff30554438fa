// Draws the album's placeholder photos and hero pictures and the program icon
// into a source tree: gen_pictures <repository root>.

#include "HeroPainter.h"
#include "IconPainter.h"
#include "PalettePicker.h"
#include "PictureWriter.h"
#include "PortraitPainter.h"

#include <QCommandLineParser>
#include <QDir>
#include <QGuiApplication>
#include <QTextStream>

#include <array>

namespace {

// Each number from 1 to 26 yields one portrait and one hero picture, so 52 JPEGs in all.
constexpr int kClassmates = 26;

// The 32 px icon is kept to a palette so it also suits old 8-bit displays.
constexpr int kIndexedIconSize = 32;
// 32 is left out here because the indexed 32 px icon already takes that path.
constexpr std::array kTrueColourIconSizes{16, 48, 64, 128, 256};
// These five sizes end up together in one .ico file, with 24 and 32 drawn in true colour.
constexpr std::array kWindowsIconSizes{16, 24, 32, 48, 256};

// Pads to two digits with zeros, so 7 gives "photo-07.jpg" and 26 gives "photo-26.jpg".
QString numbered(const QString &pattern, int number) {
    return pattern.arg(number, 2, 10, QLatin1Char('0'));
}

// The size fills both placeholders, so 48 gives the folder "48x48".
QString iconPath(int size) {
    return QStringLiteral("packaging/icons/hicolor/%1x%1/apps/org.example.Zorvel.png").arg(size);
}

void writeAlbumPictures(zorvel::PictureWriter &writer) {
    for (int number = 1; number <= kClassmates; ++number) {
        writer.writeJpeg(numbered(QStringLiteral("album/pictures/photo-%1.jpg"), number),
                         zorvel::PortraitPainter::render(number));
        writer.writeJpeg(numbered(QStringLiteral("album/pictures/hero-%1.jpg"), number),
                         zorvel::HeroPainter::render(number));
    }
}

void writeIcons(zorvel::PictureWriter &writer) {
    const QImage small = zorvel::IconPainter::render(kIndexedIconSize);
    // The colour table from PalettePicker is passed to the conversion, so the 32 px pixels are
    // mapped onto that palette.
    writer.writePng(
        iconPath(kIndexedIconSize),
        small.convertToFormat(QImage::Format_Indexed8, zorvel::PalettePicker::pick(small)));
    for (const int size : kTrueColourIconSizes)
        writer.writePng(iconPath(size), zorvel::IconPainter::render(size));

    QList<QImage> windowsIcon;
    for (const int size : kWindowsIconSizes)
        windowsIcon.append(zorvel::IconPainter::render(size));
    writer.writeIco(QStringLiteral("packaging/windows/zorvel.ico"), windowsIcon);
}

} // namespace

int main(int argc, char *argv[]) {
    QGuiApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("gen_pictures"));

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Draws the album's placeholder pictures and the program icon."));
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("root"),
                                 QStringLiteral("Repository root to write the files into."));
    parser.process(app);

    QTextStream err(stderr);
    const QStringList arguments = parser.positionalArguments();
    // Exit status 2 marks a usage or folder error, 1 a failed write and 0 success.
    if (arguments.size() != 1) {
        err << "usage: gen_pictures <repository root>\n";
        return 2;
    }
    const QDir root(arguments.constFirst());
    if (!root.exists()) {
        err << "no such folder: " << root.path() << '\n';
        return 2;
    }

    // The writer gets the absolute root, and every path handed to it below is relative to that
    // root.
    zorvel::PictureWriter writer(root.absolutePath());
    writeAlbumPictures(writer);
    writeIcons(writer);

    // Nothing is checked between writes, so later files are still attempted after a failure, and
    // the collected errors are printed at the end.
    for (const QString &error : writer.errors())
        err << error << '\n';
    QTextStream(stdout) << "wrote " << writer.writtenFiles().size() << " files below "
                        << root.absolutePath() << '\n';
    return writer.errors().isEmpty() ? 0 : 1;
}
