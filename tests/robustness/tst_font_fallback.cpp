// The window on a system without Times New Roman or a metric twin of it: the
// Debian case without fonts-liberation2, where fontconfig knows only DejaVu.
// The captions must still be set in a serif face and fit their labels.
//
// fontconfig reads its configuration once, when Qt first asks for fonts, so
// main() points it at a configuration of its own before QApplication exists:
// the system's rules (aliases, generic families) with DejaVu as the only font
// folder.

#include "content/Album.h"
#include "ui/IT_Danni_Zorvel.h"

#include <QApplication>
#include <QDirIterator>
#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <memory>

using namespace zorvel;

namespace {

constexpr auto kFontRoot = "/usr/share/fonts";
constexpr auto kFallbackFile = "DejaVuSerif.ttf";

// The folder holding DejaVu Serif, or empty; found before the application
// starts, so that fontconfig sees only that folder.
QString g_fallbackFolder;

// The folder holding DejaVu Serif, or empty.
QString dejaVuFolder() {
    QDirIterator it(QLatin1String(kFontRoot), {QLatin1String(kFallbackFile)}, QDir::Files,
                    QDirIterator::Subdirectories);
    return it.hasNext() ? QFileInfo(it.next()).path() : QString();
}

bool writeFontConfig(const QString &path, const QString &fontFolder, const QString &cacheFolder) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    const QString config =
        QStringLiteral("<?xml version=\"1.0\"?>\n"
                       "<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">\n"
                       "<fontconfig>\n"
                       "  <dir>%1</dir>\n"
                       "  <cachedir>%2</cachedir>\n"
                       "  <include ignore_missing=\"yes\">/etc/fonts/conf.d</include>\n"
                       "</fontconfig>\n");
    return file.write(
               config.arg(fontFolder.toHtmlEscaped(), cacheFolder.toHtmlEscaped()).toUtf8()) > 0;
}

QString resolvedFamily(const QString &family) {
    return QFontInfo(QFont(family)).family();
}

} // namespace

class TestFontFallback : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void fallbackIsSerif();
    void captionsFit_data();
    void captionsFit();
    void emojiWithoutTheEmojiFace();

private:
    std::unique_ptr<IT_Danni_Zorvel> m_window;
};

void TestFontFallback::initTestCase() {
    if (g_fallbackFolder.isEmpty())
        QSKIP("DejaVu Serif is not installed (fonts-dejavu-core): no fallback face to stage");
    // The situation under test really holds: neither Times New Roman nor its
    // twin can be found, and DejaVu Serif can.
    const QStringList families = QFontDatabase::families();
    QVERIFY2(families.contains(QStringLiteral("DejaVu Serif")), qPrintable(families.join(u", ")));
    QVERIFY(!families.contains(QStringLiteral("Times New Roman")));
    QVERIFY(!families.contains(QStringLiteral("Liberation Serif")));

    m_window = std::make_unique<IT_Danni_Zorvel>(Album::builtIn());
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

void TestFontFallback::cleanupTestCase() {
    m_window.reset();
}

void TestFontFallback::fallbackIsSerif() {
    const QString serif = resolvedFamily(QStringLiteral("serif"));
    QVERIFY(serif != resolvedFamily(QStringLiteral("sans-serif")));
    for (QLabel *label : m_window->findChildren<QLabel *>()) {
        if (label->text().isEmpty())
            continue; // picture panels
        QCOMPARE(QFontInfo(label->font()).family(), serif);
    }
}

void TestFontFallback::captionsFit_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("width");
    QTest::newRow("heading") << "Label1(0)"
                             << "ИТ - зорвел" << 137;
    QTest::newRow("photo caption") << "Label1(1)"
                                   << "Примерна снимка" << 161;
    QTest::newRow("hero caption") << "Label1(2)"
                                  << "Любим герой" << 161;
    QTest::newRow("colour swatch") << "Label1(3)"
                                   << "Предпочитан цвят" << 137;
}

void TestFontFallback::captionsFit() {
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(int, width);

    auto *label = m_window->findChild<QLabel *>(name);
    QVERIFY(label);
    QCOMPARE(label->text(), caption);
    QCOMPARE(label->width(), width);
    QCOMPARE(label->font().pointSize(), 12);
    const int advance = QFontMetrics(label->font()).horizontalAdvance(caption);
    QVERIFY2(advance <= width, qPrintable(QStringLiteral("\"%1\" in %2 needs %3 px of %4")
                                              .arg(caption, QFontInfo(label->font()).family())
                                              .arg(advance)
                                              .arg(width)));
}

// Without the colour emoji face (not installed here), the text box keeps the serif fallback for
// its text and draws emoji with whatever face has them.
void TestFontFallback::emojiWithoutTheEmojiFace() {
    QVERIFY(!QFontDatabase::families().contains(QStringLiteral("Noto Color Emoji")));
    auto *text = m_window->findChild<QPlainTextEdit *>(QStringLiteral("Text1(0)"));
    QVERIFY(text);
    QCOMPARE(QFontInfo(text->font()).family(), resolvedFamily(QStringLiteral("serif")));
    const QString answer = QStringLiteral("Смях 😂❤️🎨🐱");
    text->setPlainText(answer);
    QCOMPARE(text->toPlainText(), answer);
    // Something is drawn where the emoji stand, after the word.
    const QImage drawn = text->viewport()->grab().toImage();
    const QFontMetrics metrics(text->font());
    const int from = int(text->document()->documentMargin()) +
                     metrics.horizontalAdvance(QStringLiteral("Смях ")) + 1;
    const QColor paper = drawn.pixelColor(drawn.width() - 1, drawn.height() - 1);
    int ink = 0;
    for (int y = 0; y < metrics.height() + 8 && y < drawn.height(); ++y)
        for (int x = from; x < drawn.width(); ++x)
            ink += drawn.pixelColor(x, y) != paper ? 1 : 0;
    QVERIFY2(ink > 0, "nothing drawn for the emoji");
}

int main(int argc, char *argv[]) {
    QTemporaryDir scratch;
    if (!scratch.isValid()) {
        std::fprintf(stderr, "no temporary folder for the font configuration\n");
        return 1;
    }
    // Without DejaVu Serif there is no fallback to stage: the test skips.
    g_fallbackFolder = dejaVuFolder();
    if (!g_fallbackFolder.isEmpty()) {
        const QString config = scratch.filePath(QStringLiteral("fonts.conf"));
        if (!writeFontConfig(config, g_fallbackFolder, scratch.filePath(QStringLiteral("cache"))))
            return 1;
        qputenv("FONTCONFIG_FILE", QFile::encodeName(config));
    }

    QApplication app(argc, argv);
    // As QTEST_MAIN does, and as the other window tests run.
    QApplication::setAttribute(Qt::AA_Use96Dpi, true);
    TestFontFallback test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_font_fallback.moc"
