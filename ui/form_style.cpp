#include "form_style.h"

#include <QEvent>
#include <QFontDatabase>
#include <QGroupBox>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QRegion>
#include <QResource>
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

class FocusMark final : public QObject {
public:
    explicit FocusMark(QWidget& widget) : QObject(&widget), widget(widget) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != &widget || event->type() != QEvent::Paint || !widget.hasFocus()) {
            return false;
        }
        // The widget paints itself first; the mark goes on top.
        static_cast<QObject&>(widget).event(event);
        QPainter painter(&widget);
        // Some styles tint the inside of the rectangle too (Fusion): only the border is drawn on.
        painter.setClipRegion(QRegion(widget.rect()) - QRegion(widget.contentsRect()));
        QStyleOptionFocusRect option;
        option.initFrom(&widget);
        option.backgroundColor = widget.palette().color(widget.backgroundRole());
        // On the widget's outer edge: over its border, clear of what it shows.
        option.rect = widget.rect();
        widget.style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, &widget);
        return true;
    }

private:
    QWidget& widget;
};

} // namespace

void paintBoxInThePalette(QLineEdit& box) {
    const QColor base = box.palette().color(QPalette::Base);
    // Every style paints a box light under a light palette; only a dark one can be ignored.
    if (base.lightness() >= 128) {
        return;
    }
    const QImage drawn = box.grab().toImage();
    if (drawn.pixelColor(drawn.width() * 3 / 4, drawn.height() / 2) == base) {
        return;
    }
    // Windows' own style paints the box white unless its colour is the box's own: make it so.
    QPalette own = box.palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        own.setColor(group, QPalette::Base, own.color(group, QPalette::Base));
    }
    box.setPalette(own);
}

void markFocusAround(QWidget& widget) {
    widget.installEventFilter(new FocusMark(widget));
}

QString embeddedFontFamily() {
    return QStringLiteral("Vantrel Noto Sans Mono CJK SC");
}

void registerEmbeddedFont() {
    static const bool registered = [] {
        Q_INIT_RESOURCE(vantrel);
        // Stored uncompressed, the font is read where it lies in the program, not copied.
        const QResource font(QStringLiteral(":/fonts/VantrelNotoSansMonoCJKsc-Regular.otf"));
        // Stored as it is, it is read in place (no copy); were it compressed, from its copy.
        return font.isValid() &&
               QFontDatabase::addApplicationFontFromData(font.uncompressedData()) >= 0;
    }();
    Q_UNUSED(registered);
}

QStringList formFontFamilies() {
    // The program's own subset of Noto Sans Mono CJK SC first; then the full face (Debian
    // fonts-noto-cjk), NSimSun and SimSun (Windows), WenQuanYi Zen Hei Mono (Debian
    // fonts-wqy-zenhei), should the embedded one ever fail to load.
    return {embeddedFontFamily(), QStringLiteral("Noto Sans Mono CJK SC"),
            QStringLiteral("NSimSun"), QStringLiteral("SimSun"),
            QStringLiteral("WenQuanYi Zen Hei Mono")};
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
