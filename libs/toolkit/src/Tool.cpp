#include <QCoreApplication>

#include <cstdio>
#include <toolkit/Tool.h>

namespace zorvel::toolkit {

int runTool(int argc, char *argv[], const std::function<int(const QStringList &)> &body) {
    // A core application is enough: the image plugins decode without a display, and the build
    // machine, or the teacher's, may have none.
    QCoreApplication app(argc, argv);
    return body(QCoreApplication::arguments().mid(1));
}

int usage(const char *text) {
    std::fputs(text, stderr);
    return kExitUsage;
}

int report(const QStringList &errors, const QStringList &warnings) {
    for (const QString &line : errors + warnings)
        std::fprintf(stderr, "%s\n", qUtf8Printable(line));
    return errors.isEmpty() ? kExitSuccess : kExitProblems;
}

QString counted(qsizetype count, const char *one, const char *many) {
    return QStringLiteral("%1 %2").arg(count).arg(QLatin1StringView(count == 1 ? one : many));
}

} // namespace zorvel::toolkit
