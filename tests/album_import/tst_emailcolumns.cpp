// Parents' e-mail addresses never reach the album: a form's column of addresses is left out, and
// said so in the summary; a question whose answers are mostly addresses stays, with a warning.
#include "AlbumImport.h"
#include "ImportFixtures.h"

#include <QFile>
#include <QTest>
#include <QTranslator>

#include <translation/Translation.h>

using namespace zorvel;
using namespace zorvel::testing;

using Rows = QList<QStringList>;

namespace {

const QString kLeftOut = QStringLiteral(
    " left out: the e-mail addresses a form collects stay out of the album, which the whole "
    "class sees");

// The answers as a CSV file or as Microsoft Forms' workbook.
void writeAnswers(SourceFolder &source, const QString &file, const Rows &table) {
    source.remove(QStringLiteral("answers.csv"));
    if (file.endsWith(QStringLiteral(".xlsx"))) {
        Xlsx::ofText(table).write(source.filePath(file));
        return;
    }
    QString csv;
    for (const QStringList &row : table) {
        QStringList cells;
        for (const QString &cell : row)
            cells << u'"' + QString(cell).replace(u'"', QStringLiteral("\"\"")) + u'"';
        csv += cells.join(u',') + QStringLiteral("\r\n");
    }
    source.write(file, csv.toUtf8());
}

QByteArray albumJson(const SourceFolder &source) {
    QFile file(source.outPath() + QStringLiteral("/album.json"));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("no album.json in %s", qPrintable(source.outPath()));
    return file.readAll();
}

} // namespace

class TestEmailColumns : public QObject {
    Q_OBJECT
private slots:
    void leavesOutEmailColumns_data();
    void leavesOutEmailColumns();
    void warnsOfAddressesUnderAnotherHeading_data();
    void warnsOfAddressesUnderAnotherHeading();
    void saysSoInBulgarian();
};

void TestEmailColumns::leavesOutEmailColumns_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<Rows>("table");
    QTest::addColumn<QStringList>("questions");
    QTest::addColumn<QStringList>("leftOut"); // the summary's lines after the first

    QTest::newRow("Google Forms in English: Email Address after the timestamp")
        << QStringLiteral("answers.csv")
        << Rows{{"Timestamp", "Email Address", "Name", "Favourite colour", "Question"},
                {"9/15/2024 8:30:12", "ana.mum@example.org", "Ana", "blue", "Yes"},
                {"9/15/2024 8:31:40", "bo.dad@example.org", "Bo", "red", "No"},
                {"9/15/2024 8:32:05", "vera.mum@example.org", "Vera", "green", "Yes"}}
        << QStringList{"Question"}
        << QStringList{"answers.csv: column B \"Email Address\"" + kLeftOut};
    QTest::newRow("Google Forms in Bulgarian, as a workbook: Имейл адрес")
        << QStringLiteral("answers.xlsx")
        << Rows{{"Клеймо за време", "Имейл адрес", "Име", "Любим цвят", "Въпрос"},
                {"15.09.2024 8:30:12", "ana.mama@example.org", "Ана", "син", "Да"},
                {"15.09.2024 8:31:40", "bobi.tati@example.org", "Боби", "червен", "Не"},
                {"15.09.2024 8:32:05", "vera.mama@example.org", "Вера", "зелен", "Да"}}
        << QStringList{"Въпрос"}
        << QStringList{"answers.xlsx: column B \"Имейл адрес\"" + kLeftOut};
    QTest::newRow("spelt E-mail address, after the questions, lower case")
        << QStringLiteral("answers.csv")
        << Rows{{"Име", "Любим цвят", "Въпрос", " e-mail  address "},
                {"Ана", "син", "Да", "ana.mama@example.org"},
                {"Боби", "червен", "Не", "bobi.tati@example.org"},
                {"Вера", "зелен", "Да", "vera.mama@example.org"}}
        << QStringList{"Въпрос"}
        << QStringList{"answers.csv: column D \"e-mail  address\"" + kLeftOut};
    QTest::newRow("the form's column and a question headed Имейл: one line each")
        << QStringLiteral("answers.csv")
        << Rows{{"Email address", "Име", "Имейл", "Любим цвят", "Въпрос"},
                {"ana.mama@example.org", "Ана", "ana@example.org", "син", "Да"},
                {"bobi.tati@example.org", "Боби", "-", "червен", "Не"},
                {"vera.mama@example.org", "Вера", "vera@example.org", "зелен", "Да"}}
        << QStringList{"Въпрос"}
        << QStringList{"answers.csv: column A \"Email address\"" + kLeftOut,
                       "answers.csv: column C \"Имейл\"" + kLeftOut};
    QTest::newRow("Microsoft Forms' own Email column")
        << QStringLiteral("answers.xlsx")
        << Rows{{"ID", "Start time", "Completion time", "Email", "Name", "Име", "Любим цвят",
                 "Въпрос"},
                {"1", "t", "t", "ana.mama@example.org", "Ana M", "Ана", "син", "Да"},
                {"2", "t", "t", "bobi.tati@example.org", "Bobi T", "Боби", "червен", "Не"},
                {"3", "t", "t", "vera.mama@example.org", "Vera K", "Вера", "зелен", "Да"}}
        << QStringList{"Въпрос"} << QStringList{"answers.xlsx: column D \"Email\"" + kLeftOut};
    QTest::newRow("Ел. поща, as a teacher may head it")
        << QStringLiteral("answers.csv")
        << Rows{{"Име", "Ел. поща", "Любим цвят", "Въпрос"},
                {"Ана", "ana.mama@example.org", "син", "Да"},
                {"Боби", "bobi.tati@example.org", "червен", "Не"},
                {"Вера", "vera.mama@example.org", "зелен", "Да"}}
        << QStringList{"Въпрос"} << QStringList{"answers.csv: column B \"Ел. поща\"" + kLeftOut};
    QTest::newRow("a question that only mentions e-mail stays a question")
        << QStringLiteral("answers.csv")
        << Rows{{"Име", "Любим цвят", "Пишеш ли имейли?"},
                {"Ана", "син", "Да"},
                {"Боби", "червен", "Не"},
                {"Вера", "зелен", "Да"}}
        << QStringList{"Пишеш ли имейли?"} << QStringList{};
}

