#include "command_line.h"
#include "form_vantrel.h"
#include "program_icon.h"
#include "toolkit_texts.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    if (const std::optional<int> answered = answerCommandLine(argc, argv)) {
        return *answered;
    }
#ifdef Q_OS_WIN
    // Text drawn by FreeType, as on Linux: the same glyphs at the same weight on every system
    // (Windows' own engine leaves the thin strokes of the form's face grey), unless the user
    // chose a platform setting.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", VANTREL_WINDOWS_PLATFORM);
    }
#endif
    QApplication app(argc, argv);
    // The desktop entry's name: Wayland's app id, so the compositor shows the entry's icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("vantrel"));
    QApplication::setWindowIcon(programIcon());
    useChineseToolkitTexts(app);
    FormVantrel window;
    window.showCentred();
    return app.exec();
}
