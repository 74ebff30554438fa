#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <memory>
#include <utility>
#include <variant>

namespace zorvel::albumformat {

// A JSON value that keeps its keys in the order they were added, so the album the import writes
// reads like a hand-kept album.json (QJsonObject would sort the keys).
class OrderedJson {
public:
    using Members = QList<std::pair<QString, OrderedJson>>;
    using Elements = QList<OrderedJson>;

    OrderedJson(const QString &text)
        : m_value(text) {}
    OrderedJson(int number)
        : m_value(number) {}
    static OrderedJson object() { return OrderedJson(Members{}); }
    static OrderedJson array() { return OrderedJson(Elements{}); }

    OrderedJson &add(const QString &key, const OrderedJson &value); // on an object
    OrderedJson &append(const OrderedJson &value);                  // on an array

    // Two-space indentation, one member or element per line, non-ASCII text as UTF-8: the
    // layout of album/album.json.
    QByteArray toUtf8() const;

private:
    explicit OrderedJson(Members members)
        : m_value(std::move(members)) {}
    explicit OrderedJson(Elements elements)
        : m_value(std::move(elements)) {}
    void write(QByteArray &out, int depth) const;

    std::variant<QString, int, Members, Elements> m_value;
};

} // namespace zorvel::albumformat
