// The album as bench_startup times it: the program's own start-up and window,
// plus the probe that reports the first painted frame. It also reports how
// many pictures had been decoded by then; pictures are meant to wait until a
// view needs them.
#include "FirstFrameProbe.h"
#include "app/Startup.h"
#include "content/Album.h"
#include "ui/AlbumPictures.h"
#include "ui/IT_Danni_Zorvel.h"

int main(int argc, char *argv[]) {
    const auto app = zorvel::startApplication(argc, argv);
    const zorvel::Album &album = zorvel::Album::builtIn();
    zorvel::IT_Danni_Zorvel window(album);
    zorvel::bench::FirstFrameProbe probe(&window, [&album] {
        return QByteArray("decoded_pictures=") +
               QByteArray::number(zorvel::decodedPictureCount(album));
    });
    window.show();
    return QApplication::exec();
}
