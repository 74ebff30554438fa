#include "ClassmateMatch.h"

#include "LookAlikes.h"

#include <QSet>

#include <algorithm>
#include <limits>
#include <numeric>
#include <vector>

namespace zorvel::import {
namespace {

// What the form services put between the phone's file name and the person's.
constexpr QStringView kGoogleFormsSeparator = u" - ";
constexpr QChar kMicrosoftFormsSeparator = u'_';

// More than this many nearest names would read as a class list, not a hint.
constexpr qsizetype kMaxNearest = 3;
// Names are at most 40 characters; a part much longer than that is near no name, and measuring
// it would only cost time on a folder of long file names.
constexpr qsizetype kLongestComparedPart = 120;

const QStringList kPictureExtensions = {
    QStringLiteral("jpg"),  QStringLiteral("jpeg"), QStringLiteral("png"), QStringLiteral("webp"),
    QStringLiteral("tif"),  QStringLiteral("tiff"), QStringLiteral("gif"), QStringLiteral("bmp"),
    QStringLiteral("heic"), QStringLiteral("heif")};

bool asciiDigits(QStringView text) {
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) {
        return c.unicode() >= u'0' && c.unicode() <= u'9';
    });
}

// A typo's worth of edits: two, or one in four letters of a longer name.
qsizetype slips(const QString &name) {
    return std::max<qsizetype>(2, name.size() / 4);
}

// Edits from a to b, or limit + 1 once it is clear there are more than limit.
qsizetype editDistance(const QString &a, const QString &b, qsizetype limit) {
    if (std::abs(a.size() - b.size()) > limit)
        return limit + 1;
    std::vector<qsizetype> row(size_t(b.size() + 1));
    std::iota(row.begin(), row.end(), 0);
    for (qsizetype i = 1; i <= a.size(); ++i) {
        qsizetype diagonal = row[0];
        row[0] = i;
        qsizetype best = row[0];
        for (qsizetype j = 1; j <= b.size(); ++j) {
            const qsizetype above = row[size_t(j)];
            const qsizetype substitute = diagonal + (a.at(i - 1) == b.at(j - 1) ? 0 : 1);
            row[size_t(j)] = std::min({above + 1, row[size_t(j - 1)] + 1, substitute});
            diagonal = above;
            best = std::min(best, row[size_t(j)]);
        }
        if (best > limit)
            return limit + 1;
    }
    return row.back();
}

// The ways a file's name can hold a classmate's: whole, or what follows a form service's
// separator (each one, since the phone's own name may hold the same characters).
QStringList candidateParts(const QString &comparable) {
    QStringList parts{comparable};
    for (qsizetype at = comparable.indexOf(kGoogleFormsSeparator); at >= 0;
         at = comparable.indexOf(kGoogleFormsSeparator, at + 1))
        parts << comparable.mid(at + kGoogleFormsSeparator.size()).trimmed();
    for (qsizetype at = comparable.indexOf(kMicrosoftFormsSeparator); at >= 0;
         at = comparable.indexOf(kMicrosoftFormsSeparator, at + 1))
        parts << comparable.mid(at + 1).trimmed();
    parts.removeAll(QString());
    parts.removeDuplicates();
    return parts;
}

} // namespace

QString fileNameWithoutExtension(const QString &fileName) {
    QString base = fileName;
    for (int extensions = 0; extensions < 2; ++extensions) {
        const qsizetype dot = base.lastIndexOf(u'.');
        if (dot <= 0)
            break;
        const QString extension = base.mid(dot + 1);
        // The file's own extension goes whatever it is; one before it only if it is a
        // picture's.
        if (extensions > 0 && !kPictureExtensions.contains(extension, Qt::CaseInsensitive))
            break;
        base.truncate(dot);
    }
    return base;
}

// A name typed with a Latin look-alike ("Николa") is still the name the menu shows.
QString ClassmateNames::comparable(const QString &text) {
    return withoutLookAlikes(text.normalized(QString::NormalizationForm_C))
        .toCaseFolded()
        .simplified();
}

