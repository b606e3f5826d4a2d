// Startup time and peak memory of the program's window against the toolkit's floor, each in
// fresh processes run alternately. Time runs from just before the process is created to the
// end of the window's first paint; memory is the process's peak resident set. Medians, with
// the spread over the rounds.
//
// With --profile: where the start goes, step by step, on both sides (medians of milliseconds).
//
// Usage: bench_startup [--profile] PATH/TO/startup_probe [ROUNDS]
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Run {
    long long startedNs = 0;
    std::string output;
    double peakMebibytes = 0;
};

long long nowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

bool runOnce(const char* probe, const char* side, bool profile, Run& run) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) {
        return false;
    }
    run.startedNs = nowNs();
    const pid_t child = fork();
    if (child == 0) {
        dup2(pipeFds[1], STDOUT_FILENO);
        close(pipeFds[0]);
        close(pipeFds[1]);
        execl(probe, probe, side, profile ? "profile" : static_cast<char*>(nullptr),
              static_cast<char*>(nullptr));
        _exit(127);
    }
    close(pipeFds[1]);
    run.output.clear();
    char buffer[256];
    ssize_t n;
    while ((n = read(pipeFds[0], buffer, sizeof buffer)) > 0) {
        run.output.append(buffer, static_cast<std::size_t>(n));
    }
    close(pipeFds[0]);
    int status = 0;
    rusage usage{};
    if (child < 0 || wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0 || run.output.empty()) {
        std::fprintf(stderr, "the probe failed on the %s side\n", side);
        return false;
    }
    run.peakMebibytes = double(usage.ru_maxrss) / 1024.0; // ru_maxrss is in KiB on Linux
    return true;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t mid = values.size() / 2;
    return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

struct Spread {
    double median, low, high;
};

Spread spread(const std::vector<double>& values) {
    return {median(values), *std::min_element(values.begin(), values.end()),
            *std::max_element(values.begin(), values.end())};
}

int compare(const char* probe, int rounds) {
    std::map<std::string, std::vector<double>> time, memory;
    // One unmeasured round each warms the file cache (libraries, fonts).
    for (int round = -1; round < rounds; ++round) {
        for (const char* side : {"form", "floor"}) {
            Run run;
            if (!runOnce(probe, side, false, run)) {
                return 1;
            }
            if (round >= 0) {
                time[side].push_back(double(std::stoll(run.output) - run.startedNs) / 1e6);
                memory[side].push_back(run.peakMebibytes);
            }
        }
    }
    std::vector<double> timeRatios, memoryRatios;
    for (int round = 0; round < rounds; ++round) {
        timeRatios.push_back(time["form"][round] / time["floor"][round]);
        memoryRatios.push_back(memory["form"][round] / memory["floor"][round]);
    }
    const auto line = [](const char* name, Spread t, Spread m) {
        std::printf("  %-13s %7.2f ms (%.2f–%.2f)   peak RSS %6.2f MiB (%.2f–%.2f)\n", name,
                    t.median, t.low, t.high, m.median, m.low, m.high);
    };
    std::printf("startup to first paint, median of %d runs each (lowest–highest):\n", rounds);
    line("FormVantrel", spread(time["form"]), spread(memory["form"]));
    line("toolkit floor", spread(time["floor"]), spread(memory["floor"]));
    const Spread t = spread(timeRatios), m = spread(memoryRatios);
    std::printf("  ratio         %7.3f x  (%.2f–%.2f)   %14.3f x   (%.2f–%.2f)\n", t.median, t.low,
                t.high, m.median, m.low, m.high);
    std::printf("  ratio of medians: startup %.3f x, peak memory %.3f x\n",
                median(time["form"]) / median(time["floor"]),
                median(memory["form"]) / median(memory["floor"]));
    return 0;
}

int profile(const char* probe, int rounds) {
    // Per side, per step: its milliseconds, and the resident memory it added, in each round;
    // the steps in the order first seen.
    std::map<std::string, std::map<std::string, std::vector<double>>> time, memory;
    std::vector<std::string> order;
    for (int round = -1; round < rounds; ++round) {
        for (const char* side : {"form", "floor"}) {
            Run run;
            if (!runOnce(probe, side, true, run)) {
                return 1;
            }
            if (round < 0) {
                continue;
            }
            std::istringstream lines(run.output);
            std::string step;
            long long at = 0, kib = 0, previous = run.startedNs, previousKib = 0;
            while (lines >> step >> at >> kib) {
                if (std::find(order.begin(), order.end(), step) == order.end()) {
                    order.push_back(step);
                }
                if (step == "drawing-decode") { // a duration of its own
                    time[side][step].push_back(double(at) / 1e6);
                    continue;
                }
                time[side][step].push_back(double(at - previous) / 1e6);
                memory[side][step].push_back(double(kib - previousKib) / 1024);
                previous = at;
                previousKib = kib;
            }
            time[side]["total"].push_back(double(previous - run.startedNs) / 1e6);
            memory[side]["total"].push_back(double(previousKib) / 1024);
        }
    }
    order.push_back("total");
    std::printf("where the start goes, medians of %d runs each: the milliseconds of each step "
                "(from the end of the one before; process-start from the fork) and the resident "
                "MiB it added (total: resident at the first paint)\n",
                rounds);
    std::printf("  %-26s %9s %9s   %9s %9s\n", "step", "program", "floor", "MiB prog", "floor");
    const auto cell = [](const auto& table, const char* side, const std::string& step) {
        const auto& steps = table.at(side);
        const auto found = steps.find(step);
        if (found == steps.end()) {
            std::printf(" %9s", "–");
        } else {
            std::printf(" %9.2f", median(found->second));
        }
    };
    for (const std::string& step : order) {
        std::printf("  %-26s",
                    step == "drawing-decode" ? "  of which drawing-decode" : step.c_str());
        cell(time, "form", step);
        cell(time, "floor", step);
        std::printf("  ");
        cell(memory, "form", step);
        cell(memory, "floor", step);
        std::printf("\n");
    }
    return 0;
}

} // namespace

int main(int argc, char* argv[]) {
    const bool profiling = argc > 1 && std::strcmp(argv[1], "--profile") == 0;
    const int first = profiling ? 2 : 1;
    if (argc <= first) {
        std::fprintf(stderr, "usage: bench_startup [--profile] PATH/TO/startup_probe [ROUNDS]\n");
        return 2;
    }
    const int rounds = argc > first + 1 ? std::atoi(argv[first + 1]) : 20;
    if (rounds < 1) {
        std::fprintf(stderr, "ROUNDS must be at least 1\n");
        return 2;
    }
    return profiling ? profile(argv[first], rounds) : compare(argv[first], rounds);
}
