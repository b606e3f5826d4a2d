#include "form_vantrel.h"
#include "toolkit_texts.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    useChineseToolkitTexts(app);
    FormVantrel window;
    window.showCentred();
    return app.exec();
}
