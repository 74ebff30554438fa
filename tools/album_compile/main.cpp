// album_compile <album.json> <out.cpp>
//
// Writes C++ that fills the program's Album with what albumformat::parseAlbum()
// reads from the JSON, so the program starts with its texts ready instead of parsing them.
// Every string becomes a QStringLiteral: static data, nothing decoded or
// allocated at run time. The output is plain ASCII whatever the album holds,
// so any compiler reads it the same way.
#include <QFile>

#include <albumformat/AlbumJson.h>
#include <optional>
#include <toolkit/SafeFile.h>
#include <toolkit/Tool.h>

namespace {

using namespace zorvel::albumformat;
using zorvel::toolkit::kExitProblems;

// The text as a C++ string literal, or nothing when it holds a lone
// surrogate: the JSON parser lets one through, but C++ has no way to spell it.
std::optional<QByteArray> literal(const QString &text) {
    QByteArray out = "QStringLiteral(\"";
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t unit = text.at(i).unicode();
        if (QChar::isHighSurrogate(unit) && i + 1 < text.size() &&
            QChar::isLowSurrogate(text.at(i + 1).unicode())) {
            const char32_t point = QChar::surrogateToUcs4(unit, text.at(i + 1).unicode());
            out += "\\U" + QByteArray::number(uint(point), 16).rightJustified(8, '0');
            ++i;
        } else if (QChar::isSurrogate(unit)) {
            return std::nullopt;
        } else if (unit == u'"' || unit == u'\\' || unit == u'?') {
            // '?' too, so no "??x" can ever read as a trigraph.
            out += '\\';
            out += char(unit);
        } else if (unit >= 0x20 && unit < 0x7f) {
            out += char(unit);
        } else if (unit < 0x80) {
            // Octal escapes stop after three digits; a hex escape would swallow
            // any hex digit that follows it.
            out += '\\' + QByteArray::number(uint(unit), 8).rightJustified(3, '0');
        } else {
            out += "\\u" + QByteArray::number(uint(unit), 16).rightJustified(4, '0');
        }
    }
    out += "\")";
    return out;
}

class Writer {
public:
    // Appends the literal for text; a text that cannot be written is named in
    // the error, and the output is abandoned.
    void string(const QString &text, const QString &where) {
        if (const std::optional<QByteArray> spelled = literal(text))
            m_out += *spelled;
        else if (m_error.isEmpty())
            m_error = where + QStringLiteral(": a lone UTF-16 surrogate cannot be compiled in");
    }

    void strings(const QStringList &list, const QString &where, const QByteArray &indent) {
        m_out += "{\n";
        for (qsizetype i = 0; i < list.size(); ++i) {
            m_out += indent + "    ";
            string(list.at(i), QStringLiteral("%1[%2]").arg(where).arg(i));
            m_out += ",\n";
        }
        m_out += indent + "}";
    }

    void raw(const QByteArray &code) { m_out += code; }

    QByteArray code() const { return m_out; }
    QString error() const { return m_error; }

private:
    QByteArray m_out;
    QString m_error;
};

QByteArray number(int value) {
    return QByteArray::number(value);
}

Writer compiledAlbum(const Album &album) {
    Writer w;
    w.raw("// Made by album_compile from album.json at build time. Edit the JSON, not this.\n"
          "#include \"content/BuiltInAlbum.h\"\n\n"
          "namespace zorvel {\n\n"
          "void fillBuiltInAlbum(Album &album) {\n"
          "    album.webAddress = ");
    w.string(album.webAddress, QStringLiteral("webAddress"));
    w.raw(";\n    album.introduction = ");
    w.string(album.introduction, QStringLiteral("introduction"));
    w.raw(";\n    album.questions = ");
    w.strings(album.questions, QStringLiteral("questions"), "    ");
    w.raw(";\n    album.participants = {\n");
    for (qsizetype k = 0; k < album.participants.size(); ++k) {
        const Participant &p = album.participants.at(k);
        const QString where = QStringLiteral("participants[%1]").arg(k);
        w.raw("        {");
        w.string(p.caption, where + QStringLiteral(".caption"));
        w.raw(",\n         ");
        w.strings(p.answers, where + QStringLiteral(".answers"), "         ");
        w.raw(",\n         Rgb{" + number(p.colour.red) + ", " + number(p.colour.green) + ", " +
              number(p.colour.blue) + "},\n         ");
        w.string(p.photo, where + QStringLiteral(".photo"));
        w.raw(",\n         ");
        w.string(p.hero, where + QStringLiteral(".hero"));
        w.raw(",\n         ");
        w.string(p.photoDescription, where + QStringLiteral(".photoDescription"));
        w.raw(",\n         ");
        w.string(p.heroDescription, where + QStringLiteral(".heroDescription"));
        // The last member, spelt out only where the album gives it, so an album without colour
        // words compiles to the very same source.
        if (!p.colourName.isEmpty()) {
            w.raw(",\n         ");
            w.string(p.colourName, where + QStringLiteral(".colourName"));
        }
        w.raw("},\n");
    }
    w.raw("    };\n    album.years = {\n");
    for (qsizetype y = 0; y < album.years.size(); ++y) {
        const SchoolYear &year = album.years.at(y);
        const QString where = QStringLiteral("years[%1]").arg(y);
        w.raw("        {");
        w.string(year.caption, where + QStringLiteral(".caption"));
        w.raw(",\n         {\n");
        for (qsizetype n = 0; n < year.photos.size(); ++n) {
            const QString photo = where + QStringLiteral(".photos[%1]").arg(n);
            w.raw("             {");
            w.string(year.photos.at(n).caption, photo + QStringLiteral(".caption"));
            w.raw(", ");
            w.string(year.photos.at(n).picture, photo + QStringLiteral(".picture"));
            w.raw(", ");
            w.string(year.photos.at(n).description, photo + QStringLiteral(".description"));
            w.raw("},\n");
        }
        w.raw("         }},\n");
    }
    w.raw("    };\n}\n\n} // namespace zorvel\n");
    return w;
}

int fail(const QString &message) {
    return zorvel::toolkit::report({message});
}

} // namespace

int main(int argc, char *argv[]) {
    return zorvel::toolkit::runTool(argc, argv, [](const QStringList &arguments) {
        if (arguments.size() != 2)
            return zorvel::toolkit::usage("usage: album_compile <album.json> <out.cpp>\n");
        const QString &jsonPath = arguments.at(0);
        const QString &outPath = arguments.at(1);

        QFile json(jsonPath);
        if (!json.open(QIODevice::ReadOnly))
            return fail(QStringLiteral("%1: %2").arg(jsonPath, json.errorString()));
        Album album;
        QString error;
        if (!parseAlbum(json.readAll(), &album, &error))
            return fail(QStringLiteral("%1: %2").arg(jsonPath, error));

        const Writer written = compiledAlbum(album);
        if (!written.error().isEmpty())
            return fail(QStringLiteral("%1: %2").arg(jsonPath, written.error()));

        // Written whole or not at all, so a failed run never leaves half a source.
        if (!zorvel::toolkit::writeFileSafely(outPath, written.code(), &error))
            return fail(error);
        return zorvel::toolkit::kExitSuccess;
    });
}
