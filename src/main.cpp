#include "content/Album.h"
#include "ui/IT_Danni_Zorvel.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>

namespace {

bool g_starting = true;
QtMessageHandler g_defaultHandler = nullptr;

// Without a usable display Qt ends start-up with a fatal message and an
// abort, which reads like a crash. Say once what is wrong and how to get
// round it, and leave with an ordinary failure status.
void startupMessageHandler(QtMsgType type, const QMessageLogContext &context,
                           const QString &message) {
    if (type == QtFatalMsg && g_starting) {
        std::fprintf(stderr,
                     "zorvel: cannot open the album window: no usable display (%s). "
                     "Run it on a desktop session, or without one: xvfb-run zorvel\n",
                     qPrintable(message.section(QLatin1Char('\n'), 0, 0)));
        std::fflush(stderr);
        std::_Exit(EXIT_FAILURE);
    }
    g_defaultHandler(type, context, message);
}

} // namespace

int main(int argc, char *argv[]) {
    // The program takes no command line: Qt is handed the program name only,
    // so no argument can change what it does.
    int qtArgc = argc > 0 ? 1 : 0;
    g_defaultHandler = qInstallMessageHandler(startupMessageHandler);

    QApplication app(qtArgc, argv);
    QApplication::setApplicationName(QStringLiteral("zorvel"));
    QApplication::setDesktopFileName(QStringLiteral("org.example.Zorvel"));

    zorvel::IT_Danni_Zorvel window(zorvel::Album::builtIn());
    window.show();
    g_starting = false;
    return QApplication::exec();
}
