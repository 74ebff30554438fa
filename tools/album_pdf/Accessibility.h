#pragma once

// What cairo 1.16 does not write and a reader of the PDF needs: the document's language, the
// flag that says the PDF is tagged (cairo writes the structure tree but not the flag), each
// picture's alternate text, and the title shown in place of the file name. Added with qpdf,
// which rewrites the PDF object by object without touching a stream's data.

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace zorvel::pdf {

struct Finished {
    QByteArray pdf; // empty when it could not be done
    QString problem;
};

// alternates: one text per Figure element of the structure tree, in the tree's order.
Finished addAccessibility(const QByteArray &pdf, const QString &language,
                          const QStringList &alternates);

} // namespace zorvel::pdf
