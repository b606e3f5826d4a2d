#include "form_vantrel.h"

#include "form_style.h"
#include "input_habits.h"
#include "key_lookup.h"
#include "message_run.h"
#include "platform.h"
#include "program_end.h"
#include "reference_drawing.h"
#include "title_room.h"
#include "ui_FormVantrel.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QScreen>
#include <QWindow>

#include <cstdlib>

namespace {
QString fromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}
} // namespace

FormVantrel::FormVantrel(QWidget* parent)
    // A fixed-size window: minimise and close, but no maximise button.
    : QWidget(parent, Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                          Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      ui(std::make_unique<Ui::FormVantrel>()) {
    // The drawing is compiled into this library; a static library's resources must be
    // registered by name before the form loads them.
    Q_INIT_RESOURCE(vantrel);
    registerEmbeddedFont();
    ui->setupUi(this);
    useFormFont(*this);
    keepCaptionsOnFrameLines(*this);
    paintBoxInThePalette(*ui->TD);

    // Indexed as vantrel::ResultField and vantrel::FitFrame enumerate them.
    resultBoxes = {ui->TJ,    ui->TJL,   ui->T轴s,  ui->T轴x,   ui->T毂s,   ui->T毂x, ui->T轴t,
                   ui->T轴ts, ui->T轴tx, ui->T毂t1, ui->T毂t1s, ui->T毂t1x, ui->Txr,  ui->Tdr};
    fitFrames = {ui->Frame轴, ui->Frame毂};

    // A completer would rewrite a typed connection text into a list entry; the lookup must
    // see exactly what was typed. (The browser's Qt is built without completers.)
    for (QComboBox* combo : {ui->Clj, ui->Combo1}) {
#if QT_CONFIG(completer)
        combo->setCompleter(nullptr);
#endif
        // The edit field inside is what a screen reader lands on; it says what the box holds.
        combo->lineEdit()->setAccessibleName(combo->accessibleName());
        wheelOnlyWhenFocused(*combo);
    }
    ui->Combo1->setCurrentIndex(-1);

    showDrawing();
    markFocusAround(*ui->Picture1);

    connect(ui->Command显示, &QPushButton::clicked, this, [this] { vantrel::runLookup(*this); });
    // Ends the program at once: no window gets a chance to ask or to refuse.
    connect(ui->Command退出, &QPushButton::clicked, this, &endProgram);
    for (QPushButton* button : {ui->Command显示, ui->Command退出}) {
        pressOnEnter(*button);
    }

    // Typing replaces the start value rather than adding to it.
    ui->TD->setFocus();
    ui->TD->selectAll();

    if (usesOwnTitleBar()) {
        addOwnTitleBar(*this);
    }
}

FormVantrel::~FormVantrel() = default;

void FormVantrel::showCentred() {
    create();
    // A screen of another pixel density gets the drawing at its own resolution.
    connect(windowHandle(), &QWindow::screenChanged, this, &FormVantrel::showDrawing,
            Qt::UniqueConnection);
    // Where the compositor places windows (Wayland), it places this one too.
    if (onWayland()) {
        show();
        return;
    }
    // On the screen the user is looking at: the one under the pointer.
    if (QScreen* pointed = QGuiApplication::screenAt(QCursor::pos())) {
        windowHandle()->setScreen(pointed);
    }
    // Centred as a whole, frame included: with the frame the window manager tells beforehand
    // (X11), else the one the platform knows (none before a manager has framed the window).
    const QMargins frame = frameBeforeMapping(*windowHandle()).value_or(knownFrame());
    centreWithin(frame);
    // Not show(): a platform that maximises new windows (the browser's) keeps this one at its
    // fixed size too.
    const auto showFixed = [this] { showNormal(); };
    if (frame.isNull()) {
        // Centred as if unframed, the manager centres the frame it puts around it on the same
        // place, whatever its size. The widget learns its window's place first: a hidden widget
        // that believes itself elsewhere places its window again as it shows, and the manager
        // may have framed the window by then.
        setGeometry(windowHandle()->geometry());
        showWithFrameAboutCentre(*windowHandle(), showFixed);
    } else {
        showFixed();
    }
    keepCentredInPage();
    // Activated as it shows, before its controls are (the browser's platform), the window gives
    // the focus to the control after the diameter: the diameter takes it back.
    ui->TD->setFocus(Qt::ActiveWindowFocusReason);
    // A window manager's frame may be known only once it has framed the window: centre the whole
    // window again then, title bar included; on X11 as the manager announces it. Where the
    // manager tells frames beforehand but answered later than the window waits (openbox, busy),
    // it framed the window by its centre gravity, which openbox takes a title bar's height low.
    const auto again = [this](QMargins framed) {
        // A manager that centred the frame itself (centre gravity) rounds half pixels its own
        // way: a move by that pixel would be a jump of its own.
        const QPoint off = centredPlace(framed) -
                           placeOnScreen(*windowHandle()).value_or(windowHandle()->position());
        if (std::abs(off.x()) > 1 || std::abs(off.y()) > 1) {
            centreWithin(framed);
        }
    };
    if (whenFramed(*windowHandle(), frame, again)) {
        return;
    }
    // A platform that frames the window as it shows it (the browser's) knows the frame now;
    // another knows it at the first event that finds it.
    if (const QMargins shown = knownFrame(); shown.isNull()) {
        installEventFilter(this);
    } else if (shown != frame) {
        centreWithin(shown);
    }
#ifdef Q_OS_WASM
    // The browser's platform posts the window's activation and focus as it shows it; left to the
    // event loop they come after its first paint, which the window then draws again at once.
    // Taken now, the first paint draws the window as it is shown, once.
    QCoreApplication::processEvents();
#endif
}

QMargins FormVantrel::knownFrame() const {
    const QRect whole = frameGeometry(), client = geometry();
    return {client.left() - whole.left(), client.top() - whole.top(),
            whole.right() - client.right(), whole.bottom() - client.bottom()};
}

QPoint FormVantrel::centredPlace(QMargins frame) const {
    QRect whole = geometry().marginsAdded(frame);
    whole.moveCenter(windowHandle()->screen()->availableGeometry().center());
    return whole.marginsRemoved(frame).topLeft();
}

void FormVantrel::centreWithin(QMargins frame) {
    // The client area's own place: the manager puts its frame around it.
    windowHandle()->setPosition(centredPlace(frame));
}

void FormVantrel::keepCentredInPage() {
#ifdef Q_OS_WASM
    // The frame is asked of the platform, which frames the window as it shows it: the widget's
    // own copy of the frame stays none until the window moves.
    const auto centre = [this] { centreWithin(windowHandle()->frameMargins()); };
    centre();
    // The page may also be shown at another zoom now (a phone zooms the page out to hold the
    // window): the window is drawn anew at the pixels it is shown at, which its move takes up.
    connect(windowHandle()->screen(), &QScreen::geometryChanged, this, [this, centre] {
        centre();
        showDrawing();
        update();
    });
#endif
}

bool FormVantrel::eventFilter(QObject* watched, QEvent* event) {
    if (watched == this && (event->type() == QEvent::Move || event->type() == QEvent::Resize ||
                            event->type() == QEvent::Expose || event->type() == QEvent::Paint)) {
        if (const QMargins frame = knownFrame(); !frame.isNull()) {
            removeEventFilter(this);
            centreWithin(frame);
        }
    }
    return QWidget::eventFilter(watched, event);
}

std::string FormVantrel::diameterText() const {
    return ui->TD->text().toStdString();
}

std::string FormVantrel::connectionText() const {
    return ui->Clj->currentText().toStdString();
}

void FormVantrel::setResult(vantrel::ResultField field, std::string_view text) {
    resultBoxes.at(static_cast<std::size_t>(field))->setText(fromUtf8(text));
}

void FormVantrel::setFitCaption(vantrel::FitFrame frame, std::string_view caption) {
    QGroupBox* box = fitFrames.at(static_cast<std::size_t>(frame));
    box->setTitle(fromUtf8(caption));
    // The caption is a result: a screen reader must hear the fit, not a stale one.
    box->setAccessibleName(box->title());
}

void FormVantrel::showMessage(std::string_view message) {
    auto box = std::make_unique<QMessageBox>(QMessageBox::NoIcon, windowTitle(), fromUtf8(message),
                                             QMessageBox::Ok, this);
    // A message offers nothing to minimise or maximise; where the platform lets the program say
    // so, it has a title and a close button only.
    box->setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                        Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    leaveRoomForTitle(*box, knownFrame().top());
    runMessage(std::move(box));
}

void FormVantrel::showDrawing() {
    ui->Picture1->setPixmap(referenceDrawing(devicePixelRatioF()));
}
