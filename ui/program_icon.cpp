#include "program_icon.h"

QIcon programIcon() {
    Q_INIT_RESOURCE(vantrel);
    // The sizes title bars, taskbars and window switchers ask a window for; the larger ones are
    // installed with the desktop entry, where launchers look for them.
    QIcon icon;
    for (int size : {16, 24, 32, 48, 64}) {
        icon.addFile(QStringLiteral(":/icons/vantrel-%1.png").arg(size), QSize(size, size));
    }
    return icon;
}
