#include <QCoreApplication>

#include <cstdio>
#include <toolkit/Tool.h>
#include <translation/Translation.h>

namespace zorvel::toolkit {

int runTool(int argc, char *argv[], const std::function<int(const QStringList &)> &body) {
    // A core application is enough: the image plugins decode without a display, and the build
    // machine, or the teacher's, may have none.
    QCoreApplication app(argc, argv);
    translation::install();
    return body(QCoreApplication::arguments().mid(1));
}

int usage(const QString &text) {
    std::fputs(qUtf8Printable(text), stderr);
    return kExitUsage;
}

int report(const QStringList &errors, const QStringList &warnings) {
    for (const QString &line : errors + warnings)
        std::fprintf(stderr, "%s\n", qUtf8Printable(line));
    return errors.isEmpty() ? kExitSuccess : kExitProblems;
}

QString counted(qsizetype count, const QString &one, const QString &many) {
    return (count == 1 ? one : many).arg(count);
}

} // namespace zorvel::toolkit
