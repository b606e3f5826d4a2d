#include "command_line.h"
#include "form_vantrel.h"
#include "preferred_platform.h"
#include "program_icon.h"
#include "running_mark.h"
#include "toolkit_texts.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    markProgramRunning();
    if (const std::optional<int> answered = answerCommandLine(argc, argv)) {
        return *answered;
    }
    choosePreferredPlatform();
    QApplication app(argc, argv);
    // The desktop entry's name: Wayland's app id, so the compositor shows the entry's icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("vantrel"));
    QApplication::setWindowIcon(programIcon());
    useChineseToolkitTexts(app);
    FormVantrel window;
    window.showCentred();
    return app.exec();
}
