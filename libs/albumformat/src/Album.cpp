#include <QSet>

#include <albumformat/Album.h>

namespace zorvel::albumformat {

QStringList picturePaths(const Album &album) {
    QStringList paths;
    QSet<QString> seen;
    const auto add = [&](const QString &path) {
        if (!path.isEmpty() && !seen.contains(path)) {
            seen.insert(path);
            paths << path;
        }
    };
    for (const Participant &participant : album.participants) {
        add(participant.photo);
        add(participant.hero);
    }
    for (const SchoolYear &year : album.years)
        for (const ArchivePhoto &photo : year.photos)
            add(photo.picture);
    return paths;
}

} // namespace zorvel::albumformat
