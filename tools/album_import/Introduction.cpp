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
    for (const QString &line : normalised.split(u'\n'))
        if (!line.trimmed().isEmpty())
            introduction << line;
    return introduction;
}

} // namespace zorvel::import
