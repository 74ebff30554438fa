#pragma once

// The text box's document layout: Qt's plain-text layout, except for long
// paragraphs. Qt wraps a line at word boundaries by first measuring the whole
// word that starts it; in a paragraph with no break opportunity (a pasted URL,
// base64 blob or log line) that word is the rest of the paragraph, measured
// again for every line, so laying it out takes time quadratic in its length
// (100,000 characters: seconds; a few megabytes: hours). Here a line that
// starts such a run is broken anywhere straight away, which is what Qt falls
// back to for it anyway; every other line is laid out by Qt as before, so
// the result is the same, in linear time. The text itself is never touched.

#include <QPlainTextDocumentLayout>

class QPlainTextEdit;

namespace zorvel {

class LongLineLayout : public QPlainTextDocumentLayout {
    Q_OBJECT

public:
    explicit LongLineLayout(QTextDocument *document);

    // Gives the text box a fresh document laid out by a LongLineLayout. Call
    // it before the box gets its text and font.
    static void install(QPlainTextEdit *textBox);

    QRectF blockBoundingRect(const QTextBlock &block) const override;

protected:
    void documentChanged(int from, int charsRemoved, int charsAdded) override;

private:
    void layoutLongBlock(const QTextBlock &block) const;

    // The block count as the base class last saw it, to know when an edit
    // stayed inside one paragraph.
    int m_blockCount = 1;
    mutable bool m_resizing = false;
};

} // namespace zorvel
