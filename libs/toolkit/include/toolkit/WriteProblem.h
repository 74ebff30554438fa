#pragma once

#include <QString>

namespace zorvel::toolkit {

// Why writing in folder failed, from the system's error number (errno), in words the person
// running the tool can act on: "the disk is full; make room on it and run again", "no
// permission to write in <folder>". Numbers without such words give the system's own text.
QString writeProblem(int errorNumber, const QString &folder);
// The same for reading a file: "cannot be read: no permission to read it", ...
QString readProblem(int errorNumber);

} // namespace zorvel::toolkit
