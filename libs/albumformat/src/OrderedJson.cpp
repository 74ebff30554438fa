#include "OrderedJson.h"

namespace zorvel::albumformat {
namespace {

constexpr int kIndent = 2;
constexpr char16_t kFirstPrintable = 0x20;

void writeString(QByteArray &out, const QString &text) {
    QString escaped;
    escaped.reserve(text.size() + 2);
    escaped += u'"';
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text.at(i);
        // A surrogate without its partner has no UTF-8 form: written escaped, it reads back as
        // it was, and the check can name it, instead of it turning silently into another
        // character.
        const bool paired =
            (ch.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) ||
            (ch.isLowSurrogate() && i > 0 && text.at(i - 1).isHighSurrogate());
        if (ch.isSurrogate() && !paired) {
            escaped += QStringLiteral("\\u%1").arg(ch.unicode(), 4, 16, QChar(u'0'));
            continue;
        }
        switch (ch.unicode()) {
        case u'"':
            escaped += QLatin1StringView("\\\"");
            break;
        case u'\\':
            escaped += QLatin1StringView("\\\\");
            break;
        case u'\n':
            escaped += QLatin1StringView("\\n");
            break;
        case u'\r':
            escaped += QLatin1StringView("\\r");
            break;
        case u'\t':
            escaped += QLatin1StringView("\\t");
            break;
        default:
            if (ch.unicode() < kFirstPrintable)
                escaped += QStringLiteral("\\u%1").arg(ch.unicode(), 4, 16, QChar(u'0'));
            else
                escaped += ch;
        }
    }
    escaped += u'"';
    out += escaped.toUtf8();
}

} // namespace

OrderedJson &OrderedJson::add(const QString &key, const OrderedJson &value) {
    std::get<Members>(m_value).append({key, value});
    return *this;
}

OrderedJson &OrderedJson::append(const OrderedJson &value) {
    std::get<Elements>(m_value).append(value);
    return *this;
}

QByteArray OrderedJson::toUtf8() const {
    QByteArray out;
    write(out, 0);
    out += '\n';
    return out;
}

void OrderedJson::write(QByteArray &out, int depth) const {
    const QByteArray inner((depth + 1) * kIndent, ' ');
    const QByteArray outer(depth * kIndent, ' ');
    if (const auto *text = std::get_if<QString>(&m_value)) {
        writeString(out, *text);
    } else if (const auto *number = std::get_if<int>(&m_value)) {
        out += QByteArray::number(*number);
    } else if (const auto *members = std::get_if<Members>(&m_value)) {
        if (members->isEmpty()) {
            out += "{}";
            return;
        }
        out += "{\n";
        for (qsizetype i = 0; i < members->size(); ++i) {
            out += inner;
            writeString(out, members->at(i).first);
            out += ": ";
            members->at(i).second.write(out, depth + 1);
            out += i + 1 < members->size() ? ",\n" : "\n";
        }
        out += outer + "}";
    } else {
        const auto &elements = std::get<Elements>(m_value);
        if (elements.isEmpty()) {
            out += "[]";
            return;
        }
        out += "[\n";
        for (qsizetype i = 0; i < elements.size(); ++i) {
            out += inner;
            elements.at(i).write(out, depth + 1);
            out += i + 1 < elements.size() ? ",\n" : "\n";
        }
        out += outer + "]";
    }
}

} // namespace zorvel::albumformat
