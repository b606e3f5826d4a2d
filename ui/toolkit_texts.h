// The toolkit's own texts (the message box's button, the text boxes' context menus) in
// Simplified Chinese like every other text of the window, whatever the system's locale.
#pragma once

class QCoreApplication;
class QTranslator;

// Installs Qt's own Simplified Chinese translation, compiled into the program, on `app`. Call
// it before the window is made, so that no widget has to be translated again.
void useChineseToolkitTexts(QCoreApplication& app);

// Loads that translation into `translator`; false if it cannot be read.
bool loadToolkitTranslation(QTranslator& translator);
