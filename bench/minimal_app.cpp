// The baseline for start-up: about the least a Qt Widgets program with a menu
// bar and a text box can do, built with the album's compiler flags and timed
// through the same probe.
#include "FirstFrameProbe.h"

#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>

namespace {

constexpr int kItemsPerMenu = 3;
// The album's client area: the same number of pixels to paint and flush.
constexpr QSize kClientSize(543, 441);

} // namespace

int main(int argc, char *argv[]) {
    int qtArgc = argc > 0 ? 1 : 0;
    QApplication app(qtArgc, argv);

    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Minimal"));
    for (const QString &title : {QStringLiteral("File"), QStringLiteral("Help")}) {
        QMenu *menu = window.menuBar()->addMenu(title);
        for (int i = 0; i < kItemsPerMenu; ++i)
            menu->addAction(QStringLiteral("Item %1").arg(i + 1));
    }
    auto *text = new QPlainTextEdit(&window);
    text->setPlainText(QStringLiteral("Some text in a plain text box.\n"));
    text->setFixedSize(kClientSize);
    window.setCentralWidget(text);

    zorvel::bench::FirstFrameProbe probe(&window);
    window.show();
    return QApplication::exec();
}
