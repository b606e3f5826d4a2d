// Started by bench_startup: shows either the program's window, started step by step as
// ui/main.cpp starts it, or the toolkit's floor (a plain window of the same size and title with
// one line of Chinese in the program's embedded font). As soon as the window's first paint has
// finished it prints the monotonic clock in nanoseconds and ends at once; on Windows it prints
// the process's peak working set in bytes after it, as Windows counts it.
//
// With "profile" after the side it prints instead one line per step of the start, "NAME NS",
// the clock when the step ended, the last one the first paint's.
#include "command_line.h"
#include "form_style.h"
#include "form_vantrel.h"
#include "preferred_platform.h"
#include "program_icon.h"
#include "reference_drawing.h"
#include "running_mark.h"
#include "toolkit_texts.h"

#include <QApplication>
#include <QLabel>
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
bool formSide = false;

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
        if (formSide) {
            // The drawing's decode, part of the form's construction, timed once more by itself
            // (a duration, not a clock), after the start, so that the start is the program's.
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

std::unique_ptr<QWidget> makeFloor() {
    // The program's own embedded face, registered from the same file, so that both sides load
    // the same font rather than whichever one the platform's fallback picks for the floor.
    registerEmbeddedFont();
    mark("font-registration");
    auto window = std::make_unique<QWidget>();
    window->setWindowTitle(QStringLiteral("Vantrel"));
    window->setFixedSize(489, 440);
    auto* label = new QLabel(QStringLiteral("平键与键槽尺寸查询：轴径d(mm)"), window.get());
    label->setFont(QFont(embeddedFontFamily(), 9));
    label->move(10, 10);
    return window;
}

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

int startFloor(int argc, char* argv[]) {
    choosePreferredPlatform(); // as the program chooses
    QApplication app(argc, argv);
    mark("application-and-platform");
    std::unique_ptr<QWidget> window = makeFloor();
    mark("form-construction");
    FirstPaintWatcher watcher(window.get());
    window->showNormal(); // at its size where a platform maximises new windows, as the form
    mark("polish-and-show");
    return app.exec();
}

} // namespace

int main(int argc, char* argv[]) {
    profiling = argc == 3 && std::strcmp(argv[2], "profile") == 0;
    mark("process-start");
    formSide = argc >= 2 && std::strcmp(argv[1], "form") == 0;
    const bool floor = argc >= 2 && std::strcmp(argv[1], "floor") == 0;
    if (!(formSide || floor) || argc > 3 || (argc == 3 && !profiling)) {
        std::fprintf(stderr, "usage: startup_probe form|floor [profile]\n");
        return 2;
    }
    return formSide ? startForm(argc, argv) : startFloor(argc, argv);
}
