#include "toolkit_texts.h"

#include <QCoreApplication>
#include <QTranslator>

bool loadToolkitTranslation(QTranslator& translator) {
    // Embedded at build time from the Qt installation that built the program, so the program
    // reads no file of its own. Stored uncompressed, the translator reads it in place.
    Q_INIT_RESOURCE(toolkit_translation);
    return translator.load(QStringLiteral(":/translations/qtbase_zh_CN.qm"));
}

void useChineseToolkitTexts(QCoreApplication& app) {
    auto* translator = new QTranslator(&app);
    if (loadToolkitTranslation(*translator)) {
        QCoreApplication::installTranslator(translator);
    } else {
        delete translator; // cannot happen with the embedded file; English texts then remain
    }
}
