#include "toolkit_texts.h"

#include <QCoreApplication>
#include <QTranslator>

void useChineseToolkitTexts(QCoreApplication& app) {
    // Embedded at build time from the Qt installation that built the program, so the program
    // reads no file of its own. Stored uncompressed, the translator reads it in place.
    Q_INIT_RESOURCE(toolkit_translation);
    auto* translator = new QTranslator(&app);
    if (translator->load(QStringLiteral(":/translations/qtbase_zh_CN.qm"))) {
        QCoreApplication::installTranslator(translator);
    } else {
        delete translator; // cannot happen with the embedded file; English texts then remain
    }
}
