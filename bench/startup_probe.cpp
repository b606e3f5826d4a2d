// Started by bench_startup: shows the program's window, started step by step as ui/main.cpp
// starts it ("form"), or one of the floors of bench/floors.h: the toolkit's ("floor", a plain
// window of the same size and title with one line of Chinese in the program's embedded font) or
// the form's ("form-floor", the Designer form alone in that font with its drawing, titled, fixed
// and centred). As soon as the window's first paint has finished it prints the monotonic clock
// in nanoseconds and ends at once; on Windows it prints the process's peak working set in bytes
// after it, as Windows counts it.
//
// With "profile" after the side it prints instead one line per step of the start, "NAME NS",
// the clock when the step ended, the last one the first paint's.
#include "command_line.h"
#include "floors.h"
#include "form_style.h"
#include "form_vantrel.h"
#include "preferred_platform.h"
#include "program_icon.h"
#include "reference_drawing.h"
#include "running_mark.h"
#include "toolkit_texts.h"

#include <QApplication>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#ifdef __linux__
#include <unistd.h>
#endif
#ifdef _WIN32
#include <windows.h>
// after windows.h, which it needs
#include <psapi.h>
#endif

namespace {

long long nowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Resident memory in KiB, where the system tells it cheaply (Linux); else 0.
long long residentKiB() {
    long long kib = 0;
#ifdef __linux__
    if (std::FILE* statm = std::fopen("/proc/self/statm", "r")) {
        long long size = 0, resident = 0;
        if (std::fscanf(statm, "%lld %lld", &size, &resident) == 2) {
            kib = resident * (sysconf(_SC_PAGESIZE) / 1024);
        }
        std::fclose(statm);
    }
#endif
    return kib;
}

// The end of each step of the start: the clock, and the resident memory then. Printed only
// when profiling; the plain run takes the clock too (nanoseconds) and stays the same code.
struct Mark {
    const char* step;
    long long at;
    long long kib;
};
std::vector<Mark> marks;
bool profiling = false;
// Whether the side decodes the drawing: the program and the form's floor.
bool drawingSide = false;

void mark(const char* step) {
    marks.push_back({step, nowNs(), profiling ? residentKiB() : 0});
}

void report() {
    const long long painted = nowNs();
    if (profiling) {
        for (const Mark& step : marks) {
            std::printf("%s %lld %lld\n", step.step, step.at, step.kib);
        }
        std::printf("first-paint %lld %lld\n", painted, residentKiB());
        if (drawingSide) {
            // The drawing's decode, part of the form's construction, timed once more by itself
            // (a duration, not a clock), after the start, so that the start is the side's own.
            const long long before = nowNs();
            (void)referenceDrawing(1.0);
            std::printf("drawing-decode %lld 0\n", nowNs() - before);
        }
    } else {
        std::printf("%lld", painted);
#ifdef _WIN32
        PROCESS_MEMORY_COUNTERS counters{};
        counters.cb = sizeof counters;
        if (GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters)) {
            std::printf(" %llu", static_cast<unsigned long long>(counters.PeakWorkingSetSize));
        }
#endif
        std::printf("\n");
    }
    std::fflush(stdout);
}

class FirstPaintWatcher : public QObject {
public:
    explicit FirstPaintWatcher(QWidget* window) : window(window) {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == window && event->type() == QEvent::Paint && !seen) {
            seen = true;
            // Runs once the paint and the flush to the screen that follows it are done.
            QTimer::singleShot(0, [] {
                report();
                std::_Exit(0);
            });
        }
        return false;
    }

private:
    QWidget* window;
    bool seen = false;
};

// The program's own start, ui/main.cpp's steps in its order.
int startForm(int argc, char* argv[]) {
    markProgramRunning();
    // As started from the desktop's menu: no arguments but the program's name.
    if (answerCommandLine(1, argv)) {
        return 2;
    }
    mark("command-line");
    choosePreferredPlatform();
    QApplication app(argc, argv);
    mark("application-and-platform");
    QGuiApplication::setDesktopFileName(QStringLiteral("vantrel"));
    QApplication::setWindowIcon(programIcon());
    mark("icon");
    useChineseToolkitTexts(app);
    mark("translation");
    registerEmbeddedFont(); // the form's own call then finds it done
    mark("font-registration");
    auto* window = new FormVantrel;
    mark("form-construction");
    FirstPaintWatcher watcher(window);
    window->showCentred();
    mark("polish-and-show");
    return app.exec();
}

enum class Floor { bare, form };

int startFloor(int argc, char* argv[], Floor floor) {
    choosePreferredPlatform(); // as the program chooses
    QApplication app(argc, argv);
    mark("application-and-platform");
    // The program's own embedded face, registered from the same file, so that every side loads
    // the same font rather than whichever one the platform's fallback picks for a floor.
    registerEmbeddedFont();
    mark("font-registration");
    std::unique_ptr<QWidget> window = floor == Floor::bare ? makeBareFloor() : makeFormFloor();
    mark("form-construction");
    FirstPaintWatcher watcher(window.get());
    if (floor == Floor::form) {
        centreSimply(*window);
    }
    window->showNormal(); // at its size where a platform maximises new windows, as the form
    mark("polish-and-show");
    return app.exec();
}

} // namespace

int main(int argc, char* argv[]) {
    profiling = argc == 3 && std::strcmp(argv[2], "profile") == 0;
    mark("process-start");
    const char* side = argc >= 2 ? argv[1] : "";
    const bool program = std::strcmp(side, "form") == 0;
    const bool bareFloor = std::strcmp(side, "floor") == 0;
    const bool formFloor = std::strcmp(side, "form-floor") == 0;
    if (!(program || bareFloor || formFloor) || argc > 3 || (argc == 3 && !profiling)) {
        std::fprintf(stderr, "usage: startup_probe form|floor|form-floor [profile]\n");
        return 2;
    }
    drawingSide = program || formFloor;
    if (program) {
        return startForm(argc, argv);
    }
    return startFloor(argc, argv, bareFloor ? Floor::bare : Floor::form);
}
