#include "ui/EmojiFace.h"

#include <QFont>
#include <QFontInfo>
#include <QPlainTextEdit>
#include <QRawFont>
#include <QTextBlock>
#include <QTextDocument>

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

namespace zorvel {

namespace {

constexpr char32_t kPlaneSize = 0x10000;

enum Known : quint8 { Unknown, Drawn, Missing };

// What was learnt of a face's characters in the Basic Multilingual Plane, one entry each. The
// same face serves every window of the process, and so does what was learnt of it: a window
// made afresh, or a pasted megabyte, looks up each distinct character once. Plain data, so
// nothing of the font machinery outlives the application.
std::vector<quint8> &knownCharacters(const QFont &font) {
    static std::map<QString, std::vector<quint8>> known;
    std::vector<quint8> &ofFace = known[font.key()];
    if (ofFace.empty())
        ofFace.assign(kPlaneSize, Unknown);
    return ofFace;
}

// Line and paragraph breaks are never looked up in a face.
bool isBreak(char32_t c) {
    return c == u'\n' || c == u'\r' || c == QChar::LineSeparator || c == QChar::ParagraphSeparator;
}

} // namespace

EmojiFace::EmojiFace(QPlainTextEdit *textBox, const QString &emojiFamily)
    : QObject(textBox)
    , m_textBox(textBox)
    , m_emojiFamily(emojiFamily) {
    QTextDocument *document = textBox->document();
    // An edit is seen before the text box lays it out, and acted on once the document is
    // consistent again, before anything is drawn.
    connect(document, &QTextDocument::contentsChange, this, [this](int from, int, int added) {
        if (!m_named && !m_needed && !m_settingText && added > 0)
            m_needed = !faceDrawsAdded(from, added);
    });
    connect(document, &QTextDocument::contentsChanged, this, [this] {
        if (m_needed)
            nameEmojiFace();
    });
}

EmojiFace::~EmojiFace() = default;

void EmojiFace::setText(const QString &text) {
    if (!m_named && !faceDrawsAll(text))
        nameEmojiFace();
    m_settingText = true;
    m_textBox->setPlainText(text);
    m_settingText = false;
}

bool EmojiFace::faceDrawsAll(QStringView text) {
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        char32_t c = text[i].unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < size && text[i + 1].isLowSurrogate())
            c = QChar::surrogateToUcs4(char16_t(c), text[++i].unicode());
        if (!isBreak(c) && !faceDraws(c))
            return false;
    }
    return true;
}

bool EmojiFace::faceDraws(char32_t character) {
    if (character >= kPlaneSize)
        return face().supportsCharacter(character);
    if (!m_known)
        m_known = &knownCharacters(m_textBox->font());
    quint8 &known = (*m_known)[character];
    if (known == Unknown)
        known = face().supportsCharacter(character) ? Drawn : Missing;
    return known == Drawn;
}

// The text face itself, without fallbacks.
const QRawFont &EmojiFace::face() {
    if (!m_face)
        m_face = std::make_unique<QRawFont>(QRawFont::fromFont(m_textBox->font()));
    return *m_face;
}

bool EmojiFace::faceDrawsAdded(int from, int added) {
    const int end = from + added;
    for (QTextBlock block = m_textBox->document()->findBlock(from);
         block.isValid() && block.position() < end; block = block.next()) {
        const QString text = block.text();
        const qsizetype start = std::max(0, from - block.position());
        const qsizetype stop = std::min<qsizetype>(text.size(), end - block.position());
        if (start < stop && !faceDrawsAll(QStringView(text).sliced(start, stop - start)))
            return false;
    }
    return true;
}

// The face the text box's font resolves to on this system (itself, its metric twin or a
// fallback) is named before the emoji face: a family that is not installed is passed over, and
// the next one becomes the face of all text, which must not be the emoji face. Without the
// emoji face installed, emoji fall back as they would without it.
void EmojiFace::nameEmojiFace() {
    m_named = true;
    m_needed = false;
    disconnect(m_textBox->document(), nullptr, this, nullptr);
    m_face.reset();
    QFont font = m_textBox->font();
    font.setFamilies({font.family(), QFontInfo(font).family(), m_emojiFamily});
    m_textBox->setFont(font);
}

} // namespace zorvel
