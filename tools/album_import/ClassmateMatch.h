#pragma once

// Which classmate a picture's file name belongs to. Teachers collect pictures three ways: by
// messenger, saved under the child's name ("Мария Петрова.jpg"); through a form service, whose
// upload folder adds the name to the phone's own ("IMG_1234 - Мария Петрова.jpg" from Google
// Forms, "IMG_1234_Мария Петрова.jpg" from Microsoft Forms); or numbered by hand after the
// spreadsheet's rows ("07.jpg"). A name keeps a picture with its child whatever order the rows
// come in; a number does not, so names come first. Nothing is guessed: a file that could be two
// children's, or nobody's, is a fault for the teacher to settle.

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

namespace zorvel::import {

enum class MatchKind {
    None,      // fits nobody: see nearest
    Name,      // the classmate's name, whole or in part
    Number,    // the classmate's number (their row, counted from the first under the header)
    Ambiguous, // fits several classmates: see candidates
};

struct ClassmateMatch {
    MatchKind kind = MatchKind::None;
    qsizetype classmate = -1;    // index into the captions, for Name and Number
    qsizetype number = 0;        // for a file named by a number, even one past the class
    QList<qsizetype> candidates; // for Ambiguous, in row order
    QList<qsizetype> nearest;    // for None: the closest names, closest first (may be empty)
};

// The classmates' names as file names are compared with them: letter case, Unicode
// normalisation, runs of blanks and look-alike letters (see LookAlikes.h) aside.
class ClassmateNames {
public:
    explicit ClassmateNames(const QStringList &captions);

    // baseName: the file's name without its extension (see fileNameWithoutExtension()).
    ClassmateMatch match(const QString &baseName) const;

    // The spelling file names are compared in.
    static QString comparable(const QString &text);

private:
    QList<qsizetype> wholeNameFits(const QStringList &parts) const;
    QList<qsizetype> partialFits(const QStringList &parts) const;
    QList<qsizetype> nearestNames(const QStringList &parts) const;

    QStringList m_names;        // comparable, one per caption ("" for a row without one)
    QList<QStringList> m_words; // each name's words
    QHash<QString, QList<qsizetype>> m_byName;
};

// The file name without its extension, and without a second picture extension before it
// ("Мария.jpg.jpg" is Мария's).
QString fileNameWithoutExtension(const QString &fileName);

} // namespace zorvel::import
