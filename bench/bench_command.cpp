// A menu command end to end against a repaint of the unchanged window, in one
// process: QAction::trigger, the handler, then one full frame of the window.
// The baseline is that same frame with nothing changed, in the view the
// command leaves behind. Ratios of medians are printed after Google
// Benchmark's own table. Runs offscreen unless QT_QPA_PLATFORM says otherwise.
// A frame is WindowHarness.h's: every widget of the window repainted.
#include "BenchHarness.h"
#include "BenchReport.h"
#include "WindowHarness.h"
#include "content/Album.h"
#include "ui/IT_Danni_Zorvel.h"

#include <QAction>
#include <QApplication>

#include <algorithm>
#include <benchmark/benchmark.h>
#include <memory>
#include <utility>

namespace {

using namespace zorvel;

constexpr int kRepetitions = 5;
// A first-time command needs a new album and window for every iteration, set
// up outside the timed part; a fixed count keeps that set-up bounded.
constexpr int kFirstTimeIterations = 30;
constexpr double kCommandTarget = 2.0;

struct Window {
    std::unique_ptr<IT_Danni_Zorvel> window;
    QList<QAction *> participants;
    QList<QAction *> photos;

    explicit Window(const Album &album)
        : window(std::make_unique<IT_Danni_Zorvel>(album)) {
        for (QAction *action : window->findChildren<QAction *>()) {
            const QString name = action->objectName();
            if (name.startsWith(u"Uchastnik("))
                participants.append(action);
            else if (name.startsWith(u"godin_"))
                photos.append(action);
        }
        // Object names sort in menu order within each group.
        std::sort(participants.begin(), participants.end(), byMenuOrder);
        std::sort(photos.begin(), photos.end(), byMenuOrder);
        bench::showExposed(window.get());
    }

    static bool byMenuOrder(const QAction *a, const QAction *b) {
        const auto key = [](const QAction *action) {
            const QString name = action->objectName();
            const auto open = name.indexOf(u'(');
            return std::pair(name.left(open), name.mid(open + 1).chopped(1).toInt());
        };
        return key(a) < key(b);
    }

    void frame() const { bench::frame(window.get()); }
};

// The album the program shows, made afresh so no picture is decoded yet.
std::unique_ptr<Album> freshAlbum() {
    return std::make_unique<Album>(Album::freshBuiltIn());
}

Window *g_window = nullptr;

// The baseline frame, in each view the command benchmark goes through: the
// view is set up outside the timed part, so only the repaint is timed.
void frameInEachView(benchmark::State &state, const QList<QAction *> &group) {
    qsizetype next = 0;
    for (auto _ : state) {
        state.PauseTiming();
        group.at(next)->trigger();
        g_window->frame();
        next = (next + 1) % group.size();
        state.ResumeTiming();

        g_window->frame();
    }
}

void BM_FrameParticipantView(benchmark::State &state) {
    frameInEachView(state, g_window->participants);
}

void BM_ParticipantCommand(benchmark::State &state) {
    qsizetype next = 0;
    for (auto _ : state) {
        g_window->participants.at(next)->trigger();
        g_window->frame();
        next = (next + 1) % g_window->participants.size();
    }
}

void BM_FrameArchiveView(benchmark::State &state) {
    frameInEachView(state, g_window->photos);
}

void BM_ArchiveCommand(benchmark::State &state) {
    qsizetype next = 0;
    for (auto _ : state) {
        g_window->photos.at(next)->trigger();
        g_window->frame();
        next = (next + 1) % g_window->photos.size();
    }
}

// The first command after start-up, which decodes its pictures too.
void firstCommand(benchmark::State &state, QList<QAction *> Window::*group) {
    qsizetype next = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const std::unique_ptr<Album> album = freshAlbum();
        auto window = std::make_unique<Window>(*album);
        // A user's first command comes through a menu, and opening one turns
        // the event loop: whatever the window left for that (a zero timer
        // after its first frame) has run by then.
        QCoreApplication::processEvents();
        QAction *action = ((*window).*group).at(next);
        next = (next + 1) % ((*window).*group).size();
        state.ResumeTiming();

        action->trigger();
        window->frame();

        state.PauseTiming();
        window.reset();
        state.ResumeTiming();
    }
}

void BM_FirstParticipantCommand(benchmark::State &state) {
    firstCommand(state, &Window::participants);
}

void BM_FirstArchiveCommand(benchmark::State &state) {
    firstCommand(state, &Window::photos);
}

// The offscreen platform says this each time a fixed-size window is shown,
// which the first-time benchmarks do for every iteration.
constexpr auto kOffscreenNotice = "This plugin does not support propagateSizeHints()";
QtMessageHandler g_defaultHandler = nullptr;

void quietHandler(QtMsgType type, const QMessageLogContext &context, const QString &message) {
    if (message != QLatin1String(kOffscreenNotice))
        g_defaultHandler(type, context, message);
}

} // namespace

#define ZORVEL_COMMAND_BENCHMARK(name)                                                             \
    BENCHMARK(name)                                                                                \
        ->Unit(benchmark::kMicrosecond)                                                            \
        ->UseRealTime()                                                                            \
        ->Repetitions(kRepetitions)                                                                \
        ->ReportAggregatesOnly(true)

ZORVEL_COMMAND_BENCHMARK(BM_FrameParticipantView);
ZORVEL_COMMAND_BENCHMARK(BM_ParticipantCommand);
ZORVEL_COMMAND_BENCHMARK(BM_FrameArchiveView);
ZORVEL_COMMAND_BENCHMARK(BM_ArchiveCommand);
ZORVEL_COMMAND_BENCHMARK(BM_FirstParticipantCommand)->Iterations(kFirstTimeIterations);
ZORVEL_COMMAND_BENCHMARK(BM_FirstArchiveCommand)->Iterations(kFirstTimeIterations);

int main(int argc, char *argv[]) {
    g_defaultHandler = qInstallMessageHandler(quietHandler);
    bench::preferOffscreen();
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    bench::quietCaret();

    if (!bench::initialiseBenchmarks(argc, argv))
        return 2;

    Window window(Album::builtIn());
    g_window = &window;
    bench::MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    std::printf("menu commands end to end, platform %s, medians of %d repetitions:\n",
                qPrintable(QGuiApplication::platformName()), kRepetitions);
    const auto ratio = [&](const char *what, const char *command, const char *baseline) {
        return zorvel::bench::printRatio(what, reporter.median(command), reporter.median(baseline),
                                         "us", kCommandTarget);
    };
    bool ok = ratio("participant command + frame / frame", "BM_ParticipantCommand",
                    "BM_FrameParticipantView");
    ok &= ratio("archive command + frame / frame", "BM_ArchiveCommand", "BM_FrameArchiveView");
    ok &= ratio("first participant command + frame / frame", "BM_FirstParticipantCommand",
                "BM_FrameParticipantView");
    ok &= ratio("first archive command + frame / frame", "BM_FirstArchiveCommand",
                "BM_FrameArchiveView");
    return ok ? 0 : 1;
}
