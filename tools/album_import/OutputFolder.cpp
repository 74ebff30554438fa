#include "OutputFolder.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <toolkit/SafeFile.h>

namespace zorvel::import {
namespace {

// Marks a folder this tool made, so a later import may replace it and nothing else.
constexpr auto kMarkerFile = ".album_import";
constexpr auto kMarkerText = "Made by album_import. A new import replaces this whole folder.\n";

// The album holds children's photos and answers: it belongs in a private folder, not in a
// source tree that may be pushed somewhere public.
void warnIfInRepository(const QString &shownDir, const QString &outDir, ImportFaults &faults) {
    for (QDir dir(outDir);;) {
        if (QFileInfo::exists(dir.filePath(QStringLiteral(".git")))) {
            faults.warnings << QStringLiteral(
                                   "%1: warning: inside the git working tree %2; never commit "
                                   "it (children's photos stay out of public repositories): "
                                   "move it outside, or list it in .gitignore")
                                   .arg(shownDir, dir.path());
            return;
        }
        if (!dir.cdUp())
            return;
    }
}

} // namespace

void checkOutputFolder(const QString &outDir, ImportFaults &faults) {
    const QFileInfo out(outDir);
    if (!out.exists())
        return;
    if (!out.isDir()) {
        faults.error(outDir, QStringLiteral("exists and is not a folder; choose a new "
                                            "folder for the album"));
        return;
    }
    const QDir dir(outDir);
    const QStringList entries =
        dir.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    if (entries.isEmpty())
        return;
    const QStringList ours = {QLatin1StringView(albumformat::kAlbumFile),
                              QLatin1StringView(albumformat::kPicturesFolder),
                              QLatin1StringView(kMarkerFile)};
    const bool earlierImport = entries.contains(QLatin1StringView(kMarkerFile)) &&
                               std::all_of(entries.begin(), entries.end(),
                                           [&ours](const QString &e) { return ours.contains(e); });
    if (!earlierImport)
        faults.error(outDir,
                     QStringLiteral("not empty, and not an album this tool made; choose a new or "
                                    "empty folder (nothing was written)"));
}

void replaceOutputFolder(const QString &outDir, const QDir &source, const AlbumFolder &folder,
                         ImportFaults &faults) {
    const QFileInfo out(outDir);
    const QString parent = out.absolutePath();
    if (!QDir().mkpath(parent)) {
        faults.error(outDir, QStringLiteral("cannot make the folder %1").arg(parent));
        return;
    }
    // Made beside the final folder, so moving it there is a rename on the same disk.
    QTemporaryDir staging(parent + QStringLiteral("/.") + out.fileName() +
                          QStringLiteral("-import-XXXXXX"));
    if (!staging.isValid()) {
        faults.error(outDir,
                     QStringLiteral("cannot write beside it: %1").arg(staging.errorString()));
        return;
    }
    const QDir stage(staging.path());
    if (!stage.mkdir(QLatin1StringView(albumformat::kPicturesFolder))) {
        faults.error(outDir,
                     QStringLiteral("cannot make a pictures folder in %1").arg(stage.path()));
        return;
    }
    const auto copy = [&](const SourcePicture &picture) {
        const QString target = stage.filePath(QLatin1StringView(albumformat::kPicturesFolder) +
                                              u'/' + picture.fileName);
        if (!QFile::copy(source.filePath(picture.path), target))
            faults.error(picture.path, QStringLiteral("cannot be copied to %1").arg(target));
    };
    for (const SourcePicture &picture : folder.pictures)
        copy(picture);
    const auto write = [&](const char *name, const QByteArray &bytes) {
        QString problem;
        if (!toolkit::writeFileSafely(stage.filePath(QLatin1StringView(name)), bytes, &problem))
            faults.errors << problem;
    };
    write(albumformat::kAlbumFile, folder.albumJson);
    write(kMarkerFile, kMarkerText);
    if (!faults.errors.isEmpty())
        return;

    // An earlier import is moved aside first and removed only once the new one is in place.
    QString aside;
    if (out.exists()) {
        aside = staging.path() + QStringLiteral("-old");
        if (!QDir().rename(out.absoluteFilePath(), aside)) {
            faults.error(outDir, QStringLiteral("cannot be replaced (is a file in it open "
                                                "elsewhere?)"));
            return;
        }
    }
    if (!QDir().rename(staging.path(), out.absoluteFilePath())) {
        faults.error(outDir, QStringLiteral("cannot be made"));
        if (!aside.isEmpty())
            QDir().rename(aside, out.absoluteFilePath());
        return;
    }
    staging.setAutoRemove(false);
    if (!aside.isEmpty())
        QDir(aside).removeRecursively();
    warnIfInRepository(outDir, out.absoluteFilePath(), faults);
}

} // namespace zorvel::import
