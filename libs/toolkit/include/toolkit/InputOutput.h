#pragma once

#include <QString>

namespace zorvel::toolkit {

// Whether writing output (a file, or a folder replaced as a whole) would write over what a tool
// reads from inputFolder: output is that folder, lies inside it, or holds it. Symbolic links are
// followed, so a link into the folder counts as inside; a path that does not exist yet is
// resolved as far as it does.
bool overlapsInput(const QString &output, const QString &inputFolder);

} // namespace zorvel::toolkit
