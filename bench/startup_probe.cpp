// Started by bench_startup: shows either the program's window or the toolkit's floor (a plain
// window of the same size and title with one line of Chinese), and as soon as the window's
// first paint has finished prints the monotonic clock in nanoseconds and ends at once. On
// Windows it prints the process's peak working set in bytes after it, as Windows counts it.
#include "form_style.h"
#include "form_vantrel.h"
#include "preferred_platform.h"
#include "toolkit_texts.h"

#include <QApplication>
#include <QLabel>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#ifdef _WIN32
#include <windows.h>
// after windows.h, which it needs
#include <psapi.h>
#endif

namespace {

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
                const auto now = std::chrono::steady_clock::now().time_since_epoch();
                std::printf("%lld",
                            static_cast<long long>(
                                std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()));
#ifdef _WIN32
                PROCESS_MEMORY_COUNTERS counters{};
                counters.cb = sizeof counters;
                if (GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters)) {
                    std::printf(" %llu",
                                static_cast<unsigned long long>(counters.PeakWorkingSetSize));
                }
#endif
                std::printf("\n");
                std::fflush(stdout);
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
    auto window = std::make_unique<QWidget>();
    window->setWindowTitle(QStringLiteral("Vantrel"));
    window->setFixedSize(489, 440);
    auto* label = new QLabel(QStringLiteral("平键与键槽尺寸查询：轴径d(mm)"), window.get());
    // The program's own embedded face, registered from the same file, so that both sides load
    // the same font rather than whichever one the platform's fallback picks for the floor.
    registerEmbeddedFont();
    label->setFont(QFont(embeddedFontFamily(), 9));
    label->move(10, 10);
    return window;
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc != 2 || (std::strcmp(argv[1], "form") != 0 && std::strcmp(argv[1], "floor") != 0)) {
        std::fprintf(stderr, "usage: startup_probe form|floor\n");
        return 2;
    }
    const bool form = std::strcmp(argv[1], "form") == 0;
    choosePreferredPlatform(); // both sides, as the program starts
    QApplication app(argc, argv);
    if (form) {
        useChineseToolkitTexts(app); // as the program starts
        auto* window = new FormVantrel;
        FirstPaintWatcher watcher(window);
        window->showCentred();
        return app.exec();
    }
    std::unique_ptr<QWidget> window = makeFloor();
    FirstPaintWatcher watcher(window.get());
    window->showNormal(); // at its size where a platform maximises new windows, as the form
    return app.exec();
}
