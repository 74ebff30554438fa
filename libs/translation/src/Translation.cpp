#include <QCoreApplication>

#include <translation/Translation.h>

namespace zorvel::translation {

bool load(QTranslator &translator, const QLocale &locale) {
    // Tries zorvel_bg_BG, then zorvel_bg, for each language the locale lists; only the
    // languages with a translation have a file under :/i18n.
    return translator.load(locale, QStringLiteral("zorvel"), QStringLiteral("_"),
                           QStringLiteral(":/i18n"));
}

void install() {
    auto *translator = new QTranslator(QCoreApplication::instance());
    if (load(*translator))
        QCoreApplication::installTranslator(translator);
    else
        delete translator;
}

} // namespace zorvel::translation