ClassmateNames::ClassmateNames(const QStringList &captions) {
    for (qsizetype i = 0; i < captions.size(); ++i) {
        const QString name = comparable(captions.at(i));
        m_names << name;
        m_words << (name.isEmpty() ? QStringList() : name.split(u' '));
        if (!name.isEmpty())
            m_byName[name] << i;
    }
}

QList<qsizetype> ClassmateNames::wholeNameFits(const QStringList &parts) const {
    QList<qsizetype> fits;
    for (const QString &part : parts)
        fits << m_byName.value(part);
    std::sort(fits.begin(), fits.end());
    fits.erase(std::unique(fits.begin(), fits.end()), fits.end());
    return fits;
}

// A part whose every word is one of a name's words: "Мария" or "Петрова Мария" for Мария
// Петрова. Taken only when one classmate alone has those words.
QList<qsizetype> ClassmateNames::partialFits(const QStringList &parts) const {
    QList<qsizetype> fits;
    for (const QString &part : parts) {
        if (asciiDigits(part))
            continue;
        const QStringList words = part.split(u' ');
        for (qsizetype i = 0; i < m_words.size(); ++i) {
            const QStringList &name = m_words.at(i);
            if (!name.isEmpty() &&
                std::all_of(words.begin(), words.end(),
                            [&name](const QString &w) { return name.contains(w); }))
                fits << i;
        }
    }
    std::sort(fits.begin(), fits.end());
    fits.erase(std::unique(fits.begin(), fits.end()), fits.end());
    return fits;
}

// Names that share a word with the file's, or are a slip or two away from it: closest first.
QList<qsizetype> ClassmateNames::nearestNames(const QStringList &parts) const {
    struct Near {
        qsizetype index;
        qsizetype sharedWords;
        qsizetype distance;
    };
    QList<Near> near;
    for (qsizetype i = 0; i < m_names.size(); ++i) {
        const QString &name = m_names.at(i);
        if (name.isEmpty())
            continue;
        const QSet<QString> nameWords(m_words.at(i).begin(), m_words.at(i).end());
        Near best{i, 0, slips(name) + 1};
        for (const QString &part : parts) {
            if (part.size() > kLongestComparedPart)
                continue;
            qsizetype shared = 0;
            for (const QString &word : part.split(u' '))
                shared += nameWords.contains(word);
            best.sharedWords = std::max(best.sharedWords, shared);
            best.distance = std::min(best.distance, editDistance(part, name, slips(name)));
        }
        if (best.sharedWords > 0 || best.distance <= slips(name))
            near << best;
    }
    std::stable_sort(near.begin(), near.end(), [](const Near &a, const Near &b) {
        if (a.sharedWords != b.sharedWords)
            return a.sharedWords > b.sharedWords;
        return a.distance < b.distance;
    });
    QList<qsizetype> nearest;
    for (qsizetype i = 0; i < near.size() && i < kMaxNearest; ++i)
        nearest << near.at(i).index;
    return nearest;
}

ClassmateMatch ClassmateNames::match(const QString &baseName) const {
    ClassmateMatch result;
    if (asciiDigits(baseName)) {
        result.kind = MatchKind::Number;
        // A number too long to be anyone's still gets its message, as a number.
        bool ok = false;
        result.number = baseName.toLongLong(&ok);
        if (!ok)
            result.number = std::numeric_limits<qsizetype>::max();
        if (result.number >= 1 && result.number <= m_names.size())
            result.classmate = result.number - 1;
        return result;
    }
    const QStringList parts = candidateParts(comparable(baseName));
    QList<qsizetype> fits = wholeNameFits(parts);
    if (fits.isEmpty())
        fits = partialFits(parts);
    if (fits.size() == 1) {
        result.kind = MatchKind::Name;
        result.classmate = fits.first();
    } else if (fits.size() > 1) {
        result.kind = MatchKind::Ambiguous;
        result.candidates = fits;
    } else {
        result.nearest = nearestNames(parts);
    }
    return result;
}

} // namespace zorvel::import
