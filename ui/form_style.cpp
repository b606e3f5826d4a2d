#include "form_style.h"

#include <QFontDatabase>
#include <QGroupBox>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOptionGroupBox>

namespace {

// Whether `style` draws the box's frame line through its caption, rather than below or above it:
// read from the style's own geometry, whatever its name.
bool drawsCaptionOnFrameLine(const QStyle& style, const QGroupBox& box) {
    QStyleOptionGroupBox option;
    option.initFrom(&box);
    option.text = box.title();
    option.textAlignment = box.alignment();
    option.lineWidth = 1;
    option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    const QRect frame =
        style.subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxFrame, &box);
    const QRect caption =
        style.subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, &box);
    return frame.top() > caption.top() && frame.top() < caption.bottom();
}

} // namespace

QStringList formFontFamilies() {
    // Noto Sans Mono CJK SC: Debian fonts-noto-cjk, installable anywhere. NSimSun and SimSun:
    // Windows. WenQuanYi Zen Hei Mono: Debian fonts-wqy-zenhei.
    return {QStringLiteral("Noto Sans Mono CJK SC"), QStringLiteral("NSimSun"),
            QStringLiteral("SimSun"), QStringLiteral("WenQuanYi Zen Hei Mono")};
}

void useFormFont(QWidget& form) {
    // The form carries the first family already, so where it is installed nothing is laid out
    // twice.
    for (const QString& family : formFontFamilies()) {
        if (QFontDatabase::hasFamily(family)) {
            if (form.font().family() != family) {
                QFont font = form.font();
                font.setFamily(family);
                form.setFont(font);
            }
            return;
        }
    }
    form.setFont(QFont()); // none of them: the platform's font
}

void keepCaptionsOnFrameLines(QWidget& form) {
    QStyle* classic = nullptr;
    for (QGroupBox* box : form.findChildren<QGroupBox*>()) {
        if (drawsCaptionOnFrameLine(*box->style(), *box)) {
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
