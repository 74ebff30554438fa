#pragma once

#include "ImportParts.h"

#include <QDir>

namespace zorvel::import {

// introduction.txt in the source folder, if there is one: its lines that hold text, as the
// album keeps them. Without the file, no lines and no fault.
QStringList readIntroduction(const QDir &source, ImportFaults &faults);

} // namespace zorvel::import
