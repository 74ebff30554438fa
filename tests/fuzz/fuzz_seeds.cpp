// fuzz_seeds --seeds DIR        the seed corpus of every harness, in DIR/<harness>/: sound inputs
//                               and the small hostile ones
// fuzz_seeds --regressions DIR  only the small hostile inputs, as tests/fuzz/corpus keeps them
// fuzz_seeds --large DIR        only the large hostile inputs, which each harness reads once
//                               before it fuzzes (mutating inputs of megabytes is too slow)
// fuzz_seeds --cases DIR        the folder of every hostile case, for scripts/hostile.sh, with
//                               DIR/cases.tsv: name, tool, errors, first error
//
// Sound inputs come from the same generators the tests use; each hostile case also becomes an
// input of the harness that reads its kind of file, so the fuzzers start from what once hurt.
#include "HostileInputs.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QImageWriter>
#include <QStringEncoder>

#include <cstdio>

using namespace zorvel;

namespace {

constexpr qsizetype kSmallRegression = 4096;

bool write(const QString &path, const QByteArray &bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray utf16(const QString &text, QStringConverter::Encoding encoding, const char *bom) {
    QStringEncoder encoder(encoding);
    return QByteArray(bom) + QByteArray(encoder(text));
}

// Sound inputs for each harness, from the test generators.
QList<std::pair<QString, QByteArray>> soundSeeds() {
    QList<std::pair<QString, QByteArray>> seeds;
    const QString csv =
        QString::fromUtf8(hostile::kStandardHeader) + hostile::kStandardRows.join(QString());
    QString semicolons = csv;
    semicolons.replace(u',', u';');
    const QString quoted =
        QStringLiteral("Име;Любим цвят;Любим виц\r\n"
                       "Ана;\"0, 153, 0\";\"Първи ред;\r\nвтори \"\"ред\"\"\"\r\n"
                       "Борис;rgb(1 2 3);-\r\n");
    for (const QByteArray &bytes :
         {csv.toUtf8(), QByteArray("\xEF\xBB\xBF") + csv.toUtf8(), semicolons.toUtf8(),
          quoted.toUtf8(), utf16(quoted, QStringConverter::Utf16LE, "\xFF\xFE"),
          QByteArray("Timestamp\tName\tFavourite colour\tQuestion\nt\tAnn\tlight blue\tYes\n")}) {
        seeds.append({QStringLiteral("csv"), bytes});
        seeds.append({QStringLiteral("import"), bytes});
    }
    for (const char *colour : {"0, 153, 0", "rgb(255;0;0)", "1 2 3", "#336699", "#abc", "червена",
                               "светло-синьо", "Light Blue", "transparent", "#12345"})
        seeds.append({QStringLiteral("colour"), QByteArray(colour)});
    seeds.append({QStringLiteral("album"), hostile::standardAlbumJson()});
    QByteArray described = hostile::standardAlbumJson();
    described.replace("\"hero\": \"pictures/hero.jpg\"}",
                      "\"hero\": \"pictures/hero.jpg\", \"photoDescription\": \"Момиче.\"}");
    seeds.append({QStringLiteral("album"), described});
    for (const char *format : {"jpeg", "png", "gif", "bmp", "webp", "tiff"})
        if (QImageWriter::supportedImageFormats().contains(format))
            seeds.append({QStringLiteral("picture"), hostile::drawnPicture(format, QSize(12, 9))});
    // Sound pictures that make their decoders talk: the tools keep those lines to themselves.
    seeds.append({QStringLiteral("picture"), hostile::tiffWithUnknownTag()});
    seeds.append({QStringLiteral("picture"), hostile::jpegWithDamagedProfile()});
    return seeds;
}

} // namespace

int main(int argc, char *argv[]) {
    QCoreApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 3) {
        std::fputs(
            "usage: fuzz_seeds --seeds DIR | --regressions DIR | --large DIR | --cases DIR\n",
            stderr);
        return 2;
    }
    const QString mode = arguments.at(1);
    const QDir out(arguments.at(2));
    const QList<hostile::Case> cases = hostile::cases();

    if (mode == u"--cases") {
        QByteArray table;
        for (const hostile::Case &hostileCase : cases) {
            if (!hostile::writeCase(hostileCase, out.filePath(hostileCase.name)))
                return 1;
            table +=
                (QStringList{hostileCase.name,
                             hostileCase.tool == hostile::Tool::Import ? "import" : "check",
                             QString::number(hostileCase.errors), hostileCase.firstError.left(200)}
                     .join(u'\t') +
                 u'\n')
                    .toUtf8();
        }
        return write(out.filePath(QStringLiteral("cases.tsv")), table) ? 0 : 1;
    }
    if (mode != u"--seeds" && mode != u"--regressions" && mode != u"--large") {
        std::fputs(
            "usage: fuzz_seeds --seeds DIR | --regressions DIR | --large DIR | --cases DIR\n",
            stderr);
        return 2;
    }
    QList<std::pair<QString, QByteArray>> seeds;
    for (const hostile::Case &hostileCase : cases) {
        if (hostileCase.harness.isEmpty())
            continue;
        const QByteArray seed =
            hostileCase.seed.isEmpty() ? hostileCase.files.first().bytes : hostileCase.seed;
        if ((mode == u"--large") == (seed.size() > kSmallRegression)) {
            seeds.append({hostileCase.harness, seed});
            if (hostileCase.harness == u"import")
                seeds.append({QStringLiteral("csv"), seed});
        }
    }
    if (mode == u"--seeds")
        seeds += soundSeeds();
    // Named by content, as libFuzzer names what it finds.
    for (const auto &[harness, bytes] : seeds) {
        const QString name =
            QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex());
        if (!write(out.filePath(harness + u'/' + name), bytes))
            return 1;
    }
    return 0;
}
