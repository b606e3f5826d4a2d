// The browser's floor: the toolkit's floor window (bench/floors.h, a plain window of the form's
// size and title with one line of Chinese in the program's embedded font), started in the page
// as the program starts its window and left running. web/build-floor.sh puts it into a copy of
// the program's page, so that the browser bench compares the two pages as users load them.
#include "floors.h"
#include "form_style.h"

#include <QApplication>

#include <memory>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    registerEmbeddedFont();
    std::unique_ptr<QWidget> window = makeBareFloor();
    centreSimply(*window);
    window->showNormal();
    return app.exec();
}
