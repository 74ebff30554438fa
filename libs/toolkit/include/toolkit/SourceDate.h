#pragma once

#include <QDateTime>
#include <QString>

namespace zorvel::toolkit {

// The time SOURCE_DATE_EPOCH gives (seconds since 1970, UTC), which a tool writes instead of
// the present time wherever its output records one, so that the same input gives the same
// bytes. Invalid when the variable is not set; also invalid when it is set to anything but a
// number of seconds, and then *problem says so (the caller decides how to say it).
QDateTime sourceDate(QString *problem);

} // namespace zorvel::toolkit
