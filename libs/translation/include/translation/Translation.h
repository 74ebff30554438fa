#pragma once

// The messages of the program and its tools in the user's language: Bulgarian wherever the
// locale asks for it (LANGUAGE, LC_ALL, LC_MESSAGES or LANG, as QLocale::system() reads them),
// English, as the code writes them, everywhere else. The translations are compiled in.

#include <QLocale>
#include <QTranslator>

namespace zorvel::translation {

// Loads the translation for locale into translator; false when there is none (English).
bool load(QTranslator &translator, const QLocale &locale = QLocale::system());

// Installs the translation for the system's locale into the running application. Call it once,
// right after the application object is made.
void install();

} // namespace zorvel::translation
