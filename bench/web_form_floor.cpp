// The browser's form floor: the form's floor window (bench/floors.h, the Designer form through
// uic in the embedded font with the reference drawing, titled, fixed in size), centred and
// left running, started in the page as the program starts its window. web/build-floor.sh puts
// it into a copy of the program's page beside the bare floor, so that the browser bench measures
// the program against both.
#include "floors.h"
#include "form_style.h"

#include <QApplication>

#include <memory>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    registerEmbeddedFont();
    std::unique_ptr<QWidget> window = makeFormFloor();
    centreSimply(*window);
    window->showNormal();
    return app.exec();
}
