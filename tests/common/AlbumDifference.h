#pragma once

// The first place two albums' texts, colours and picture paths differ, for
// tests that check one way of making an album against another.

#include "content/Album.h"

#include <QString>

namespace zorvel::testing {

namespace detail {

inline QString lists(const QString &where, const QStringList &a, const QStringList &b) {
    if (a.size() != b.size())
        return QStringLiteral("%1: %2 entries against %3").arg(where).arg(a.size()).arg(b.size());
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (a.at(i) != b.at(i))
            return QStringLiteral("%1[%2]: \"%3\" against \"%4\"")
                .arg(where)
                .arg(i)
                .arg(a.at(i), b.at(i));
    }
    return {};
}

} // namespace detail

// Empty when they hold the same; otherwise names the first entry that differs.
inline QString albumDifference(const Album &a, const Album &b) {
    using detail::lists;
    QString found = lists(QStringLiteral("webAddress"), {a.webAddress}, {b.webAddress});
    if (found.isEmpty())
        found = lists(QStringLiteral("introduction"), {a.introduction}, {b.introduction});
    if (found.isEmpty())
        found = lists(QStringLiteral("questions"), a.questions, b.questions);
    if (found.isEmpty() && a.participants.size() != b.participants.size())
        found = QStringLiteral("%1 participants against %2")
                    .arg(a.participants.size())
                    .arg(b.participants.size());
    for (qsizetype k = 0; found.isEmpty() && k < a.participants.size(); ++k) {
        const Participant &p = a.participants.at(k);
        const Participant &q = b.participants.at(k);
        const QString where = QStringLiteral("participants[%1]").arg(k);
        found = lists(where + QStringLiteral(".caption"), {p.caption}, {q.caption});
        if (found.isEmpty())
            found = lists(where + QStringLiteral(".answers"), p.answers, q.answers);
        if (found.isEmpty() && p.colour != q.colour)
            found = where + QStringLiteral(".colour differs");
        if (found.isEmpty())
            found = lists(where + QStringLiteral(".colourName"), {p.colourName}, {q.colourName});
        if (found.isEmpty())
            found =
                lists(where + QStringLiteral(".photo/hero"), {p.photo, p.hero}, {q.photo, q.hero});
        if (found.isEmpty())
            found = lists(where + QStringLiteral(".photoDescription/heroDescription"),
                          {p.photoDescription, p.heroDescription},
                          {q.photoDescription, q.heroDescription});
    }
    if (found.isEmpty() && a.years.size() != b.years.size())
        found = QStringLiteral("%1 years against %2").arg(a.years.size()).arg(b.years.size());
    for (qsizetype y = 0; found.isEmpty() && y < a.years.size(); ++y) {
        const SchoolYear &p = a.years.at(y);
        const SchoolYear &q = b.years.at(y);
        const QString where = QStringLiteral("years[%1]").arg(y);
        found = lists(where + QStringLiteral(".caption"), {p.caption}, {q.caption});
        if (found.isEmpty() && p.photos.size() != q.photos.size())
            found = QStringLiteral("%1: %2 photos against %3")
                        .arg(where)
                        .arg(p.photos.size())
                        .arg(q.photos.size());
        for (qsizetype n = 0; found.isEmpty() && n < p.photos.size(); ++n) {
            found =
                lists(where + QStringLiteral(".photos[%1]").arg(n),
                      {p.photos.at(n).caption, p.photos.at(n).picture, p.photos.at(n).description},
                      {q.photos.at(n).caption, q.photos.at(n).picture, q.photos.at(n).description});
        }
    }
    return found;
}

} // namespace zorvel::testing
