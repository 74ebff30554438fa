#include "ui/LongLineLayout.h"

#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextBoundaryFinder>
#include <QTextDocument>
#include <QTextLayout>
#include <QtMath>

#include <climits>

namespace zorvel {

namespace {

// Paragraphs up to this length are left to Qt alone: even without a break
// opportunity they cost it little.
constexpr int kLongParagraph = 2000;
// A line whose first break opportunity is further than this is broken
// anywhere: so many characters never fit the text box's width. Whether the
// guess was right is checked for each such line.
constexpr qsizetype kLongestWord = 256;

bool isLong(const QTextBlock &block) {
    return block.isValid() && block.length() > kLongParagraph;
}

// What Qt's layout repaints after an edit that changed a paragraph's height.
QRectF everything(const QTextDocument *document) {
    return {0., -document->documentMargin(), 1e9, 1e9};
}

} // namespace

LongLineLayout::LongLineLayout(QTextDocument *document)
    : QPlainTextDocumentLayout(document) {}

void LongLineLayout::install(QPlainTextEdit *textBox) {
    auto *document = new QTextDocument(textBox);
    document->setDocumentLayout(new LongLineLayout(document));
    textBox->setDocument(document);
}

QRectF LongLineLayout::blockBoundingRect(const QTextBlock &block) const {
    // Qt lays a paragraph out the first time anyone asks for its rectangle;
    // a long one is laid out here first, so Qt finds it done.
    if (isLong(block) && block.layout()->lineCount() == 0)
        layoutLongBlock(block);
    return QPlainTextDocumentLayout::blockBoundingRect(block);
}

void LongLineLayout::documentChanged(int from, int charsRemoved, int charsAdded) {
    QTextDocument *document = this->document();
    const QTextBlock first = document->findBlock(from);
    const QTextBlock last = document->findBlock(qMax(0, from + charsRemoved + charsAdded - 1));
    const bool sameCount = document->blockCount() == m_blockCount;
    m_blockCount = document->blockCount();
    // An edit inside one paragraph is laid out again at once by Qt, its own
    // way; for a long paragraph that is done here instead. Edits across
    // paragraphs only drop the layouts, and blockBoundingRect redoes them.
    if (first == last && sameCount && isLong(first)) {
        layoutLongBlock(first);
        emit update(everything(document));
        return;
    }
    QPlainTextDocumentLayout::documentChanged(from, charsRemoved, charsAdded);
}

// The same lines as Qt's own layout of a paragraph (positions, leading,
// margins), with the wrap mode chosen line by line.
void LongLineLayout::layoutLongBlock(const QTextBlock &block) const {
    QTextDocument *document = this->document();
    const qreal margin = document->documentMargin();
    const QTextOption option = document->defaultTextOption();
    QTextOption anywhere = option;
    anywhere.setWrapMode(QTextOption::WrapAnywhere);
    const bool wrapsAtWords = option.wrapMode() == QTextOption::WrapAtWordBoundaryOrAnywhere;

    // The text box's width as Qt's layout holds it (frameBoundingRect gives
    // no less); none yet means no wrapping, as in Qt.
    qreal width = frameBoundingRect(nullptr).width();
    if (width <= 0)
        width = qreal(INT_MAX);
    width -= 2 * margin;

    const QString text = block.text();
    QTextBoundaryFinder breaks(QTextBoundaryFinder::Line, text);
    qsizetype nextBreak = 0;

    QTextLayout *layout = block.layout();
    layout->setTextOption(option);
    layout->beginLayout();
    qreal height = 0;
    for (QTextLine line = layout->createLine(); line.isValid(); line = layout->createLine()) {
        line.setLeadingIncluded(true);
        const int start = line.textStart();
        bool breakAnywhere = false;
        if (wrapsAtWords) {
            // Lines only move forward, so each stretch of text is searched
            // for its next break opportunity once.
            if (nextBreak <= start) {
                breaks.setPosition(start);
                nextBreak = breaks.toNextBoundary();
                if (nextBreak < 0)
                    nextBreak = text.size();
            }
            breakAnywhere = nextBreak - start > kLongestWord;
        }
        layout->setTextOption(breakAnywhere ? anywhere : option);
        line.setLineWidth(width);
        // Narrow characters after all (combining marks, zero widths): the
        // first word fits, so Qt's way gives a different line. Take it.
        if (breakAnywhere && start + line.textLength() >= nextBreak) {
            layout->setTextOption(option);
            line.setLineWidth(width);
        }
        line.setPosition(QPointF(margin, height));
        height += line.height();
        if (line.leading() < 0)
            height += qCeil(line.leading());
    }
    layout->endLayout();
    layout->setTextOption(option);

    const int linesBefore = document->lineCount();
    QTextBlock(block).setLineCount(block.isVisible() ? layout->lineCount() : 0);
    // The text box recounts its scroll range on this signal, asking for
    // rectangles that may lay out further paragraphs; those need not ask again.
    if (document->lineCount() != linesBefore && !m_resizing) {
        m_resizing = true;
        emit const_cast<LongLineLayout *>(this)->documentSizeChanged(documentSize());
        m_resizing = false;
    }
}

} // namespace zorvel
