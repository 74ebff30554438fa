// The album as bench_startup times it: main() of the program step for step,
// plus the probe that reports the first painted frame. It also reports how
// many pictures had been decoded by then; pictures are meant to wait until a
// view needs them.
#include "FirstFrameProbe.h"
#include "content/Album.h"
#include "ui/IT_Danni_Zorvel.h"

#include <QApplication>

int main(int argc, char *argv[]) {
    int qtArgc = argc > 0 ? 1 : 0;
    QApplication app(qtArgc, argv);
    QApplication::setApplicationName(QStringLiteral("zorvel"));
    QApplication::setDesktopFileName(QStringLiteral("org.example.Zorvel"));

    const zorvel::Album &album = zorvel::Album::builtIn();
    zorvel::IT_Danni_Zorvel window(album);
    zorvel::bench::FirstFrameProbe probe(&window, [&album] {
        return QByteArray("decoded_pictures=") + QByteArray::number(album.decodedPictureCount());
    });
    window.show();
    return QApplication::exec();
}
