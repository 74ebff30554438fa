// The messages of the tools and of the program's start-up in the language the locale asks for:
// Bulgarian under a Bulgarian locale, English, exactly as before, under LANG=C. The tools run as
// a teacher runs them; the album format library is also called in-process with a translator.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>

#include <albumformat/AlbumCheck.h>
#include <albumformat/TextRules.h>
#include <translation/Translation.h>

namespace {

constexpr auto kBulgarian = "bg_BG.UTF-8";
constexpr auto kEnglish = "C";

void writeFile(const QString &path, const QByteArray &bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(path));
    QCOMPARE(file.write(bytes), bytes.size());
}

} // namespace

class TranslationTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void toolMessages_data();
    void toolMessages();
    void libraryMessages_data();
    void libraryMessages();

private:
    QTemporaryDir m_dir;
};

void TranslationTest::initTestCase() {
    QVERIFY(m_dir.isValid());
    // An album.json with an unknown key and no questions.
    writeFile(m_dir.filePath("faulty/album.json"), R"({"questions": [], "extra": 1})");
    // A class of one: an unknown colour, an empty photo, no heroes and no archive folder.
    writeFile(m_dir.filePath("source/answers.csv"),
              "Име,Любим цвят,Какво обичаш?\nАна,розовосиньо,Да чета\n");
    writeFile(m_dir.filePath("source/photos/01.jpg"), QByteArray());
}

void TranslationTest::toolMessages_data() {
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("arguments"); // %1 is the fixture folder
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QString>("platform");  // for the program's start-up
    QTest::addColumn<QStringList>("lines"); // each a whole line of stderr
    QTest::addColumn<int>("exitCode");

    const QString check = QStringLiteral(ALBUM_CHECK_BINARY);
    const QString import = QStringLiteral(ALBUM_IMPORT_BINARY);
    const QString zorvel = QStringLiteral(ZORVEL_BINARY);
    const QStringList checkFaulty{QStringLiteral("%1/faulty/album.json")};
    const QStringList importSource{QStringLiteral("%1/source"), QStringLiteral("%1/out")};

    QTest::newRow("album_check usage, Bulgarian")
        << check << QStringList() << kBulgarian << QString()
        << QStringList{"употреба: album_check [--record <файл> [--depfile <файл>]] <album.json>"}
        << 2;
    QTest::newRow("album_check usage, English")
        << check << QStringList() << kEnglish << QString()
        << QStringList{"usage: album_check [--record <file> [--depfile <file>]] <album.json>"} << 2;
    QTest::newRow("album_check faults, Bulgarian")
        << check << checkFaulty << kBulgarian << QString()
        << QStringList{"%1/faulty/album.json: най-горното ниво: непознат ключ „extra“; ключовете "
                       "тук са webAddress, introduction, questions, participants, years",
                       "%1/faulty/album.json: webAddress: липсва",
                       "%1/faulty/album.json: questions: няма въпроси; нужен е поне един"}
        << 1;
    QTest::newRow("album_check faults, English")
        << check << checkFaulty << kEnglish << QString()
        << QStringList{"%1/faulty/album.json: top level: unknown key \"extra\"; the keys here are "
                       "webAddress, introduction, questions, participants, years",
                       "%1/faulty/album.json: webAddress: missing",
                       "%1/faulty/album.json: questions: no questions; at least one is needed"}
        << 1;
    QTest::newRow("album_import faults, Bulgarian")
        << import << importSource << kBulgarian << QString()
        << QStringList{"photos/01.jpg: файлът е празен",
                       "heroes: липсва; сложете в нея картинка на любим герой на всеки съученик "
                       "във файл с името му, както е написано в answers.csv (heroes/<име>.jpg), "
                       "както ги оставя папката с качените във формуляра файлове, или с номера "
                       "му (heroes/01.jpg за първия ред от answers.csv)",
                       "album_import: 4 грешки; нищо не е записано в %1/out"}
        << 1;
    QTest::newRow("album_import faults, English")
        << import << importSource << kEnglish << QString()
        << QStringList{"photos/01.jpg: the file is empty",
                       "heroes: missing; put each classmate's favourite-hero picture there, in a "
                       "file named after them as answers.csv writes the name (heroes/<name>.jpg), "
                       "as a form service's upload folder holds them, or by their number "
                       "(heroes/01.jpg for the first row of answers.csv)",
                       "album_import: 4 problems; nothing was written to %1/out"}
        << 1;
    QTest::newRow("start-up, Bulgarian")
        << zorvel << QStringList() << kBulgarian << "nosuch"
        << QStringList{"zorvel: прозорецът на албума не може да се отвори: няма платформен модул "
                       "на Qt с име „nosuch“. Стартирайте програмата в графична среда или без "
                       "такава: xvfb-run zorvel"}
        << 1;
    QTest::newRow("start-up, English")
        << zorvel << QStringList() << kEnglish << "nosuch"
        << QStringList{"zorvel: cannot open the album window: no Qt platform plugin named "
                       "\"nosuch\". Run it on a desktop session, or without one: xvfb-run zorvel"}
        << 1;
}

