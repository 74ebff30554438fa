#pragma once

#include "ImportParts.h"
#include "SpreadsheetText.h"

#include <QDir>

namespace zorvel::import {

// What answers.csv says: the questions (its headings) and one classmate per row.
struct ClassAnswers {
    QStringList questions;
    // One per data row, in order, even for a faulty row (its caption then empty), so that
    // classmates keep the numbers their pictures are named by.
    QList<Classmate> classmates;
    TextEncoding encoding = TextEncoding::Utf8;
    QChar separator = u',';
};

// Reads answers.csv in the source folder; every fault goes to faults, in the teacher's terms:
// the spreadsheet's row and column.
ClassAnswers readClassAnswers(const QDir &source, const QString &sourceDir, ImportFaults &faults);

} // namespace zorvel::import
