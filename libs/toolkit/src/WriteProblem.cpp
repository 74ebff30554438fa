#include <QCoreApplication>

#include <cerrno>
#include <cstring>
#include <toolkit/WriteProblem.h>

namespace zorvel::toolkit {

namespace {

struct Text {
    Q_DECLARE_TR_FUNCTIONS(WriteProblem)
};

QString systemText(int errorNumber) {
    return QString::fromLocal8Bit(std::strerror(errorNumber));
}

} // namespace

QString writeProblem(int errorNumber, const QString &folder) {
    switch (errorNumber) {
    case ENOSPC:
        return Text::tr("the disk is full; make room on it and run again");
#ifdef EDQUOT
    case EDQUOT:
        return Text::tr("your share of the disk (its quota) is used up; make room and run again");
#endif
    case EACCES:
    case EPERM:
        return Text::tr("no permission to write in %1").arg(folder);
    case EROFS:
        return Text::tr("the disk is read-only (a locked memory card or USB stick?)");
    case EIO:
        return Text::tr("the disk reported an error (was it removed?)");
    case EFBIG:
        return Text::tr("the file is too large for this disk's file system");
    case ENAMETOOLONG:
        return Text::tr("the name is too long for this disk");
    case EBUSY:
        return Text::tr("the system is using it (is it a mount point?)");
    default:
        break;
    }
    return systemText(errorNumber);
}

QString readProblem(int errorNumber) {
    switch (errorNumber) {
    case EACCES:
    case EPERM:
        return Text::tr("cannot be read: no permission to read it");
    case EIO:
        return Text::tr("cannot be read: the disk reported an error (was it removed?)");
    default:
        break;
    }
    return Text::tr("cannot be read: %1").arg(systemText(errorNumber));
}

} // namespace zorvel::toolkit
