#include <QCoreApplication>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTextBoundaryFinder>

#include <albumformat/TextRules.h>
#include <algorithm>
#include <numeric>
#include <vector>

namespace zorvel::albumformat {

namespace {

// Characters that show nothing although they are not spaces: fillers some scripts define, and
// the blank braille pattern. Format characters (zero-width space and joiners, soft hyphen,
// byte order mark...) are found by their category.
constexpr char32_t kInvisible[] = {0x115F, 0x1160, 0x2800, 0x3164, 0xFFA0};
constexpr qsizetype kMaxSlip = 2; // edits between a known key and a misspelt one

struct Text {
    Q_DECLARE_TR_FUNCTIONS(TextRules)
};

QString codeOf(char32_t c) {
    return QStringLiteral("U+%1").arg(QString::number(uint(c), 16).toUpper(), 4, QChar(u'0'));
}

QString controlName(char32_t c) {
    const QString code = codeOf(c);
    switch (c) {
    case 0x00:
        return Text::tr("a NUL character (%1)").arg(code);
    case 0x09:
        return Text::tr("a tab (%1)").arg(code);
    case 0x0A:
        return Text::tr("a line break (%1)").arg(code);
    case 0x0D:
        return Text::tr("a carriage return (%1)").arg(code);
    default:
        return Text::tr("a control character (%1)").arg(code);
    }
}

bool invisible(char32_t c) {
    return QChar::isSpace(c) || QChar::category(c) == QChar::Other_Format ||
           std::find(std::begin(kInvisible), std::end(kInvisible), c) != std::end(kInvisible);
}

qsizetype editDistance(const QString &a, const QString &b) {
    std::vector<qsizetype> row(size_t(b.size() + 1));
    std::iota(row.begin(), row.end(), 0);
    for (qsizetype i = 1; i <= a.size(); ++i) {
        qsizetype diagonal = row[0];
        row[0] = i;
        for (qsizetype j = 1; j <= b.size(); ++j) {
            const qsizetype above = row[size_t(j)];
            const qsizetype substitute = diagonal + (a.at(i - 1) == b.at(j - 1) ? 0 : 1);
            row[size_t(j)] = std::min({above + 1, row[size_t(j - 1)] + 1, substitute});
            diagonal = above;
        }
    }
    return row.back();
}

} // namespace

qsizetype visibleLength(const QString &text) {
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype count = 0;
    while (finder.toNextBoundary() > 0)
        ++count;
    return count;
}

std::optional<QString> textProblem(const QString &text, TextKind kind) {
    // Before anything that looks at every character: a text of millions is refused at once.
    if (text.size() > kMaxTextCharacters) {
        const qsizetype characters =
            text.size() -
            std::count_if(text.begin(), text.end(), [](QChar c) { return c.isLowSurrogate(); });
        if (characters > kMaxTextCharacters)
            return Text::tr("%1 characters, more than the %2 a text of the album may have; "
                            "shorten it")
                .arg(characters)
                .arg(kMaxTextCharacters);
    }
    qsizetype position = 0; // in characters (code points), from 1
    bool onlyInvisible = true;
    for (qsizetype i = 0; i < text.size(); ++i) {
        ++position;
        char32_t c = text.at(i).unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() &&
            QChar::isLowSurrogate(text.at(i + 1).unicode())) {
            c = QChar::surrogateToUcs4(text.at(i).unicode(), text.at(i + 1).unicode());
            ++i;
        } else if (QChar::isSurrogate(c)) {
            return Text::tr("a lone UTF-16 surrogate (%1) at character %2: the text is broken "
                            "there; type it again")
                .arg(codeOf(c))
                .arg(position);
        }
        const bool lineBreak =
            c == u'\n' || (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n');
        if (QChar::category(c) == QChar::Other_Control && !(lineBreak && kind == TextKind::Text))
            return Text::tr("%1 at character %2; remove it").arg(controlName(c)).arg(position);
        onlyInvisible = onlyInvisible && invisible(c);
    }
    if (text.trimmed().isEmpty())
        return Text::tr("empty text");
    if (onlyInvisible)
        return Text::tr("only invisible characters; write the text itself");
    if (kind == TextKind::Caption || kind == TextKind::ArchiveCaption) {
        const qsizetype limit =
            kind == TextKind::Caption ? kMaxCaptionCharacters : kMaxArchiveCaptionCharacters;
        const qsizetype length = visibleLength(text);
        if (length > limit)
            return Text::tr("%1 characters; a menu caption here may have at most %2, or the "
                            "menus no longer fit a 1024×768 screen")
                .arg(length)
                .arg(limit);
    }
    return std::nullopt;
}

QString nearestKey(const QString &key, const QStringList &known) {
    QString best;
    qsizetype bestDistance = kMaxSlip + 1;
    for (const QString &candidate : known) {
        const qsizetype distance = editDistance(key.toLower(), candidate.toLower());
        // A slip is judged against the word's length: "ab" is not a slip for "caption".
        if (distance < bestDistance && distance * 3 <= candidate.size()) {
            best = candidate;
            bestDistance = distance;
        }
    }
    return best;
}

QList<DuplicateKey> duplicateKeys(const QByteArray &json) {
    struct Frame {
        bool object = false;
        QVariantList path;
        QHash<QString, qsizetype> keys; // key -> offset
        bool expectingKey = true;
        QString currentKey;
        qsizetype index = 0;
    };
    QList<DuplicateKey> found;
    std::vector<Frame> stack;
    qsizetype i = 0;
    const qsizetype size = json.size();
    const auto childPath = [&stack]() {
        QVariantList path = stack.empty() ? QVariantList() : stack.back().path;
        if (!stack.empty())
            path << (stack.back().object ? QVariant(stack.back().currentKey)
                                         : QVariant(stack.back().index));
        return path;
    };
    while (i < size) {
        const char c = json.at(i);
        if (c == '{' || c == '[') {
            Frame frame;
            frame.object = c == '{';
            frame.path = childPath();
            stack.push_back(std::move(frame));
            ++i;
        } else if (c == '}' || c == ']') {
            stack.pop_back();
            ++i;
        } else if (c == ',') {
            if (!stack.empty()) {
                stack.back().expectingKey = true;
                ++stack.back().index;
            }
            ++i;
        } else if (c == '"') {
            const qsizetype start = i;
            for (++i; i < size && json.at(i) != '"'; ++i) {
                if (json.at(i) == '\\')
                    ++i;
            }
            ++i; // past the closing quote
            if (!stack.empty() && stack.back().object && stack.back().expectingKey) {
                // The parser already read this string; it decodes the escapes the same way.
                const QString key = QJsonDocument::fromJson("[" + json.mid(start, i - start) + "]")
                                        .array()
                                        .at(0)
                                        .toString();
                Frame &frame = stack.back();
                if (const auto first = frame.keys.constFind(key); first != frame.keys.cend())
                    found.append({frame.path, key, *first, start});
                else
                    frame.keys.insert(key, start);
                frame.currentKey = key;
                frame.expectingKey = false;
            }
        } else {
            ++i; // ':', white space, numbers, true, false, null
        }
    }
    return found;
}

} // namespace zorvel::albumformat
