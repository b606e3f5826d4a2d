#include "form_vantrel.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    FormVantrel window;
    window.showCentred();
    return app.exec();
}
