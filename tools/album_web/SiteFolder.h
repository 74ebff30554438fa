#pragma once

// Where the web album is written: a folder of its own, replaced whole by each run, and never a
// folder holding anything this tool did not make.

#include <QString>

namespace zorvel::web {

struct Site;

// Why outDir cannot take the web album of the album in albumDir, in one line naming it, or an
// empty string when it can: it is missing, an empty folder or one an earlier run made, and lies
// outside the album folder. Checked before any work, and again when the folder is replaced.
QString outputFolderProblem(const QString &outDir, const QString &albumDir);

// Makes outDir hold exactly the site: written into a new folder beside it and renamed into
// place, an earlier run's folder moved aside first and removed only once the new one is in
// place, so a failed run leaves the earlier folder whole. Returns the problem in one line, or
// an empty string.
QString replaceOutputFolder(const QString &outDir, const Site &site);

} // namespace zorvel::web
