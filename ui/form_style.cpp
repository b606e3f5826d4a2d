#include "form_style.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QStyleFactory>

namespace {
// Room a frame needs beside its caption in the common styles.
constexpr int captionIndent = 16;

// Fusion, Qt's own style and the default on Linux desktops without a platform theme, sets the
// caption above the frame; the native styles of Windows and the classic one draw it on the line.
bool captionOnFrameLine(const QGroupBox& box) {
    return box.style()->name().compare(QStringLiteral("fusion"), Qt::CaseInsensitive) != 0;
}

// Whether every label, frame caption and button text of `form` fits its control in `font`.
bool formTextsFit(const QWidget& form, const QFont& font) {
    const QFontMetrics metrics(font);
    for (const QLabel* label : form.findChildren<QLabel*>()) {
        if (metrics.horizontalAdvance(label->text()) > label->contentsRect().width()) {
            return false;
        }
    }
    for (const QGroupBox* box : form.findChildren<QGroupBox*>()) {
        if (metrics.horizontalAdvance(box->title()) + captionIndent > box->width()) {
            return false;
        }
    }
    const int buttonMargin = form.style()->pixelMetric(QStyle::PM_ButtonMargin);
    for (const QPushButton* button : form.findChildren<QPushButton*>()) {
        if (metrics.horizontalAdvance(button->text()) + 2 * buttonMargin > button->width()) {
            return false;
        }
    }
    return true;
}

} // namespace

void usePlatformFontWhereItFits(QWidget& form) {
    const QFont platformFont = QApplication::font(&form);
    if (!QFontDatabase::hasFamily(form.font().family())) {
        form.setFont(QFont()); // the form's own font is not installed: nothing better to take
        return;
    }
    // A platform font without Chinese leaves every label's Chinese to a fallback font the form
    // knows nothing of; measuring that would cost as much as loading both fonts. Such a font is
    // not taken; a Chinese UI font (as on a Chinese Windows) is, where the texts fit it.
    const bool coversChinese = QFontDatabase::writingSystems(QFontInfo(platformFont).family())
                                   .contains(QFontDatabase::SimplifiedChinese);
    if (coversChinese && formTextsFit(form, platformFont)) {
        form.setFont(QFont()); // inherit the platform's font again
    }
}

void keepCaptionsOnFrameLines(QWidget& form) {
    QStyle* classic = nullptr;
    for (QGroupBox* box : form.findChildren<QGroupBox*>()) {
        if (captionOnFrameLine(*box)) {
            continue;
        }
        if (!classic) {
            classic = QStyleFactory::create(QStringLiteral("Windows"));
            if (!classic) {
                return;
            }
            classic->setParent(&form);
        }
        box->setStyle(classic);
    }
}
