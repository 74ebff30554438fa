#include <QCoreApplication>

#include <toolkit/SourceDate.h>

namespace zorvel::toolkit {

QDateTime sourceDate(QString *problem) {
    const QByteArray epoch = qgetenv("SOURCE_DATE_EPOCH");
    if (epoch.isEmpty())
        return {};
    bool ok = false;
    const qint64 seconds = epoch.toLongLong(&ok);
    if (!ok || seconds < 0) {
        *problem = QCoreApplication::translate("SourceDate",
                                               "SOURCE_DATE_EPOCH is not a number of seconds "
                                               "(%1); using the present time")
                       .arg(QString::fromLatin1(epoch));
        return {};
    }
    return QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC);
}

} // namespace zorvel::toolkit
