#pragma once

// What every harness shares: a core application (image plugins are found through it, as in the
// tools), and a way to stop with a message that libFuzzer then keeps with the input.

#include <QCoreApplication>
#include <QString>

#include <cstdio>
#include <cstdlib>

namespace zorvel::fuzz {

inline void startApplication(int *argc, char ***argv) {
    // Qt's own messages (libpng warnings, say) would drown libFuzzer's report lines.
    qputenv("QT_LOGGING_RULES", "qt.gui.imageio*=false");
    static QCoreApplication app(*argc, *argv);
}

// A broken promise between the tools: abort, so libFuzzer saves the input as a finding.
[[noreturn]] inline void broken(const QString &what) {
    std::fprintf(stderr, "property broken: %s\n", qUtf8Printable(what.left(2000)));
    std::abort();
}

inline QString fromBytes(const uint8_t *data, size_t size) {
    return QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
}

} // namespace zorvel::fuzz
