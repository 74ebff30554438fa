#include "app/Startup.h"
#include "content/Album.h"
#include "ui/IT_Danni_Zorvel.h"
#include "ui/Placement.h"

int main(int argc, char *argv[]) {
    const auto app = zorvel::startApplication(argc, argv);
    zorvel::IT_Danni_Zorvel window(zorvel::Album::builtIn());
    zorvel::placeOnPointerScreen(window);
    window.show();
    return QApplication::exec();
}
