#pragma once

// The web album's pages as HTML: the class page (index.html), a page per classmate and a page
// per school year. Phone first, readable without a script, every album text escaped, and every
// link relative, so the folder works from a disk, a zip, or any folder of a web site.

#include <QByteArray>
#include <QList>
#include <QSize>
#include <QString>

#include <albumformat/Album.h>
#include <utility>

namespace zorvel::web {

// A picture as a page shows it: its files (paths relative to the site's root, each with its
// pixels), the first at the size shown and any other at more pixels for denser screens.
struct ShownPicture {
    QList<std::pair<QString, QSize>> files;

    QSize shown() const { return files.isEmpty() ? QSize() : files.first().second; }
};

struct ClassmatePictures {
    ShownPicture card;  // on the class page
    ShownPicture photo; // on the classmate's page
    ShownPicture hero;
};

// Every picture of the site, in the album's order.
struct SitePictures {
    QList<ClassmatePictures> classmates;
    QList<QList<ShownPicture>> years; // by year, then photo
};

QString classmatePageName(qsizetype index);
QString yearPageName(qsizetype index);
inline constexpr auto kStyleSheetName = "style.css";
inline constexpr auto kIconName = "icon.png";

// The text escaped for HTML, in element content and in quoted attribute values alike.
QString escaped(const QString &text);

QByteArray indexPage(const albumformat::Album &album, const SitePictures &pictures);
// colourName: the favourite colour's Bulgarian name, as the window names its swatch.
QByteArray classmatePage(const albumformat::Album &album, qsizetype index,
                         const SitePictures &pictures, const QString &colourName);
QByteArray yearPage(const albumformat::Album &album, qsizetype index, const SitePictures &pictures);

} // namespace zorvel::web