void TranslationTest::toolMessages() {
    QFETCH(QString, program);
    QFETCH(QStringList, arguments);
    QFETCH(QString, lang);
    QFETCH(QString, platform);
    QFETCH(QStringList, lines);
    QFETCH(int, exitCode);

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // LANG alone decides, as on a teacher's machine set up in one language.
    for (const char *name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES"})
        environment.remove(QString::fromLatin1(name));
    environment.insert(QStringLiteral("LANG"), lang);
    if (!platform.isEmpty())
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
    QProcess process;
    process.setProcessEnvironment(environment);
    // %1 stands for the fixture folder; replaced, not arg()'d, as most lines have none.
    const auto inFixture = [this](QString text) {
        return text.replace(QStringLiteral("%1"), m_dir.path());
    };
    for (QString &argument : arguments)
        argument = inFixture(argument);
    process.start(program, arguments);
    QVERIFY2(process.waitForFinished(60'000), qPrintable(program));
    const QString output = QString::fromUtf8(process.readAllStandardError());
    const QStringList printed = output.split(u'\n');
    for (const QString &line : std::as_const(lines))
        QVERIFY2(
            printed.contains(inFixture(line)),
            qPrintable(QStringLiteral("missing line:\n%1\nin:\n%2").arg(inFixture(line), output)));
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), exitCode);
}

// The library's messages follow whichever translator the application installed.
void TranslationTest::libraryMessages_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<bool>("translated");
    QTest::addColumn<QString>("emptyText");
    QTest::addColumn<QString>("arrayAlbum");

    const QString bulgarianEmpty = QStringLiteral("празен текст");
    const QString bulgarianArray =
        QStringLiteral("a.json: най-горното ниво: очаква се обект, а има масив");
    const QString englishEmpty = QStringLiteral("empty text");
    const QString englishArray =
        QStringLiteral("a.json: top level: expected an object, found an array");
    QTest::newRow("bg_BG") << "bg_BG" << true << bulgarianEmpty << bulgarianArray;
    QTest::newRow("bg") << "bg" << true << bulgarianEmpty << bulgarianArray;
    QTest::newRow("C") << "C" << false << englishEmpty << englishArray;
    QTest::newRow("en_GB") << "en_GB" << false << englishEmpty << englishArray;
    QTest::newRow("de_DE") << "de_DE" << false << englishEmpty << englishArray;
    // Russian is also written in Cyrillic, but it is not Bulgarian.
    QTest::newRow("ru_RU") << "ru_RU" << false << englishEmpty << englishArray;
}

void TranslationTest::libraryMessages() {
    QFETCH(QString, locale);
    QFETCH(bool, translated);
    QFETCH(QString, emptyText);
    QFETCH(QString, arrayAlbum);

    QTranslator translator;
    QCOMPARE(zorvel::translation::load(translator, QLocale(locale)), translated);
    if (translated)
        QVERIFY(QCoreApplication::installTranslator(&translator));
    const std::optional<QString> problem =
        zorvel::albumformat::textProblem(QString(), zorvel::albumformat::TextKind::Line);
    const zorvel::albumformat::AlbumCheck check =
        zorvel::albumformat::checkAlbumJson("[]", QStringLiteral("a.json"));
    QCoreApplication::removeTranslator(&translator);
    QCOMPARE(problem, std::optional(emptyText));
    QCOMPARE(check.errors, QStringList{arrayAlbum});
}

QTEST_GUILESS_MAIN(TranslationTest)
#include "tst_translation.moc"
