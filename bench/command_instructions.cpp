// One menu command end to end and one frame, for counting instructions under callgrind
// (bench/count-instructions.sh): the same steps as bench_command's first-time command and its
// frame baseline, each measured part bracketed by callgrind's client requests, which do
// nothing when the program runs on its own. Instruction counts do not depend on what else the
// machine is doing, so they show a change where the timed ratios are noisy.
//   command_instructions first|frame [ITEM]    ITEM: a menu item's objectName, Uchastnik(0)
#include "WindowHarness.h"
#include "content/Album.h"
#include "ui/IT_Danni_Zorvel.h"

#include <QAction>
#include <QApplication>

#include <cstdio>
#include <cstring>
#include <memory>
#include <valgrind/callgrind.h>

namespace {

using namespace zorvel;

QAction *item(const QWidget &window, const QString &name) {
    return window.findChild<QAction *>(name);
}

} // namespace

int main(int argc, char *argv[]) {
    if (argc < 2 || (std::strcmp(argv[1], "first") != 0 && std::strcmp(argv[1], "frame") != 0)) {
        std::fprintf(stderr, "usage: %s first|frame [ITEM]\n", argv[0]);
        return 2;
    }
    const bool first = std::strcmp(argv[1], "first") == 0;
    const QString name = QString::fromLocal8Bit(argc > 2 ? argv[2] : "Uchastnik(0)");
    bench::preferOffscreen();
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    bench::quietCaret();

    // The benchmark's process has shown windows and run commands before the one it times:
    // one window and one command first, on another item, so first-use costs of the process
    // stay out of the count.
    {
        const Album warmUp = Album::freshBuiltIn();
        IT_Danni_Zorvel window(warmUp);
        bench::showExposed(&window);
        QCoreApplication::processEvents();
        for (QAction *action : window.findChildren<QAction *>()) {
            if (action->objectName() != name &&
                action->objectName().section(u'(', 0, 0) == name.section(u'(', 0, 0)) {
                action->trigger();
                bench::frame(&window);
                break;
            }
        }
    }

    // A fresh album and window, as a user's first command finds them: shown, its first frame
    // out and the event loop turned once (opening a menu turns it).
    const Album album = Album::freshBuiltIn();
    IT_Danni_Zorvel window(album);
    bench::showExposed(&window);
    QCoreApplication::processEvents();
    QAction *action = item(window, name);
    if (!action) {
        std::fprintf(stderr, "no menu item %s\n", qPrintable(name));
        return 1;
    }
    if (first) {
        CALLGRIND_START_INSTRUMENTATION;
        action->trigger();
        bench::frame(&window);
        CALLGRIND_STOP_INSTRUMENTATION;
    } else {
        // The baseline: a frame of the unchanged window in the view the command leaves.
        action->trigger();
        bench::frame(&window);
        CALLGRIND_START_INSTRUMENTATION;
        bench::frame(&window);
        CALLGRIND_STOP_INSTRUMENTATION;
    }
    return 0;
}
