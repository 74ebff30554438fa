#pragma once

#include "ImportParts.h"
#include "SpreadsheetText.h"

#include <QDir>

#include <optional>

namespace zorvel::import {

// What the answers file says: the questions (its headings) and one classmate per row.
struct ClassAnswers {
    QString file = QLatin1StringView(kAnswersFile); // as messages name it: answers.csv, .xlsx, .ods
    QStringList questions;
    // One per data row, in order, even for a faulty row (its caption then empty), so that
    // classmates keep the numbers their pictures are named by.
    QList<Classmate> classmates;
    // How a CSV file was read; a workbook's sheet (its name) instead.
    TextEncoding encoding = TextEncoding::Utf8;
    QChar separator = u',';
    bool fromWorkbook = false;
    QString sheet;
    // Which column the names came from, where another could have given them.
    QString nameColumnNote;
    // One line for each column of e-mail addresses left out of the album, saying which and why.
    QStringList emailColumnNotes;
};

// Reads answers.csv, answers.xlsx or answers.ods (exactly one of them) in the source folder;
// every fault goes to faults, in the teacher's terms: the spreadsheet's row and column.
ClassAnswers readClassAnswers(const QDir &source, const QString &sourceDir, ImportFaults &faults);

// "classmate 07 ("Name", row 8 of answers.csv)"
QString classmateLabel(const ClassAnswers &answers, qsizetype index);

} // namespace zorvel::import
