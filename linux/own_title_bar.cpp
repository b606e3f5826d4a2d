#include "platform.h"

#include "form_style.h"
#include "wayland_decoration.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QToolButton>
#include <QWindow>

namespace {

enum class Glyph { Minimise, Close };

// The buttons' marks, drawn in the bar's own text colour, so that they stand out on light and
// dark palettes alike (the styles' title-bar icons are grey for a light bar).
QIcon glyphIcon(Glyph glyph, const QColor& colour, qreal devicePixelRatio) {
    constexpr int side = 16;
    QPixmap pixmap(QSize(side, side) * devicePixelRatio);
    pixmap.setDevicePixelRatio(devicePixelRatio);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(colour, 1.5, Qt::SolidLine, Qt::RoundCap));
    if (glyph == Glyph::Minimise) {
        p.drawLine(QPointF(4, 11.5), QPointF(12, 11.5));
    } else {
        p.drawLine(QPointF(4.5, 4.5), QPointF(11.5, 11.5));
        p.drawLine(QPointF(11.5, 4.5), QPointF(4.5, 11.5));
    }
    return QIcon(pixmap);
}

// The platform's own title font, as the platform's bars use, in bold; the embedded face where
// it lacks a Chinese character. One font for every bar the program draws, whatever the window's.
QFont titleFont() {
    registerEmbeddedFont();
    QFont font = QFontDatabase::systemFont(QFontDatabase::TitleFont);
    // The face the platform's name stands for ("Sans Serif" is a name, not a face): in a list,
    // a name that is no face would be passed over for the next.
    font.setFamilies({QFontInfo(font).family(), embeddedFontFamily()});
    font.setBold(true);
    return font;
}

class OwnTitleBar final : public QWidget {
public:
    // `buttons`: the window's flags as it asked for them, before it was made frameless.
    OwnTitleBar(QWidget& window, Qt::WindowFlags buttons) : QWidget(&window), window(window) {
        setObjectName(QStringLiteral("ownTitleBar"));
        setForegroundRole(QPalette::WindowText);

        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(8, 2, 2, 2);
        row->setSpacing(2);
        title = new QLabel(window.windowTitle(), this);
        title->setObjectName(QStringLiteral("ownTitle"));
        title->setFont(titleFont());
        row->addWidget(title, 1);

        if (buttons & Qt::WindowMinimizeButtonHint) {
            row->addWidget(button(QStringLiteral("ownMinimise"), Glyph::Minimise,
                                  QStringLiteral("最小化"),
                                  [this] { this->window.showMinimized(); }));
        }
        if (buttons & Qt::WindowCloseButtonHint) {
            // Queued, as a close from the platform comes: the button that asked is not deleted
            // under its own click.
            row->addWidget(
                button(QStringLiteral("ownClose"), Glyph::Close, QStringLiteral("关闭"), [this] {
                    QMetaObject::invokeMethod(&this->window, &QWidget::close, Qt::QueuedConnection);
                }));
        }
        window.installEventFilter(this);
    }

    int barHeight() const { return sizeHint().height(); }

protected:
    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton && window.windowHandle()) {
            window.windowHandle()->startSystemMove();
        }
        event->accept();
    }
    // A double-click maximises a window under most title bars; here it does nothing.
    void mouseDoubleClickEvent(QMouseEvent* event) override { event->accept(); }

    // A shade off the window's own colour, so that the bar reads as the window's top edge in light
    // and dark palettes alike, with a line below it.
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        const QColor window = palette().color(QPalette::Window);
        p.fillRect(rect(), window.lightness() > 128 ? window.darker(112) : window.lighter(140));
        p.setPen(palette().color(QPalette::Mid));
        p.drawLine(rect().bottomLeft(), rect().bottomRight());
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &window) {
            if (event->type() == QEvent::Resize || event->type() == QEvent::Show) {
                setGeometry(0, 0, window.width(), barHeight());
                raise();
            } else if (event->type() == QEvent::WindowTitleChange) {
                title->setText(window.windowTitle());
            }
        }
        return false;
    }

private:
    template <typename Action>
    QToolButton* button(const QString& name, Glyph glyph, const QString& tip, Action action) {
        auto* b = new QToolButton(this);
        b->setObjectName(name);
        b->setIcon(
            glyphIcon(glyph, palette().color(QPalette::WindowText), window.devicePixelRatioF()));
        b->setToolTip(tip);
        b->setAccessibleName(tip);
        b->setAutoRaise(true);
        // The keyboard stays with the window's own controls, as it does with a platform's bar.
        b->setFocusPolicy(Qt::NoFocus);
        connect(b, &QToolButton::clicked, this, action);
        return b;
    }

    QWidget& window;
    QLabel* title = nullptr;
};

} // namespace

bool onWayland() {
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

bool usesOwnTitleBar() {
    return onWayland() && qEnvironmentVariableIsEmpty("QT_WAYLAND_DECORATION") &&
           qEnvironmentVariableIsEmpty("QT_WAYLAND_DISABLE_WINDOWDECORATION") &&
           !compositorDrawsTitleBars();
}

void addOwnTitleBar(QWidget& window) {
    const Qt::WindowFlags asked = window.windowFlags();
    // The toolkit keeps a window that customizes its buttons framed; the bar shows them instead.
    window.setWindowFlags((asked & ~Qt::CustomizeWindowHint) | Qt::FramelessWindowHint);
    auto* bar = new OwnTitleBar(window, asked);
    const int height = bar->barHeight();
    if (QLayout* layout = window.layout()) {
        QMargins margins = window.contentsMargins();
        margins.setTop(margins.top() + height);
        window.setContentsMargins(margins);
        layout->invalidate();
    } else {
        for (QWidget* child : window.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (child != bar) {
                child->move(child->pos() + QPoint(0, height));
            }
        }
        const QSize grown = window.size() + QSize(0, height);
        if (window.minimumSize() == window.maximumSize()) {
            window.setFixedSize(grown);
        } else {
            window.resize(grown);
        }
    }
    bar->setGeometry(0, 0, window.width(), height);
}
