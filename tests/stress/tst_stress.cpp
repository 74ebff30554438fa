// A long session in one process: menu commands chosen by a seeded generator
// from every participant and archive photo, some given twice in a row, with
// text typed or pasted into the text box between some. It looks for memory
// that keeps growing once every picture has been seen, and, built with
// AddressSanitizer and UndefinedBehaviorSanitizer (scripts/stress.sh), for
// memory errors and undefined behaviour anywhere on those paths over a
// hundred thousand commands.

#include "AlbumWindow.h"
#include "ProcessMemory.h"
#include "content/Album.h"
#include "ui/IT_Danni_Zorvel.h"
#include "views/Views.h"

#include <QAction>
#include <QClipboard>
#include <QMenu>
#include <QPlainTextEdit>
#include <QRandomGenerator>
#include <QTest>

using namespace zorvel;

namespace {

// By then every picture has been decoded and every cache has its working set.
constexpr int kWarmUpCommands = 1'000;
constexpr qint64 kAllowedGrowthKiB = 1024;
constexpr quint32 kSeed = 0x5EED'2024;
constexpr int kRepeatPercent = 10;
constexpr int kTypePercent = 3;
constexpr int kPastePercent = 1;
constexpr int kPasteRepeats = 100; // a pasted snippet comes this many times over
constexpr int kProgressEvery = 10'000;

// What a user might type between commands: Latin, Cyrillic, CJK, an emoji
// (a surrogate pair), right-to-left text and control characters.
const QString kTypedSnippets[] = {
    QStringLiteral("typed by hand "),  QStringLiteral("Здравей, зорвел! "),
    QStringLiteral("你好，世界"),      QStringLiteral("\U0001F600\U0001F44D"),
    QStringLiteral("שלום עולם مرحبا"), QStringLiteral("tab\there\nnew line\r"),
};

#if defined(__SANITIZE_ADDRESS__)
// AddressSanitizer's allocator holds freed blocks back (its quarantine) and
// keeps records of its own, so under it resident memory climbs all run long
// whatever the program does; what the program itself holds is the
// allocator's count of live bytes.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif

// Under the sanitizers every command is searched for memory errors, so the
// run is long. The ordinary build only watches resident memory: 19,000
// commands after the warm-up turn a leak of 64 bytes a command into more
// than the growth allowed (a smaller one is LeakSanitizer's to find).
constexpr int kCommands = kSanitized ? 100'000 : 20'000;

qint64 liveHeapKiB() {
#if defined(__SANITIZE_ADDRESS__)
    return qint64(__sanitizer_get_current_allocated_bytes() / 1024);
#else
    return -1;
#endif
}

qint64 residentKiB() {
    return zorvel::testing::procStatusKiB("VmRSS");
}

struct Command {
    QAction *action = nullptr;
    QString expectedText; // what the text box shows afterwards, "\n" line breaks
};

} // namespace

class TestStress : public QObject {
    Q_OBJECT

private slots:
    void manyCommands();

private:
    QList<Command> allCommands(IT_Danni_Zorvel &window) const;
    void type(QPlainTextEdit *text, const QString &snippet) const;
};

QList<Command> TestStress::allCommands(IT_Danni_Zorvel &window) const {
    const Album &album = Album::builtIn();
    QList<Command> commands;
    for (int k = 0; k < album.participants.size(); ++k) {
        commands.append(
            {window.findChild<QAction *>(QStringLiteral("Uchastnik(%1)").arg(k)),
             participantText(album, k).replace(QStringLiteral("\r\n"), QStringLiteral("\n"))});
    }
    // The archive menu holds five years at most.
    for (int y = 0; y < std::min<qsizetype>(album.years.size(), 5); ++y) {
        const QString title =
            archiveTitle(window.findChild<QMenu *>(QStringLiteral("godi(%1)").arg(y))->title());
        for (int n = 0; n < album.years.at(y).photos.size(); ++n) {
            commands.append(
                {window.findChild<QAction *>(zorvel::testing::archiveItem(y, n)), title});
        }
    }
    return commands;
}

