#pragma once

// Emoji in the text box, drawn in colour from the emoji face that comes with the program.
//
// Qt draws a character the text face lacks from the first of the font's other families that
// has it, before fontconfig's own fallback, which here reaches a face with black outlines of
// most emoji (DejaVu Sans) first. So the text box names the colour emoji face among its
// families, after its own face. But a font that names a second family makes Qt work out
// fontconfig's whole fallback list for every script its text is in, at the first layout,
// whether the text needs a fallback or not: a noticeable share of start-up. So the text box
// starts with its face alone and names the emoji face from the moment its text first holds a
// character that face cannot draw, before that text is laid out or drawn. Text whose every
// character the face draws itself is drawn the same either way: Qt asks a font's other
// families only for characters its face lacks.

#include <QObject>
#include <QString>
#include <QStringView>

#include <memory>
#include <vector>

class QPlainTextEdit;
class QRawFont;

namespace zorvel {

class EmojiFace : public QObject {
    Q_OBJECT

public:
    // Follows textBox, which has its face alone (and its document) already, and gives it
    // emojiFamily after its face once its text needs it.
    EmojiFace(QPlainTextEdit *textBox, const QString &emojiFamily);
    ~EmojiFace() override;

    // Replaces the text box's text, naming the emoji face first if the text needs it, so that
    // the text is laid out once, with it. Typed and pasted text is followed as it comes.
    void setText(const QString &text);

    // Whether the text box names the emoji face yet.
    bool named() const { return m_named; }

private:
    bool faceDrawsAll(QStringView text);
    bool faceDrawsAdded(int from, int added);
    bool faceDraws(char32_t character);
    const QRawFont &face();
    void nameEmojiFace();

    QPlainTextEdit *m_textBox;
    QString m_emojiFamily;
    bool m_named = false;
    // Set by an edit whose text needs the emoji face; acted on once the edit is complete.
    bool m_needed = false;
    // While setText() puts in text it has looked at already.
    bool m_settingText = false;
    std::unique_ptr<QRawFont> m_face;
    // What is known of the face's characters, shared by every text box with this face.
    std::vector<quint8> *m_known = nullptr;
};

} // namespace zorvel
