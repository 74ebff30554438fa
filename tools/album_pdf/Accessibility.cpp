#include "Accessibility.h"

#include <QCoreApplication>
#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFWriter.hh>

#include <exception>
#include <vector>

namespace zorvel::pdf {

namespace {

// The Figure elements under node, depth first, which is the order their tags were opened in.
void collectFigures(QPDFObjectHandle node, std::vector<QPDFObjectHandle> *figures) {
    if (node.isArray()) {
        for (int i = 0; i < node.getArrayNItems(); ++i)
            collectFigures(node.getArrayItem(i), figures);
        return;
    }
    if (!node.isDictionary())
        return;
    if (node.getKey("/S").isNameAndEquals("/Figure"))
        figures->push_back(node);
    if (node.hasKey("/K"))
        collectFigures(node.getKey("/K"), figures);
}

std::string utf8(const QString &text) {
    return text.toStdString();
}

} // namespace

Finished addAccessibility(const QByteArray &pdf, const QString &language,
                          const QStringList &alternates) {
    Finished finished;
    try {
        QPDF document;
        // What qpdf finds wrong in cairo's output is not printed but refused below: a PDF that
        // a reader warns about is not finished.
        document.setSuppressWarnings(true);
        document.processMemoryFile("album.pdf", pdf.constData(), size_t(pdf.size()));
        QPDFObjectHandle root = document.getRoot();
        root.replaceKey("/Lang", QPDFObjectHandle::newUnicodeString(utf8(language)));
        root.replaceKey("/MarkInfo", QPDFObjectHandle::parse("<< /Marked true >>"));
        root.replaceKey("/ViewerPreferences",
                        QPDFObjectHandle::parse("<< /DisplayDocTitle true >>"));

        std::vector<QPDFObjectHandle> figures;
        collectFigures(root.getKey("/StructTreeRoot"), &figures);
        if (figures.size() != size_t(alternates.size())) {
            finished.problem =
                QCoreApplication::translate(
                    "AlbumPdf", "the PDF has %1 pictures in its structure, but %2 were drawn")
                    .arg(figures.size())
                    .arg(alternates.size());
            return finished;
        }
        for (size_t i = 0; i < figures.size(); ++i)
            figures[i].replaceKey(
                "/Alt", QPDFObjectHandle::newUnicodeString(utf8(alternates.at(qsizetype(i)))));

        QPDFWriter writer(document);
        writer.setOutputMemory();
        // The file's identifier from its content, not from the time: the same album, the same
        // bytes.
        writer.setDeterministicID(true);
        // Streams as cairo wrote them: JPEGs stay the JPEGs, and nothing is compressed twice.
        writer.setDecodeLevel(qpdf_dl_none);
        writer.setObjectStreamMode(qpdf_o_generate);
        writer.write();
        // Objects are read as the writer reaches them, so this is after the whole file was read.
        const std::vector<QPDFExc> warnings = document.getWarnings();
        if (!warnings.empty()) {
            finished.problem =
                QCoreApplication::translate("AlbumPdf", "the PDF could not be finished: %1")
                    .arg(QString::fromLocal8Bit(warnings.front().what()));
            return finished;
        }
        const std::shared_ptr<Buffer> buffer = writer.getBufferSharedPointer();
        finished.pdf = QByteArray(reinterpret_cast<const char *>(buffer->getBuffer()),
                                  qsizetype(buffer->getSize()));
    } catch (const std::exception &error) {
        finished.problem =
            QCoreApplication::translate("AlbumPdf", "the PDF could not be finished: %1")
                .arg(QString::fromLocal8Bit(error.what()));
    }
    return finished;
}

} // namespace zorvel::pdf
