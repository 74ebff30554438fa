#pragma once

// Where the web album is written: a folder of its own, replaced whole by each run
// (toolkit::ReplacedFolder), never one holding anything this tool did not make, and never a
// folder inside the album folder it is made from.

#include <QString>

#include <toolkit/ReplacedFolder.h>

namespace zorvel::web {

struct Site;

// The line saying that outDir lies inside the album folder albumDir (or is it), which a web
// album made from it must not: an empty string when it does not.
QString insideAlbumProblem(const QString &outDir, const QString &albumDir);

// Who owns the web album's folder: its marker file is .album_web.
toolkit::FolderOwner siteFolderOwner();

// Writes every file of the site into out (claimed already) and puts it in place of the old
// folder, readable as any folder the user makes. False when a step failed (out's errors say
// which).
bool writeSite(toolkit::ReplacedFolder &out, const Site &site);

} // namespace zorvel::web
