#include "title_room.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QLayout>
#include <QMessageBox>

#include <algorithm>

void leaveRoomForTitle(QMessageBox& box, int barHeight) {
    // The manager draws the title in a font of its own, which a taller bar holds larger: the
    // platform's title font in bold, at least about two thirds of the bar's height.
    QFont font = QFontDatabase::systemFont(QFontDatabase::TitleFont);
    font.setBold(true);
    const int textHeight = barHeight * 2 / 3;
    if (const int height = QFontMetrics(font).height(); textHeight > height) {
        font.setPixelSize(textHeight * QFontInfo(font).pixelSize() / height);
    }
    const QFontMetrics title(font);
    // The window's icon and three buttons, each about as wide as the bar is high, and a margin
    // on either side of the title as wide as one more.
    const int button = std::max(barHeight, title.height());
    const int width = title.horizontalAdvance(box.windowTitle()) + 5 * button;

    // The box sizes itself to its layout when shown: the room goes to its text.
    auto* text = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    if (!text || !box.layout()) {
        return;
    }
    const QMargins margins = box.layout()->contentsMargins();
    text->setMinimumWidth(width - margins.left() - margins.right());
}
