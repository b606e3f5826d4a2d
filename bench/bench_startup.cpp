// Startup time and peak memory of the program's window against the toolkit's floor, each in
// fresh processes run alternately. Time runs from just before the process is created to the
// end of the window's first paint; memory is the process's peak resident set.
//
// Usage: bench_startup PATH/TO/startup_probe [ROUNDS]
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

struct Sample {
    double milliseconds;
    double peakMebibytes;
};

bool runOnce(const char* probe, const char* mode, Sample& sample) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) {
        return false;
    }
    const auto started = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0) {
        dup2(pipeFds[1], STDOUT_FILENO);
        close(pipeFds[0]);
        close(pipeFds[1]);
        execl(probe, probe, mode, static_cast<char*>(nullptr));
        _exit(127);
    }
    close(pipeFds[1]);
    std::string output;
    char buffer[64];
    ssize_t n;
    while ((n = read(pipeFds[0], buffer, sizeof buffer)) > 0) {
        output.append(buffer, static_cast<std::size_t>(n));
    }
    close(pipeFds[0]);
    int status = 0;
    rusage usage{};
    if (child < 0 || wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0 || output.empty()) {
        return false;
    }
    const long long paintedNs = std::stoll(output);
    const long long startedNs =
        std::chrono::duration_cast<std::chrono::nanoseconds>(started.time_since_epoch()).count();
    sample.milliseconds = double(paintedNs - startedNs) / 1e6;
    sample.peakMebibytes = double(usage.ru_maxrss) / 1024.0; // ru_maxrss is in KiB on Linux
    return true;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t mid = values.size() / 2;
    return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_startup PATH/TO/startup_probe [ROUNDS]\n");
        return 2;
    }
    const int rounds = argc > 2 ? std::atoi(argv[2]) : 20;
    std::vector<double> formTime, formMemory, floorTime, floorMemory;

    // One unmeasured round each warms the file cache (libraries, fonts).
    for (int round = -1; round < rounds; ++round) {
        for (const char* mode : {"form", "floor"}) {
            Sample sample{};
            if (!runOnce(argv[1], mode, sample)) {
                std::fprintf(stderr, "the probe failed in mode %s\n", mode);
                return 1;
            }
            if (round < 0) {
                continue;
            }
            const bool form = mode[1] == 'o' && mode[2] == 'r';
            (form ? formTime : floorTime).push_back(sample.milliseconds);
            (form ? formMemory : floorMemory).push_back(sample.peakMebibytes);
        }
    }

    const double ft = median(formTime), fm = median(formMemory);
    const double lt = median(floorTime), lm = median(floorMemory);
    std::printf("startup to first paint, median of %d runs each:\n", rounds);
    std::printf("  FormVantrel   %8.1f ms   peak RSS %7.1f MiB\n", ft, fm);
    std::printf("  toolkit floor %8.1f ms   peak RSS %7.1f MiB\n", lt, lm);
    std::printf("  ratio         %8.3f x    %16.3f x\n", ft / lt, fm / lm);
    return 0;
}
