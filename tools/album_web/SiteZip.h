#pragma once

// The web album as one zip, to send to the class: unpacked, it is the same folder.

#include <QByteArray>
#include <QDateTime>
#include <QString>

namespace zorvel::web {

struct Site;

struct Zipped {
    QByteArray bytes; // empty when the zip could not be made
    QString problem;
};

// Every file of the site under one folder named folder, in the site's order, each dated time
// (UTC; the present time when invalid). Pictures are stored as they are (they are compressed
// already), pages deflated. The same site, folder and time give the same bytes.
Zipped zipSite(const Site &site, const QString &folder, const QDateTime &time);

// Whether the file at path is a zip zipSite() made (its comment says so), which a new one may
// replace.
bool isSiteZip(const QString &path);

} // namespace zorvel::web
