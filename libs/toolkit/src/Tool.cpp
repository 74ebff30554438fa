#include <QCoreApplication>

#include <algorithm>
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
        printLine(stderr, line);
    return errors.isEmpty() ? kExitSuccess : kExitProblems;
}

QString printable(const QString &text) {
    const auto isControl = [](char16_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); };
    if (std::none_of(text.begin(), text.end(), [&](QChar c) { return isControl(c.unicode()); }))
        return text;
    QString shown;
    shown.reserve(text.size() + 16);
    for (const QChar ch : text) {
        const char16_t c = ch.unicode();
        switch (c) {
        case 0x00:
            shown += QStringLiteral("\\0");
            continue;
        case 0x09:
            shown += QStringLiteral("\\t");
            continue;
        case 0x0A:
            shown += QStringLiteral("\\n");
            continue;
        case 0x0D:
            shown += QStringLiteral("\\r");
            continue;
        case 0x1B:
            shown += QStringLiteral("\\e");
            continue;
        default:
            break;
        }
        if (!isControl(c))
            shown += ch;
        else if (c < 0x80)
            shown += QStringLiteral("\\x%1").arg(uint(c), 2, 16, QChar(u'0'));
        else
            shown += QStringLiteral("\\u%1").arg(uint(c), 4, 16, QChar(u'0'));
    }
    return shown;
}

void printLine(std::FILE *stream, const QString &text) {
    const QByteArray bytes = printable(text).toUtf8() + '\n';
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
}

QString counted(qsizetype count, const QString &one, const QString &many) {
    return (count == 1 ? one : many).arg(count);
}

} // namespace zorvel::toolkit
