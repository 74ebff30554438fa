#pragma once

// What the import's parts share: where faults go, the source folder's names, and what each
// part reads. Internal to album_import.

#include <QList>
#include <QString>
#include <QStringList>

#include <albumformat/Album.h>
#include <albumformat/Format.h>
#include <albumformat/TextRules.h>
#include <utility>

namespace zorvel::import {

// The answers are read from exactly one of these: the form service's CSV, Excel's or Microsoft
// Forms' workbook, or LibreOffice's.
inline constexpr auto kAnswersFile = "answers.csv";
inline constexpr auto kAnswersWorkbook = "answers.xlsx";
inline constexpr auto kAnswersOpenDocument = "answers.ods";
inline constexpr auto kPhotosFolder = "photos";
inline constexpr auto kHeroesFolder = "heroes";
inline constexpr auto kArchiveFolder = "archive";
inline constexpr auto kIntroductionFile = "introduction.txt";

// Every fault found, each "<where>: <problem>", where names a file or folder relative to the
// source folder, or a row and column of the answers file.
struct ImportFaults {
    QStringList errors;
    QStringList warnings;
    // Said once, after every fault: how to write what several faults got wrong.
    QStringList notes;

    void noteOnce(const QString &note) {
        if (!notes.contains(note))
            notes << note;
    }

    void error(const QString &where, const QString &problem) {
        errors << where + QStringLiteral(": ") + problem;
    }
};

struct SourcePicture {
    QString path;     // relative to the source folder, as messages name it
    QString fileName; // under pictures/ in the album
};

struct Classmate {
    QString caption;
    QStringList answers;
    albumformat::Rgb colour;
    QString colourName; // the colour's word as the form gave it; empty for numbers
};

struct ArchiveYear {
    QString caption;
    QList<std::pair<QString, SourcePicture>> photos; // caption, picture
};

inline QString quoted(const QString &text) {
    return u'"' + text + u'"';
}

// A classmate's number as their pictures are named: 7 -> "07".
inline QString number(qsizetype n) {
    return albumformat::classmateNumber(n);
}

} // namespace zorvel::import