void TestStress::type(QPlainTextEdit *text, const QString &snippet) const {
    // One key event per character (a surrogate pair stays together): Qt 6.4's
    // keyClicks sends each character as Latin-1.
    for (qsizetype i = 0; i < snippet.size(); ++i) {
        const qsizetype length = snippet.at(i).isHighSurrogate() ? 2 : 1;
        QTest::sendKeyEvent(QTest::Click, text, Qt::Key_unknown, snippet.mid(i, length),
                            Qt::NoModifier);
        i += length - 1;
    }
}

void TestStress::manyCommands() {
    IT_Danni_Zorvel window(Album::builtIn());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto *text = window.findChild<QPlainTextEdit *>(QStringLiteral("Text1(0)"));
    QVERIFY(text);
    text->setFocus();

    const QList<Command> commands = allCommands(window);
    for (const Command &command : commands)
        QVERIFY(command.action);

    QRandomGenerator random(kSeed);
    qsizetype previous = -1;
    qint64 residentAfterWarmUp = -1;
    qint64 heapAfterWarmUp = -1;
    for (int i = 0; i < kCommands; ++i) {
        const bool repeat = previous >= 0 && int(random.bounded(100)) < kRepeatPercent;
        const qsizetype chosen = repeat ? previous : qsizetype(random.bounded(commands.size()));
        const int input = int(random.bounded(100));
        const QString &snippet = kTypedSnippets[random.bounded(quint32(std::size(kTypedSnippets)))];
        if (input < kPastePercent) {
            QApplication::clipboard()->setText(snippet.repeated(kPasteRepeats));
            QTest::keyClick(text, Qt::Key_V, Qt::ControlModifier);
        } else if (input < kPastePercent + kTypePercent) {
            type(text, snippet);
        }

        commands.at(chosen).action->trigger();
        // Back to the event loop, as after a real click: the repaint happens here.
        QCoreApplication::processEvents();

        if (text->toPlainText() != commands.at(chosen).expectedText) {
            QFAIL(qPrintable(
                QStringLiteral("command %1 (%2) left the text box with: %3")
                    .arg(i)
                    .arg(commands.at(chosen).action->objectName(), text->toPlainText().left(80))));
        }
        previous = chosen;
        if (i + 1 == kWarmUpCommands) {
            residentAfterWarmUp = residentKiB();
            heapAfterWarmUp = liveHeapKiB();
        }
        if ((i + 1) % kProgressEvery == 0)
            qInfo("%d commands, resident %lld KiB", i + 1, residentKiB());
    }

    const qint64 residentAtEnd = residentKiB();
    qInfo("resident memory (VmRSS) after %d commands: %lld KiB; after %d commands: %lld KiB "
          "(%+lld KiB)",
          kWarmUpCommands, residentAfterWarmUp, kCommands, residentAtEnd,
          residentAtEnd - residentAfterWarmUp);
    if (!kSanitized && residentAtEnd < 0)
        QSKIP("every command showed what it should; memory not measured without /proc");
    QVERIFY(residentAfterWarmUp > 0 && residentAtEnd > 0);
    qint64 growth = residentAtEnd - residentAfterWarmUp;
    if (kSanitized) {
        const qint64 heapAtEnd = liveHeapKiB();
        qInfo("live heap after %d commands: %lld KiB; after %d commands: %lld KiB (%+lld KiB)",
              kWarmUpCommands, heapAfterWarmUp, kCommands, heapAtEnd, heapAtEnd - heapAfterWarmUp);
        growth = heapAtEnd - heapAfterWarmUp;
    }
    QVERIFY2(growth <= kAllowedGrowthKiB,
             qPrintable(QStringLiteral("memory grew by %1 KiB").arg(growth)));
}

QTEST_MAIN(TestStress)
#include "tst_stress.moc"
