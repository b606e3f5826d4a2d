// Startup time and peak memory of the program's window against its two floors (the toolkit's
// bare window and the form alone; bench/floors.h), each in fresh processes run alternately. Time
// runs from just before the process is created to the end of the window's first paint; memory is
// the process's peak resident set. Medians, with the spread over the rounds.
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
#include <iterator>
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

// The probe's sides: the program, then its two floors.
struct Side {
    const char* name;  // the probe's argument
    const char* label; // as printed
};
constexpr Side sides[] = {
    {"form",       "FormVantrel"},
    {"floor",      "bare window"},
    {"form-floor", "form floor" }
};
constexpr std::size_t sideCount = std::size(sides);

// The side that runs `turn`-th in `round`: each round starts one further along, so that no side
// always follows the same other one.
const Side& sideAt(int round, std::size_t turn) {
    return sides[(std::size_t(round + 1) + turn) % sideCount];
}

int compare(const char* probe, int rounds) {
    std::map<std::string, std::vector<double>> time, memory;
    // One unmeasured round each warms the file cache (libraries, fonts).
    for (int round = -1; round < rounds; ++round) {
        for (std::size_t turn = 0; turn < sideCount; ++turn) {
            const char* side = sideAt(round, turn).name;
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
    std::printf("startup to first paint, median of %d runs each, the three alternating "
                "(lowest–highest):\n",
                rounds);
    for (const Side& side : sides) {
        const Spread t = spread(time[side.name]), m = spread(memory[side.name]);
        std::printf("  %-16s %7.2f ms (%.2f–%.2f)   peak RSS %6.2f MiB (%.2f–%.2f)\n", side.label,
                    t.median, t.low, t.high, m.median, m.low, m.high);
    }
    // Against each floor: the median of the rounds' ratios with their spread, and the ratio of
    // the medians.
    const auto& program = sides[0];
    for (const Side& floor : {sides[1], sides[2]}) {
        std::vector<double> timeRatios, memoryRatios;
        for (int round = 0; round < rounds; ++round) {
            timeRatios.push_back(time[program.name][round] / time[floor.name][round]);
            memoryRatios.push_back(memory[program.name][round] / memory[floor.name][round]);
        }
        const Spread t = spread(timeRatios), m = spread(memoryRatios);
        std::printf("  against the %s: startup %.3f x (rounds %.2f–%.2f), peak memory %.3f x "
                    "(rounds %.2f–%.2f); ratio of medians %.3f x, %.3f x\n",
                    floor.label, t.median, t.low, t.high, m.median, m.low, m.high,
                    median(time[program.name]) / median(time[floor.name]),
                    median(memory[program.name]) / median(memory[floor.name]));
    }
    return 0;
}

int profile(const char* probe, int rounds) {
    // Per side, per step: its milliseconds, and the resident memory it added, in each round;
    // the steps in the order the program takes them, then any a floor alone takes.
    std::map<std::string, std::map<std::string, std::vector<double>>> time, memory;
    std::map<std::string, std::vector<std::string>> stepsOf;
    for (int round = -1; round < rounds; ++round) {
        for (std::size_t turn = 0; turn < sideCount; ++turn) {
            const char* side = sideAt(round, turn).name;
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
                if (std::vector<std::string>& steps = stepsOf[side];
                    std::find(steps.begin(), steps.end(), step) == steps.end()) {
                    steps.push_back(step);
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
    std::vector<std::string> order;
    for (const Side& side : sides) {
        for (const std::string& step : stepsOf[side.name]) {
            if (std::find(order.begin(), order.end(), step) == order.end()) {
                order.push_back(step);
            }
        }
    }
    order.push_back("total");
    std::printf("where the start goes, medians of %d runs each: the milliseconds of each step "
                "(from the end of the one before; process-start from the fork) and the resident "
                "MiB it added (total: resident at the first paint)\n",
                rounds);
    std::printf("  %-26s %9s %9s %9s   %9s %9s %9s\n", "step", "program", "bare", "form fl.",
                "MiB prog", "bare", "form fl.");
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
        for (const Side& side : sides) {
            cell(time, side.name, step);
        }
        std::printf("  ");
        for (const Side& side : sides) {
            cell(memory, side.name, step);
        }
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