void TestEmailColumns::leavesOutEmailColumns() {
    QFETCH(QString, file);
    QFETCH(Rows, table);
    QFETCH(QStringList, questions);
    QFETCH(QStringList, leftOut);
    SourceFolder source;
    writeAnswers(source, file, table);
    const ImportReport report = source.import();
    QVERIFY2(report.succeeded(), qPrintable(lines(report.errors)));
    // No address is left anywhere in what the build reads.
    const QByteArray json = albumJson(source);
    QVERIFY2(!json.contains("@example.org"), json.constData());
    QCOMPARE(readAlbum(source.outPath()).questions, questions);
    QCOMPARE(report.summary.split(u'\n').mid(1), leftOut);
    QCOMPARE(lines(report.warnings), lines({}));
}

// Addresses under a heading of the teacher's own may be what the class wants in its album, so the
// column stays; the teacher is told, with the way to leave it out.
void TestEmailColumns::warnsOfAddressesUnderAnotherHeading_data() {
    QTest::addColumn<QStringList>("answers"); // the column "Контакт", one cell per classmate
    QTest::addColumn<QStringList>("warnings");

    const QString fix = QStringLiteral(
        " are e-mail addresses, which everyone who sees the album would read; unless that is "
        "meant, delete the column, or head it \"Email address\" so that the import leaves it out, "
        "and import again");
    const QString where =
        QStringLiteral("answers.csv: column D \"Контакт\": warning: most of its answers ");
    QTest::newRow("every answer an address")
        << QStringList{"ana.mama@example.org", " bobi@example.org ", "vera@mail.example.org"}
        << QStringList{where + "(3 of 3)" + fix};
    QTest::newRow("two of three: several addresses in a cell, a Cyrillic domain")
        << QStringList{"мама: мария@поща.бг, татко: петър@поща.бг", "-",
                       "Пишете на vera_2015@example.org."}
        << QStringList{where + "(2 of 3)" + fix};
    QTest::newRow("one of three is not most")
        << QStringList{"ana.mama@example.org", "-", "на море"} << QStringList{};
    QTest::newRow("handles are not addresses")
        << QStringList{"@ana_2015", "Ана @ морето", "@bobi"} << QStringList{};
    QTest::newRow("a host without a domain is not an address")
        << QStringList{"ana@home", "bobi@school", "vera@localhost"} << QStringList{};
    QTest::newRow("a one-letter ending is not an address")
        << QStringList{"ana@example.o", "bobi@example.o", "vera@example.o"} << QStringList{};
}

void TestEmailColumns::warnsOfAddressesUnderAnotherHeading() {
    QFETCH(QStringList, answers);
    QFETCH(QStringList, warnings);
    const QStringList names = {"Ана", "Боби", "Вера"};
    Rows table = {{"Име", "Любим цвят", "Въпрос", "Контакт"}};
    for (qsizetype i = 0; i < names.size(); ++i)
        table << QStringList{names.at(i), "син", "Да", answers.at(i)};
    SourceFolder source;
    writeAnswers(source, QStringLiteral("answers.csv"), table);
    const ImportReport report = source.import();
    QVERIFY2(report.succeeded(), qPrintable(lines(report.errors)));
    QCOMPARE(lines(report.warnings), lines(warnings));
    // Never dropped on a guess: the column is still a question, every answer as written.
    const Album album = readAlbum(source.outPath());
    QCOMPARE(album.questions, (QStringList{"Въпрос", "Контакт"}));
    QCOMPARE(album.participants.at(0).answers.at(1), answers.at(0));
}

// A Bulgarian teacher reads both lines in Bulgarian, with the heading that leaves a column out
// written as her form writes it.
void TestEmailColumns::saysSoInBulgarian() {
    SourceFolder source;
    writeAnswers(source, QStringLiteral("answers.csv"),
                 Rows{{"Имейл адрес", "Име", "Любим цвят", "Контакт"},
                      {"ana.mama@example.org", "Ана", "син", "ana@example.org"},
                      {"bobi.tati@example.org", "Боби", "червен", "bobi@example.org"},
                      {"vera.mama@example.org", "Вера", "зелен", "-"}});
    QTranslator translator;
    QVERIFY(translation::load(translator, QLocale(QStringLiteral("bg_BG"))));
    QVERIFY(QCoreApplication::installTranslator(&translator));
    const ImportReport report = source.import();
    QCoreApplication::removeTranslator(&translator);
    QVERIFY2(report.succeeded(), qPrintable(lines(report.errors)));
    QCOMPARE(report.summary.split(u'\n').mid(1),
             QStringList{"answers.csv: колона A \"Имейл адрес\" е пропусната: имейл адресите, "
                         "събрани от формуляра, не влизат в албума, който вижда целият клас"});
    QCOMPARE(lines(report.warnings),
             "answers.csv: колона D \"Контакт\": предупреждение: повечето отговори (2 от 3) са "
             "имейл адреси, които всеки, който разглежда албума, ще прочете; ако това не е "
             "нарочно, изтрийте колоната или ѝ дайте заглавие „Имейл адрес“, за да я пропусне "
             "импортът, и импортирайте отново");
}

QTEST_GUILESS_MAIN(TestEmailColumns)
#include "tst_emailcolumns.moc"
