#include "SourceText.h"

#include <QCoreApplication>
#include <QTextBoundaryFinder>

#include <cmath>

namespace zorvel::import {
namespace {

using albumformat::TextKind;

qsizetype captionLimit(TextKind kind) {
    switch (kind) {
    case TextKind::Caption:
        return albumformat::kMaxCaptionCharacters;
    case TextKind::ArchiveCaption:
        return albumformat::kMaxArchiveCaptionCharacters;
    case TextKind::Line:
    case TextKind::Text:
        break;
    }
    return 0;
}

QString tooLong(qsizetype length, qsizetype limit, TextSource source, const QString &suggestion) {
    switch (source) {
    case TextSource::File:
        return QCoreApplication::translate("AlbumImport",
                                           "the name has %1 characters, more than the menu has "
                                           "room for; rename the file to at most %2 characters "
                                           "(the extension aside), e.g. \"%3\"")
            .arg(length)
            .arg(limit)
            .arg(suggestion);
    case TextSource::Folder:
        return QCoreApplication::translate("AlbumImport",
                                           "the name has %1 characters, more than the menu has "
                                           "room for; rename the folder to at most %2 "
                                           "characters, e.g. \"%3\"")
            .arg(length)
            .arg(limit)
            .arg(suggestion);
    case TextSource::Cell:
    case TextSource::Option:
        break;
    }
    return QCoreApplication::translate("AlbumImport",
                                       "%1 characters, more than the menu has room for; shorten "
                                       "it to at most %2, e.g. \"%3\"")
        .arg(length)
        .arg(limit)
        .arg(suggestion);
}

} // namespace

QString sourceFileTooLarge(qint64 bytes) {
    if (bytes <= albumformat::kMaxSourceFileBytes)
        return {};
    constexpr double kBytesPerMegabyte = 1'000'000.0;
    return QCoreApplication::translate("AlbumImport",
                                       "%1 MB, more than the %2 MB the import reads; is it the "
                                       "right file?")
        .arg(std::ceil(double(bytes) / kBytesPerMegabyte))
        .arg(double(albumformat::kMaxSourceFileBytes) / kBytesPerMegabyte);
}

QString shortened(const QString &text, qsizetype limit) {
    const QString trimmed = text.simplified();
    if (albumformat::visibleLength(trimmed) <= limit)
        return trimmed;
    // Whole words while they fit.
    QString words;
    for (const QString &word : trimmed.split(u' ')) {
        const QString longer = words.isEmpty() ? word : words + u' ' + word;
        if (albumformat::visibleLength(longer) > limit)
            break;
        words = longer;
    }
    if (!words.isEmpty())
        return words;
    // One long word: cut between characters as a reader counts them.
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, trimmed);
    qsizetype end = 0;
    for (qsizetype count = 0; count < limit; ++count) {
        const qsizetype next = finder.toNextBoundary();
        if (next < 0)
            break;
        end = next;
    }
    return trimmed.left(end);
}

QStringList textFaults(const QString &text, TextKind kind, TextSource source,
                       const QString &extension) {
    QStringList faults;
    // A text far too long is said so at once, before its characters are counted as a reader
    // counts them.
    if (text.size() > albumformat::kMaxTextCharacters)
        if (const std::optional<QString> problem = albumformat::textProblem(text, kind)) {
            faults << *problem;
            return faults;
        }
    // The length first, with a name to use instead; then the rules any text obeys.
    const qsizetype limit = captionLimit(kind);
    if (limit > 0) {
        const qsizetype length = albumformat::visibleLength(text);
        if (length > limit)
            faults << tooLong(length, limit, source, shortened(text, limit) + extension);
    }
    const TextKind rules = limit > 0 ? TextKind::Line : kind;
    if (const std::optional<QString> problem = albumformat::textProblem(text, rules)) {
        if (source == TextSource::File || source == TextSource::Folder)
            faults << QCoreApplication::translate("AlbumImport", "in the name: %1").arg(*problem);
        else
            faults << *problem;
    }
    return faults;
}

} // namespace zorvel::import
