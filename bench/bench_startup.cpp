// Start-up to the first painted frame, the album against a minimal Qt window:
//   bench_startup ALBUM_APP MINIMAL_APP [RUNS]
// Each program is started RUNS times as a fresh process, the two alternating
// (ABBA, so drift in machine load falls on both), after one unmeasured run of
// each to warm the page cache. Time is from just before the spawn to the
// moment the child's first frame was complete; memory is the child's peak
// resident size at that moment. Medians are compared. The children inherit
// the environment, so QT_QPA_PLATFORM and DISPLAY choose where they draw.
#include "BenchReport.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <optional>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace {

constexpr int kDefaultRuns = 20;
constexpr int kChildTimeoutMs = 30'000;
constexpr double kTimeTarget = 1.25;
constexpr double kMemoryTarget = 1.2;
constexpr double kNanosecondsPerMs = 1e6;
constexpr double kKiBPerMiB = 1024.0;

struct Sample {
    double milliseconds = 0;
    double peakKiB = 0;
    long decodedPictures = -1; // -1: the program does not report it
};

long long monotonicNanoseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1'000'000'000LL + now.tv_nsec;
}

long long fieldOf(const std::string &report, const char *name) {
    const std::string key = std::string(name) + "=";
    const auto at = report.find(key);
    return at == std::string::npos ? -1 : std::atoll(report.c_str() + at + key.size());
}

std::optional<Sample> runOnce(const char *program) {
    int out[2];
    if (pipe(out) != 0)
        return std::nullopt;
    // The child's diagnostics are kept aside and shown only if it fails, so
    // Qt's routine warnings do not bury the figures.
    std::FILE *diagnostics = std::tmpfile();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    if (diagnostics)
        posix_spawn_file_actions_adddup2(&actions, fileno(diagnostics), STDERR_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);

    char *argv[] = {const_cast<char *>(program), nullptr};
    pid_t pid = 0;
    const long long started = monotonicNanoseconds();
    const int spawned = posix_spawn(&pid, program, &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    if (spawned != 0) {
        std::fprintf(stderr, "cannot start %s: %s\n", program, std::strerror(spawned));
        close(out[0]);
        if (diagnostics)
            std::fclose(diagnostics);
        return std::nullopt;
    }

    std::string report;
    char buffer[256];
    pollfd watch{out[0], POLLIN, 0};
    bool timedOut = false;
    for (;;) {
        const int ready = poll(&watch, 1, kChildTimeoutMs);
        if (ready == 0) {
            timedOut = true;
            kill(pid, SIGKILL);
            break;
        }
        if (ready < 0 && errno == EINTR)
            continue;
        const ssize_t got = read(out[0], buffer, sizeof buffer);
        if (got <= 0)
            break;
        report.append(buffer, std::size_t(got));
    }
    close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);

    const long long frame = fieldOf(report, "frame_ns");
    const bool failed = timedOut || !WIFEXITED(status) || WEXITSTATUS(status) != 0 || frame < 0;
    if (failed) {
        std::fprintf(stderr, "%s did not report a first frame (%s)\n", program,
                     timedOut ? "timed out" : "exited abnormally");
        if (diagnostics) {
            std::rewind(diagnostics);
            while (std::fgets(buffer, sizeof buffer, diagnostics))
                std::fputs(buffer, stderr);
        }
    }
    if (diagnostics)
        std::fclose(diagnostics);
    if (failed)
        return std::nullopt;
    return Sample{double(frame - started) / kNanosecondsPerMs, double(fieldOf(report, "peak_kib")),
                  long(fieldOf(report, "decoded_pictures"))};
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t mid = values.size() / 2;
    return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

struct Series {
    std::vector<double> milliseconds;
    std::vector<double> peakKiB;
    long maxDecodedPictures = -1;

    void add(const Sample &sample) {
        milliseconds.push_back(sample.milliseconds);
        peakKiB.push_back(sample.peakKiB);
        maxDecodedPictures = std::max(maxDecodedPictures, sample.decodedPictures);
    }
};

void printSpread(const char *name, const Series &series) {
    const auto [fastest, slowest] =
        std::minmax_element(series.milliseconds.begin(), series.milliseconds.end());
    std::printf("  %-8s median %7.1f ms (%.1f to %.1f), peak memory median %6.1f MiB\n", name,
                median(series.milliseconds), *fastest, *slowest,
                median(series.peakKiB) / kKiBPerMiB);
}

} // namespace

int main(int argc, char *argv[]) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s ALBUM_APP MINIMAL_APP [RUNS]\n", argv[0]);
        return 2;
    }
    const char *album = argv[1];
    const char *minimal = argv[2];
    const int runs = argc > 3 ? std::max(1, std::atoi(argv[3])) : kDefaultRuns;
    const char *platform = std::getenv("QT_QPA_PLATFORM");

    if (!runOnce(album) || !runOnce(minimal))
        return 1;
    Series albumSeries;
    Series minimalSeries;
    for (int i = 0; i < runs; ++i) {
        const bool albumFirst = (i % 4 == 0) || (i % 4 == 3);
        for (const char *program :
             albumFirst ? std::vector{album, minimal} : std::vector{minimal, album}) {
            const std::optional<Sample> sample = runOnce(program);
            if (!sample)
                return 1;
            (program == album ? albumSeries : minimalSeries).add(*sample);
        }
    }

    std::printf("start-up to the first painted frame, platform %s, %d runs of each:\n",
                platform ? platform : "(default)", runs);
    printSpread("album", albumSeries);
    printSpread("minimal", minimalSeries);
    bool ok = zorvel::bench::printRatio("time to first frame, album / minimal",
                                        median(albumSeries.milliseconds),
                                        median(minimalSeries.milliseconds), "ms", kTimeTarget);
    ok &= zorvel::bench::printRatio(
        "peak resident memory, album / minimal", median(albumSeries.peakKiB) / kKiBPerMiB,
        median(minimalSeries.peakKiB) / kKiBPerMiB, "MiB", kMemoryTarget);
    const bool lazy = albumSeries.maxDecodedPictures == 0;
    std::printf("  pictures decoded by the album's first frame: %ld (any run)  %s\n",
                albumSeries.maxDecodedPictures, lazy ? "OK" : "FAIL");
    return ok && lazy ? 0 : 1;
}
