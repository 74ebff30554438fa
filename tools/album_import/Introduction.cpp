#include "Introduction.h"

#include "SourceText.h"
#include "SpreadsheetText.h"

#include <QCoreApplication>
#include <QFile>

namespace zorvel::import {

struct Text {
    Q_DECLARE_TR_FUNCTIONS(Introduction)
};

QStringList readIntroduction(const QDir &source, ImportFaults &faults) {
    QStringList introduction;
    const QString file = QLatin1StringView(kIntroductionFile);
    QFile text(source.filePath(file));
    if (!text.exists())
        return introduction;
    if (!text.open(QIODevice::ReadOnly)) {
        faults.error(file, Text::tr("cannot be read: %1").arg(text.errorString()));
        return introduction;
    }
    if (const QString tooLarge = sourceFileTooLarge(text.size()); !tooLarge.isEmpty()) {
        faults.error(file, tooLarge);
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
        const QString &line = lines.at(i);
        if (line.trimmed().isEmpty())
            continue;
        for (const QString &fault : textFaults(line, albumformat::TextKind::Text, TextSource::Cell))
            faults.error(
                QCoreApplication::translate("AlbumImport", "%1: line %2").arg(file).arg(i + 1),
                fault);
        introduction << line;
    }
    return introduction;
}

} // namespace zorvel::import
