#include "Introduction.h"

#include "SpreadsheetText.h"

#include <QFile>

namespace zorvel::import {

QStringList readIntroduction(const QDir &source, ImportFaults &faults) {
    QStringList introduction;
    const QString file = QLatin1StringView(kIntroductionFile);
    QFile text(source.filePath(file));
    if (!text.exists())
        return introduction;
    if (!text.open(QIODevice::ReadOnly)) {
        faults.error(file, QStringLiteral("cannot be read: %1").arg(text.errorString()));
        return introduction;
    }
    const DecodedText decoded = decodeSpreadsheetText(text.readAll());
    if (!decoded.problem.isEmpty()) {
        faults.error(file, decoded.problem);
        return introduction;
    }
    // The album keeps the introduction as lines with no empty ones between.
    QString normalised = decoded.text;
    normalised.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    const QStringList lines = normalised.split(u'\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (lines.at(i).trimmed().isEmpty())
            continue;
        faults.checkText(file, lines.at(i), albumformat::TextKind::Text,
                         QStringLiteral("line %1: ").arg(i + 1));
        introduction << lines.at(i);
    }
    return introduction;
}

} // namespace zorvel::import
