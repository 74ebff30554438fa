// A large paste into the text box, end to end: QPlainTextEdit::paste (what
// Ctrl+V does), then one full frame of the window. A paragraph without a
// single break opportunity (a base64 blob, a long URL) against the same
// amount of ordinary text, words and spaces in one paragraph, in the same
// window. Ratios of medians are printed after Google Benchmark's own table.
// Runs offscreen unless QT_QPA_PLATFORM says otherwise.
#include "BenchHarness.h"
#include "BenchReport.h"
#include "WindowHarness.h"
#include "content/Album.h"
#include "ui/IT_Danni_Zorvel.h"

#include <QApplication>
#include <QClipboard>
#include <QPlainTextEdit>

#include <benchmark/benchmark.h>
#include <string>

namespace {

using namespace zorvel;

constexpr int kRepetitions = 3;
constexpr double kTarget = 3.0;
constexpr qsizetype kMegabyte = 1'000'000;

// Base64 has no break opportunity at all; the words break at every space.
const QString kBlob = QStringLiteral("QUJDREVGR0hJSktMTU5PUFFSU1RVVldYWVo0MTIz");
const QString kWords = QStringLiteral("The quick brown fox jumps over the lazy dog. ");

QString repeatedTo(const QString &pattern, qsizetype size) {
    return pattern.repeated(size / pattern.size() + 1).left(size);
}

IT_Danni_Zorvel *g_window = nullptr;
QPlainTextEdit *g_text = nullptr;

void frame() {
    bench::frame(g_window);
}

void paste(benchmark::State &state, const QString &pattern) {
    const QString content = repeatedTo(pattern, state.range(0));
    QApplication::clipboard()->setText(content);
    for (auto _ : state) {
        g_text->selectAll();
        g_text->paste();
        frame();

        state.PauseTiming();
        if (g_text->document()->characterCount() - 1 != content.size())
            state.SkipWithError("the text box does not hold the whole paste");
        g_text->clear();
        frame();
        state.ResumeTiming();
    }
}

void BM_PasteWords(benchmark::State &state) {
    paste(state, kWords);
}

void BM_PasteWithoutBreaks(benchmark::State &state) {
    paste(state, kBlob);
}

} // namespace

// Each paste is timed once per repetition: a ten-megabyte one takes seconds.
#define ZORVEL_PASTE_BENCHMARK(name)                                                               \
    BENCHMARK(name)                                                                                \
        ->Arg(kMegabyte)                                                                           \
        ->Arg(10 * kMegabyte)                                                                      \
        ->Unit(benchmark::kMillisecond)                                                            \
        ->UseRealTime()                                                                            \
        ->Iterations(1)                                                                            \
        ->Repetitions(kRepetitions)                                                                \
        ->ReportAggregatesOnly(true)

ZORVEL_PASTE_BENCHMARK(BM_PasteWords);
ZORVEL_PASTE_BENCHMARK(BM_PasteWithoutBreaks);

int main(int argc, char *argv[]) {
    bench::preferOffscreen();
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    bench::quietCaret();

    if (!bench::initialiseBenchmarks(argc, argv))
        return 2;

    IT_Danni_Zorvel window(Album::builtIn());
    bench::showExposed(&window);
    g_window = &window;
    g_text = window.findChild<QPlainTextEdit *>(QStringLiteral("Text1(0)"));
    g_text->setFocus();
    frame();

    bench::MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    std::printf("a paste into the text box + frame, platform %s, medians of %d repetitions:\n",
                qPrintable(QGuiApplication::platformName()), kRepetitions);
    bool ok = true;
    for (qsizetype megabytes : {1, 10}) {
        const std::string size = std::to_string(megabytes * kMegabyte);
        const std::string what = std::to_string(megabytes) + " MB without spaces / with spaces";
        ok &= bench::printRatio(what.c_str(), reporter.median("BM_PasteWithoutBreaks/" + size),
                                reporter.median("BM_PasteWords/" + size), "ms", kTarget);
    }
    return ok ? 0 : 1;
}
