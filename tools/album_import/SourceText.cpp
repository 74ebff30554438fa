#include "SourceText.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QTextBoundaryFinder>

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

// A suggestion ends on a word, not on a comma, a full stop or the dash before what was cut.
QString withoutTrailingPunctuation(QString text) {
    const auto trailing = [](QChar c) {
        switch (c.category()) {
        case QChar::Punctuation_Dash:
        case QChar::Punctuation_Other:
        case QChar::Punctuation_Open:
        case QChar::Punctuation_Connector:
        case QChar::Separator_Space:
            return true;
        default:
            return false;
        }
    };
    while (!text.isEmpty() && trailing(text.back()))
        text.chop(1);
    return text;
}

} // namespace

QString shortened(const QString &text, qsizetype limit) {
    const QString trimmed = text.simplified();
    if (albumformat::visibleLength(trimmed) <= limit)
        return trimmed;
    // Whole words while they fit, then nothing that would read as cut mid-phrase.
    QString words;
    for (const QString &word : trimmed.split(u' ')) {
        const QString longer = words.isEmpty() ? word : words + u' ' + word;
        if (albumformat::visibleLength(longer) > limit)
            break;
        words = longer;
    }
    words = withoutTrailingPunctuation(words);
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
    const QString cut = withoutTrailingPunctuation(trimmed.left(end));
    return cut.isEmpty() ? trimmed.left(end) : cut;
}

bool looksLikeCameraName(const QString &name) {
    // Cameras and phones (IMG_1234, IMG-20240915-WA0001, DSC_0001, DSCN0001, DSCF0001,
    // _MG_1234, P1010001, PXL_20240915_083112345, MVIMG_, PANO_, GOPR0001), screenshots, the
    // messengers (WhatsApp Image 2024-09-15 at 08.31.12, signal-2024-09-15-083112,
    // photo_2024-09-15_08-31-12 from Telegram), and a bare date with its time.
    static const QRegularExpression camera(
        QStringLiteral("^(?:(?:IMG|VID|MVIMG|PANO|BURST|DSC[FN]?|_MG|PXL|GOPR|Screenshot)[_ -]?\\d"
                       "|P\\d{7}$"
                       "|WhatsApp (?:Image|Video) \\d{4}-\\d{2}-\\d{2}"
                       "|(?:signal|photo)[_-]\\d{4}-\\d{2}-\\d{2}"
                       "|\\d{8}[_ -]?\\d{6}"
                       "|\\d{4}-\\d{2}-\\d{2}[ _T-]\\d{2}[.:_-]?\\d{2}[.:_-]?\\d{2})"),
        QRegularExpression::CaseInsensitiveOption);
    return camera.match(name.trimmed()).hasMatch();
}

QStringList textFaults(const QString &text, TextKind kind, TextSource source,
                       const QString &extension) {
    QStringList faults;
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
