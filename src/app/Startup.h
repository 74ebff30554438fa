#pragma once

#include <QApplication>

#include <memory>

namespace zorvel {

// Makes the program's application object, the one way both the program and
// the start-up benchmark start. The program takes no command line: Qt is
// handed the program name only, so no argument can change what it does.
// When Qt cannot start (no display, a platform plugin that fails), the
// process ends here with one line on stderr saying why and what to do,
// instead of Qt's several lines and an abort that reads like a crash.
std::unique_ptr<QApplication> startApplication(int argc, char *argv[]);

} // namespace zorvel
