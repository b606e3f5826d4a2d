// The main window driven as a user drives it: real clicks and keys on the controls, found by
// their object names.
#include "form_style.h"
#include "form_vantrel.h"
#include "message_catcher.h"
#include "named_control.h"

#include <QAccessible>
#include <QComboBox>
#include <QEventLoop>
#include <QFontDatabase>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QSignalSpy>
#include <QStyleFactory>
#include <QStyleOptionGroupBox>
#include <QtTest>

namespace {

// Builds a fresh window for each test, works its controls by object name and compares what they
// show, how they are placed and what assistive software hears. The helpers type, click and collect
// the result texts; this list fixes the order of those texts, and the expected lists further down
// depend on it. A test usually sets the two inputs, starts to catch messages, presses the display
// button and then compares the whole result list. The window lives from init() to cleanup(), so
// each data row starts from the same texts, selection and focus.
const QStringList resultBoxNames = {"TJ",    "TJL",   "T轴s",  "T轴x",   "T毂s",   "T毂x", "T轴t",
                                    "T轴ts", "T轴tx", "T毂t1", "T毂t1s", "T毂t1x", "Txr",  "Tdr"};

// Types text as key events, one character a key, as an input method would deliver it.
void typeText(QWidget* w, const QString& text) {
    // A character outside the basic plane takes two UTF-16 units, which have to travel in one
    // event. For "😀50" the first turn sends two units and moves i on by one more, so three events
    // go out in all. A high surrogate at the very end is sent by itself.
    for (qsizetype i = 0; i < text.size(); ++i) {
        const qsizetype length = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, text.mid(i, length), Qt::NoModifier);
        i += length - 1;
    }
}

// What a control shows: a box's text, a frame's caption, a button's or label's text.
QString shownText(const QWidget* w) {
    if (auto* edit = qobject_cast<const QLineEdit*>(w)) {
        return edit->text();
    }
    if (auto* combo = qobject_cast<const QComboBox*>(w)) {
        return combo->currentText();
    }
    if (auto* box = qobject_cast<const QGroupBox*>(w)) {
        return box->title();
    }
    if (auto* button = qobject_cast<const QAbstractButton*>(w)) {
        return button->text();
    }
    if (auto* label = qobject_cast<const QLabel*>(w)) {
        return label->text();
    }
    // A widget of another kind counts as showing nothing. A test that compares with an empty text
    // therefore cannot tell such a widget from an empty box.
    return {};
}

} // namespace

class FormVantrelTest : public QObject {
    Q_OBJECT

private:
    // Held by pointer so that a test can destroy the window and build another halfway, as the
    // style test does. The helpers dereference it, so they may be used only while a window exists.
    std::unique_ptr<FormVantrel> form;

    template <typename T = QWidget> T* control(const QString& name) const {
        return namedControl<T>(*form, name);
    }
    // Everything the lookup can change, as name=text.
    QStringList results() const {
        // Fourteen boxes and two frame captions make sixteen entries. The name is part of each
        // entry, so a failed comparison says which control differs, and a single comparison also
        // shows that nothing else on the list changed.
        QStringList shown;
        for (const QString& name : resultBoxNames + QStringList{"Frame轴", "Frame毂"}) {
            shown << name + "=" + shownText(control(name));
        }
        return shown;
    }
    void clickDisplay() { QTest::mouseClick(control("Command显示"), Qt::LeftButton); }
    // Clears first, because typed characters would otherwise join the old text wherever the cursor
    // stands. The text goes in as key events, so read-only state and length limits apply as they
    // do for a user.
    void enterDiameter(const QString& text) {
        auto* td = control<QLineEdit>("TD");
        td->clear();
        typeText(td, text);
    }
    // Runs the program's event loop, as main() does, until something ends it; a loop still
    // running after 5 s is ended with -2. The application's own loop, not a QEventLoop: only
    // its end clears the "quit" state, so that later dialogs in this process still run.
    static int exitCodeOfEventLoop() {
        // The timer is local, so it is gone once exec() returns and cannot end a later loop. Since
        // exec() blocks, the caller has to queue the action that ends the loop before calling
        // this. A normal exit gives 0, which -2 cannot be mistaken for.
        QTimer timeout;
        timeout.setSingleShot(true);
        connect(&timeout, &QTimer::timeout, [] { QCoreApplication::exit(-2); });
        timeout.start(5000);
        return QCoreApplication::exec();
    }
    // Types into the edit field inside the combo box. This changes the text without picking a list
    // entry, unlike setCurrentIndex(), which other tests use for a choice from the list.
    void enterConnection(const QString& text) {
        auto* clj = control<QComboBox>("Clj");
        clj->lineEdit()->clear();
        typeText(clj->lineEdit(), text);
    }

private slots:
    void init();
    void cleanup();

    void controls_data();
    void controls();
    void windowIsFixedAndCentred();
    void focusStartsInDiameterAndFollowsTabOrder();
    void lists();
    void colours();

    void displayFillsResults_data();
    void displayFillsResults();
    void secondRunOverwrites();
    void refusalsShowOneMessageAndChangeNothing_data();
    void refusalsShowOneMessageAndChangeNothing();
    void nothingHappensBeforeDisplay();
    void resultBoxesRefuseTyping();
    void exitEndsTheEventLoop();

    void drawingShownUnscaled();
    void focusOnTheDrawingShowsAroundIt();
    void noTextIsClipped();
    void fitCaptionsAreHeard();
    void everyBoxIsNamedForAScreenReader_data();
    void everyBoxIsNamedForAScreenReader();
    void screenReaderTellsEveryValueApart();

    void enterOnFocusedDisplayPressesIt_data();
    void enterOnFocusedDisplayPressesIt();
    void returnOnFocusedExitEndsTheEventLoop();
    void enterInABoxPressesNoButton_data();
    void enterInABoxPressesNoButton();
    void typingAtStartReplacesTheDiameter();
    void wheelTurnsAComboOnlyWithFocus_data();
    void wheelTurnsAComboOnlyWithFocus();
    void windowOffersMinimiseAndCloseOnly();
    void messageOffersCloseOnly();

    void framesHoldTheirControlsInEveryStyle_data();
    void framesHoldTheirControlsInEveryStyle();
    void formFontIsTheFirstInstalledFamily();
};

// Qt Test calls this before each test function and again before each data row. The wait matters
// because grabs, frame geometry and focus are reliable only once the window is on the screen.
void FormVantrelTest::init() {
    form = std::make_unique<FormVantrel>();
    form->showCentred();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
}

void FormVantrelTest::cleanup() {
    form.reset();
}

void FormVantrelTest::controls_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("text");

    // Twips as laid out, divided by 15 for pixels.
    auto row = [](const char* name, const char* kind, const char* parent, int l, int t, int w,
                  int h, const char* text) {
        // The sizes in the table are multiples of 15, so the integer division loses nothing. TD at
        // 4200, 120 with 1335 by 270 becomes 280, 8 with 89 by 18 pixels.
        QTest::newRow(name) << QString::fromUtf8(name) << kind << QString::fromUtf8(parent)
                            << QRect(l / 15, t / 15, w / 15, h / 15) << QString::fromUtf8(text);
    };
    const char* window = "FormVantrel";
    row("Picture1", "QLabel", window, 0, 0, 3255, 6375, "");
    row("Label1", "QLabel", window, 3360, 120, 855, 255, "轴径d(mm)");
    row("TD", "QLineEdit", window, 4200, 120, 1335, 270, "50");
    row("Label2", "QLabel", window, 3600, 480, 615, 255, "键b×h");
    row("TJ", "QLineEdit", window, 4200, 480, 1335, 270, "");
    row("Label3", "QLabel", window, 3360, 840, 855, 255, "键长L(mm)");
    row("TJL", "QLineEdit", window, 4200, 840, 1335, 270, "");
    row("Label4", "QLabel", window, 3360, 1200, 855, 255, "键长系列");
    row("Combo1", "QComboBox", window, 4200, 1200, 1335, 300, "");
    row("Label8", "QLabel", window, 4200, 1560, 1455, 255, "键长公差带为h14");
    row("Label6", "QLabel", window, 3360, 1800, 855, 255, "半径r最小");
    row("Txr", "QLineEdit", window, 4200, 1800, 1335, 270, "");
    row("Label5", "QLabel", window, 3360, 2160, 855, 255, "半径r最大");
    row("Tdr", "QLineEdit", window, 4200, 2160, 1335, 270, "");
    row("Frame宽度b极限偏差", "QGroupBox", window, 3360, 2520, 2535, 1695, "宽度b极限偏差");
    row("Frame槽深度", "QGroupBox", window, 3360, 4320, 3975, 1695, "槽深度");
    row("Command显示", "QPushButton", window, 3480, 6120, 1815, 375, "显示");
    row("Command退出", "QPushButton", window, 5400, 6120, 1815, 375, "退出");

    // From here on positions count from the top-left corner of the enclosing frame, not of the
    // window, as QWidget::geometry() reports them. Moving a frame therefore leaves the rows of its
    // children unchanged.
    const char* width = "Frame宽度b极限偏差";
    row("Label9", "QLabel", width, 240, 240, 735, 255, "联接类型");
    row("Clj", "QComboBox", width, 1080, 240, 1335, 300, "一般键联接");
    row("Frame轴", "QGroupBox", width, 120, 600, 1095, 975, "轴N9");
    row("Frame毂", "QGroupBox", width, 1320, 600, 1095, 975, "毂Js9");
    row("T轴s", "QLineEdit", "Frame轴", 120, 240, 855, 270, "");
    row("T轴x", "QLineEdit", "Frame轴", 120, 600, 855, 270, "");
    row("T毂s", "QLineEdit", "Frame毂", 120, 240, 855, 270, "");
    row("T毂x", "QLineEdit", "Frame毂", 120, 600, 855, 270, "");

    row("Frame3", "QGroupBox", "Frame槽深度", 120, 240, 1815, 1335, "轴t");
    row("Frame2", "QGroupBox", "Frame槽深度", 2040, 240, 1815, 1335, "毂t1");
    // The shaft and hub frames have the same layout and differ in their names only, so one loop
    // writes both sets of rows.
    for (const char* frame : {"Frame3", "Frame2"}) {
        // Wrapped in QByteArray to compare the characters; == on two char pointers would compare
        // addresses.
        const bool shaft = QByteArray(frame) == "Frame3";
        row(shaft ? "Label公称尺寸" : "Label11", "QLabel", frame, 120, 240, 735, 255, "公称尺寸");
        row(shaft ? "T轴t" : "T毂t1", "QLineEdit", frame, 840, 240, 855, 270, "");
        row(shaft ? "T轴ts" : "T毂t1s", "QLineEdit", frame, 840, 600, 855, 270, "");
        row(shaft ? "Label12" : "Label13", "QLabel", frame, 120, 840, 735, 255, "极限偏差");
        row(shaft ? "T轴tx" : "T毂t1x", "QLineEdit", frame, 840, 960, 855, 270, "");
    }
}

void FormVantrelTest::controls() {
    QFETCH(QString, name);
    QFETCH(QString, kind);
    QFETCH(QString, parent);
    QFETCH(QRect, geometry);
    QFETCH(QString, text);

    const QWidget* w = control(name);
    // The class name has to match exactly. A subclass that declares Q_OBJECT reports its own name
    // and would fail here, even though it behaves like its base.
    QCOMPARE(QString(w->metaObject()->className()), kind);
    QCOMPARE(w->parentWidget()->objectName(), parent);
    QCOMPARE(w->geometry(), geometry);
    QCOMPARE(shownText(w), text);
    QVERIFY(w->isVisible());

    if (auto* edit = qobject_cast<const QLineEdit*>(w)) {
        // TD is the one line edit on the form that accepts typing; the others hold results.
        QCOMPARE(edit->isReadOnly(), name != "TD");
    }
    if (auto* combo = qobject_cast<const QComboBox*>(w)) {
        QVERIFY(combo->isEditable());
        // A completer could extend a half-typed connection to a list entry, and the lookup would
        // then see text the user did not type. NoInsert keeps Return from adding that text to the
        // list.
        QCOMPARE(combo->completer(), nullptr);
        QCOMPARE(combo->insertPolicy(), QComboBox::NoInsert);
    }
    if (auto* button = qobject_cast<const QPushButton*>(w)) {
        // A default or auto-default button in a dialog answers Return pressed in some other box.
        // With both off, a button reacts to that key only while it has the focus itself.
        QVERIFY(!button->isDefault());
        QVERIFY(!button->autoDefault());
    }
}

void FormVantrelTest::windowIsFixedAndCentred() {
    QCOMPARE(form->windowTitle(), QString("Vantrel"));
    QCOMPARE(form->size(), QSize(489, 440));
    // Equal minimum and maximum sizes are what makes the window fixed; the size alone would not
    // stop a resize.
    QCOMPARE(form->minimumSize(), QSize(489, 440));
    QCOMPARE(form->maximumSize(), QSize(489, 440));
    // The available area leaves out panels and task bars, and the frame geometry includes the
    // title bar, so the window is centred as the user sees it. Two pixels of slack absorb the
    // rounding of odd sizes.
    const QPoint screenCentre = form->screen()->availableGeometry().center();
    QVERIFY2((form->frameGeometry().center() - screenCentre).manhattanLength() <= 2,
             qPrintable(QString("window centre %1,%2, screen centre %3,%4")
                            .arg(form->frameGeometry().center().x())
                            .arg(form->frameGeometry().center().y())
                            .arg(screenCentre.x())
                            .arg(screenCentre.y())));

    // The picture box's inner area, inside its 2-pixel sunken border.
    const auto* picture = control<QLabel>("Picture1");
    // The box is 217 by 425 pixels, from 3255 and 6375 twips. Two pixels of border on each side
    // leave 213 by 421.
    QCOMPARE(picture->frameWidth(), 2);
    QCOMPARE(picture->contentsRect().size(), QSize(213, 421));
}

void FormVantrelTest::focusStartsInDiameterAndFollowsTabOrder() {
    // Until the window is active the application has no focus widget, and the null pointer would
    // break the lines below.
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    QCOMPARE(QApplication::focusWidget(), control("TD"));

    // The keyboard order: labels and frames take no focus; read-only boxes still do.
    const QStringList expected = {
        "TD",    "TJ",     "Tdr",         "Txr",         "Clj",      "T轴s",  "T轴x",
        "T毂s",  "T毂x",   "T毂t1x",      "T毂t1s",      "T轴tx",    "T轴ts", "T轴t",
        "T毂t1", "Combo1", "Command显示", "Command退出", "Picture1", "TJL",   "TD"};
    QStringList visited{QApplication::focusWidget()->objectName()};
    // Each Tab goes to whichever control has the focus at that moment, so the walk follows the
    // real chain. The expected list has 21 names and both begins and ends with TD: 20 presses have
    // to lead exactly once round.
    for (qsizetype i = 1; i < expected.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited << QApplication::focusWidget()->objectName();
    }
    QCOMPARE(visited, expected);
}

void FormVantrelTest::lists() {
    QStringList lengths;
    const auto* combo1 = control<QComboBox>("Combo1");
    for (int i = 0; i < combo1->count(); ++i) {
        lengths << combo1->itemText(i);
    }
    // Comparing the whole list at once catches a missing, doubled or misplaced length, which a
    // check of the count would let through.
    QCOMPARE(lengths, QString("6 8 10 12 14 16 18 20 22 25 28 32 36 40 45 50 56 63 70 80 90 100 "
                              "110 125 140 160 180 200 220 250 280 320 360 400 450 500")
                          .split(' '));

    const auto* clj = control<QComboBox>("Clj");
    QCOMPARE(clj->count(), 3);
    QCOMPARE(clj->itemText(0), QString("较松键联接"));
    QCOMPARE(clj->itemText(1), QString("一般键联接"));
    QCOMPARE(clj->itemText(2), QString("较紧键联接"));
}

void FormVantrelTest::colours() {
    // What the style really paints, read off a grab of the inside of each box: its commonest
    // colour, wherever the text happens to fall.
    auto paintedBase = [](QWidget* w) {
        const QImage image = w->grab().toImage();
        QHash<QRgb, int> counts;
        // Leaves out three pixels on each side so that the border and its shading do not enter the
        // count.
        for (int y = 3; y < image.height() - 3; ++y) {
            for (int x = 3; x < image.width() - 3; ++x) {
                ++counts[image.pixel(x, y)];
            }
        }
        // Zero stands for a fully transparent pixel. If none was counted, counts.value() gives 0
        // for it, so the first colour seen replaces it and the loop needs no special start.
        QRgb commonest = 0;
        for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
            if (it.value() > counts.value(commonest)) {
                commonest = it.key();
            }
        }
        return QColor::fromRgba(commonest);
    };
    const QColor pink(255, 192, 192), green(192, 255, 192);
    for (const QString& name : resultBoxNames + QStringList{"Combo1"}) {
        QCOMPARE(paintedBase(control(name)), pink);
    }
    QCOMPARE(paintedBase(control("Clj")), green);
    // The diameter box keeps the palette's own background. Comparing with the palette and not with
    // white lets the test pass under a dark theme too.
    QCOMPARE(paintedBase(control("TD")), QApplication::palette().color(QPalette::Base));
}

void FormVantrelTest::displayFillsResults_data() {
    QTest::addColumn<QString>("diameter"); // empty: leave the start text
    QTest::addColumn<QString>("connection");
    QTest::addColumn<QStringList>("expected");

    // A null QString means "leave the control alone", so this row tests the texts the window
    // starts with. An empty but non-null string would clear the control instead.
    QTest::newRow("start values, 50 normal")
        << QString() << QString()
        << QStringList{"TJ=14×9",      "TJL=36～160",  "T轴s= 0",      "T轴x=-0.043",
                       "T毂s=+0.0215", "T毂x=-0.0215", "T轴t=5.5",     "T轴ts=+0.2",
                       "T轴tx= 0",     "T毂t1=3.8",    "T毂t1s=+0.2",  "T毂t1x= 0",
                       "Txr=0.25",     "Tdr=0.40",     "Frame轴=轴N9", "Frame毂=毂Js9"};
    QTest::newRow("typed 200, typed tight")
        << "200"
        << "较紧键联接"
        << QStringList{"TJ=45×25",    "TJL=110～450", "T轴s=-0.026",  "T轴x=-0.088",
                       "T毂s=-0.026", "T毂x=-0.088",  "T轴t=15.0",    "T轴ts=+0.3",
                       "T轴tx= 0",    "T毂t1=10.4",   "T毂t1s=+0.3",  "T毂t1x= 0",
                       "Txr=0.70",    "Tdr=1.0",      "Frame轴=轴P9", "Frame毂=毂P9"};
}

void FormVantrelTest::displayFillsResults() {
    QFETCH(QString, diameter);
    QFETCH(QString, connection);
    QFETCH(QStringList, expected);

    // isNull() and not isEmpty(), because only a null value means that the row leaves the diameter
    // as it is.
    if (!diameter.isNull()) {
        enterDiameter(diameter);
    }
    if (!connection.isNull()) {
        enterConnection(connection);
    }
    // Set up before the click, so that a message raised during the lookup is counted.
    MessageCatcher messages;
    clickDisplay();
    QCOMPARE(messages.caught.size(), 0);
    QCOMPARE(results(), expected);
}

void FormVantrelTest::secondRunOverwrites() {
    clickDisplay();
    enterDiameter("8");
    auto* clj = control<QComboBox>("Clj");
    clj->setCurrentIndex(0); // picked from the list
    clickDisplay();
    // The first run left the results for 50, such as 14×9 and the captions 轴N9 and 毂Js9. For
    // diameter 8 with the loose fit the list has to read 2×2, 轴H9 and 毂D10, with nothing left over
    // from before.
    QCOMPARE(results(), (QStringList{"TJ=2×2", "TJL=6～20", "T轴s=+0.025", "T轴x= 0", "T毂s=+0.060",
                                     "T毂x=+0.020", "T轴t=1.2", "T轴ts=+0.1", "T轴tx= 0", "T毂t1=1",
                                     "T毂t1s=+0.1", "T毂t1x= 0", "Txr=0.08", "Tdr=0.16",
                                     "Frame轴=轴H9", "Frame毂=毂D10"}));
}

void FormVantrelTest::refusalsShowOneMessageAndChangeNothing_data() {
    QTest::addColumn<QString>("diameter");
    QTest::addColumn<QString>("connection");
    QTest::addColumn<QString>("message");

    const QString range = "数值不在程序范围内。";
    const QString type = "请从列表中选择联接类型。";
    // The connection is valid and differs from the one in force, so a lookup that wrote the
    // captions before checking the diameter would turn 轴N9 into 轴H9 and be caught.
    QTest::newRow("5.5 with a new type") << "5.5"
                                         << "较松键联接" << range;
    QTest::newRow("empty diameter") << ""
                                    << "一般键联接" << range;
    QTest::newRow("letters") << "abc"
                             << "一般键联接" << range;
    // As a 32-bit value this is the next float above 500, so it lies outside the range, while 500
    // itself is accepted.
    QTest::newRow("500.00002") << "500.00002"
                               << "一般键联接" << range;
    // With both inputs wrong only the range message appears, which fixes the order: the diameter
    // is judged before the connection type.
    QTest::newRow("both wrong") << "1000"
                                << "别的" << range;
    // The connection must match a list entry exactly; a trailing space is not trimmed away.
    QTest::newRow("trailing space in type") << "100"
                                            << "一般键联接 " << type;
    QTest::newRow("typed type") << "100"
                                << "tight" << type;
    QTest::newRow("empty type") << "100"
                                << "" << type;
    // The box keeps the first 32,767 characters of them (its default cap), which the lookup
    // refuses all the same; the lookup's own tests read the whole run.
    QTest::newRow("100000 digits, capped by the box")
        << QString(100000, '9') << "一般键联接" << range;
    QTest::newRow("control characters in type") << "100" << QString("一般\x01\t键联接") << type;
    QTest::newRow("right-to-left type") << "100" << QString::fromUtf8("\u202e接联键般一") << type;
    QTest::newRow("astral-plane type") << "100" << QString::fromUtf8("𠀀𝔸😀") << type;
    QTest::newRow("astral-plane diameter") << QString::fromUtf8("😀50") << "一般键联接" << range;
    QTest::newRow("right-to-left diameter")
        << QString::fromUtf8("\u202e50") << "一般键联接" << range;
}

void FormVantrelTest::refusalsShowOneMessageAndChangeNothing() {
    QFETCH(QString, diameter);
    QFETCH(QString, connection);
    QFETCH(QString, message);

    // Fills the results first. Otherwise a refusal that wiped the boxes would look the same as one
    // that left them alone, because they start empty.
    clickDisplay();
    const QStringList before = results();

    auto* td = control<QLineEdit>("TD");
    // Set directly and not typed, which spares 100000 key events. setText() still applies the
    // length limit, and the next line checks exactly that: left() returns a shorter text unchanged
    // and cuts a longer one at the limit.
    td->setText(diameter);
    QCOMPARE(td->text(), diameter.left(td->maxLength()));
    control<QComboBox>("Clj")->setEditText(connection);
    MessageCatcher messages;
    clickDisplay();

    // Has to come before front(), which is not valid on an empty list. It also rules out a second
    // message following the first.
    QCOMPARE(messages.caught.size(), 1);
    const CaughtMessage& caught = messages.caught.front();
    QCOMPARE(caught.text, message);
    QCOMPARE(caught.title, QString("Vantrel"));
    QCOMPARE(caught.icon, QMessageBox::NoIcon);
    QCOMPARE(caught.buttons, QList<QMessageBox::StandardButton>{QMessageBox::Ok});
    QVERIFY(caught.modal);
    QCOMPARE(caught.parent, form.get());
    QCOMPARE(results(), before);
}

void FormVantrelTest::nothingHappensBeforeDisplay() {
    const QStringList before = results();
    MessageCatcher messages;

    auto* clj = control<QComboBox>("Clj");
    clj->setCurrentIndex(0);
    QCOMPARE(control<QGroupBox>("Frame轴")->title(), QString("轴N9"));

    auto* combo1 = control<QComboBox>("Combo1");
    combo1->setCurrentIndex(5);
    QTest::mouseClick(control("Picture1"), Qt::LeftButton);
    QTest::mouseClick(control("Label1"), Qt::LeftButton);

    auto* td = control<QLineEdit>("TD");
    td->setFocus();
    QTest::keyClick(td, Qt::Key_Return);
    QTest::keyClick(td, Qt::Key_Enter);
    QTest::keyClick(td, Qt::Key_Escape);
    // Whatever the keys posted is handled (a button presses as the key is handled, at once).
    QCoreApplication::processEvents();

    QCOMPARE(messages.caught.size(), 0);
    QCOMPARE(results(), before);
    QVERIFY(form->isVisible());

    // A typed connection text is never added to the list.
    enterConnection("其他键联接");
    QTest::keyClick(clj->lineEdit(), Qt::Key_Return);
    QCOMPARE(clj->count(), 3);
    QCOMPARE(clj->currentText(), QString("其他键联接"));
}

void FormVantrelTest::resultBoxesRefuseTyping() {
    clickDisplay();
    auto* tj = control<QLineEdit>("TJ");
    // A read-only box still takes the focus, so the keys below reach it and are turned down there,
    // not by a lack of focus.
    tj->setFocus();
    QTest::keyClicks(tj, "99");
    QTest::keyClick(tj, Qt::Key_Backspace);
    QTest::keyClick(tj, Qt::Key_Delete);
    QCOMPARE(tj->text(), QString("14×9"));
    QCOMPARE(QApplication::focusWidget(), tj);

    // Selecting and copying still work.
    tj->selectAll();
    QCOMPARE(tj->selectedText(), QString("14×9"));
}

void FormVantrelTest::exitEndsTheEventLoop() {
    clickDisplay();
    // The zero timer fires once exec() is running. A click made here directly would ask the
    // application to quit before there is a loop to end. The lookup before it shows that leaving
    // works after results have been shown as well.
    QTimer::singleShot(0, this,
                       [this] { QTest::mouseClick(control("Command退出"), Qt::LeftButton); });
    QCOMPARE(exitCodeOfEventLoop(), 0);
}

void FormVantrelTest::focusOnTheDrawingShowsAroundIt() {
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    auto* picture = control<QLabel>("Picture1");
    // Taken before the focus moves, as the reference for both comparisons: the border has to
    // differ from it and the inside must not.
    const QImage unfocused = picture->grab().toImage();
    // Tabbed onto from the button before it, as a keyboard user reaches it.
    auto* exit = control("Command退出");
    // Tab is sent from the exit button because the drawing comes next in the tab order. Setting
    // the focus directly would use another focus reason, and a style may draw its mark for
    // keyboard focus only.
    exit->setFocus();
    QTest::keyClick(exit, Qt::Key_Tab);
    QVERIFY(picture->hasFocus());
    const QImage focused = picture->grab().toImage();
    // The mark: the style's focus rectangle, on the box's border.
    QVERIFY2(focused != unfocused, "no focus mark around the drawing");
    // The drawing itself, inside the border, stays as it is.
    const QRect inner = picture->contentsRect();
    QCOMPARE(focused.copy(inner), unfocused.copy(inner));
}

void FormVantrelTest::drawingShownUnscaled() {
    // At its natural size, from the inner area's top-left; the border cuts off the last
    // 3 columns and 5 rows of white margin.
    auto* picture = control<QLabel>("Picture1");
    // Both images are brought to one pixel format, because QImage compares formats too and a grab
    // need not have the format of the bitmap.
    const QImage shown =
        picture->grab(picture->contentsRect()).toImage().convertToFormat(QImage::Format_RGB32);
    const QImage drawing = QImage(":/reference_drawing.bmp")
                               .copy(0, 0, 213, 421)
                               .convertToFormat(QImage::Format_RGB32);
    QCOMPARE(shown.size(), QSize(213, 421));
    // Compared by QVERIFY after the size check, so any scaling, shift or recolouring of even a
    // single pixel fails.
    QVERIFY(shown == drawing);
}

void FormVantrelTest::noTextIsClipped() {
    for (const QLabel* label : form->findChildren<QLabel*>()) {
        // The drawing is a QLabel too, but it has no text to measure.
        if (label->text().isEmpty()) {
            continue;
        }
        const QFontMetrics metrics(label->font());
        QVERIFY2(metrics.horizontalAdvance(label->text()) <= label->contentsRect().width(),
                 qPrintable(QString("%1: %2 px in %3")
                                .arg(label->objectName())
                                .arg(metrics.horizontalAdvance(label->text()))
                                .arg(label->contentsRect().width())));
        // Measures the inked height and not the line height, because the labels are only 17 pixels
        // high and a font's line spacing may exceed that without cutting off any stroke.
        QVERIFY2(metrics.tightBoundingRect(label->text()).height() <= label->height(),
                 qPrintable(label->objectName()));
    }
    for (const QGroupBox* box : form->findChildren<QGroupBox*>()) {
        QStyleOptionGroupBox option;
        option.initFrom(box);
        option.text = box->title();
        option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
        // The style decides where a caption goes and how much of it fits. The test therefore asks
        // the style for the rectangle and compares its width with that of the text, and makes sure
        // that it does not stick out of the box.
        const QRect caption = box->style()->subControlRect(QStyle::CC_GroupBox, &option,
                                                           QStyle::SC_GroupBoxLabel, box);
        const int needed = box->fontMetrics().horizontalAdvance(box->title());
        QVERIFY2(caption.width() >= needed && box->rect().contains(caption),
                 qPrintable(QString("%1: %2 px in %3")
                                .arg(box->objectName())
                                .arg(needed)
                                .arg(caption.width())));
    }
    for (const QPushButton* button : form->findChildren<QPushButton*>()) {
        const int needed = button->fontMetrics().horizontalAdvance(button->text());
        // The style's margin is counted once on each side, so a caption that only just fits
        // between the outer edges still fails.
        QVERIFY2(needed + 2 * button->style()->pixelMetric(QStyle::PM_ButtonMargin) <=
                     button->width(),
                 qPrintable(button->objectName()));
    }
    // Results fit their boxes too: the widest texts the tables hold.
    clickDisplay();
    enterDiameter("500");
    clickDisplay();
    for (const QString& name : resultBoxNames) {
        const auto* box = control<QLineEdit>(name);
        QStyleOptionFrame option;
        option.initFrom(box);
        // The contents rectangle leaves out the frame that the style draws, which is the part of
        // the box where text can appear.
        const QRect inside =
            box->style()->subElementRect(QStyle::SE_LineEditContents, &option, box);
        QVERIFY2(box->fontMetrics().horizontalAdvance(box->text()) <= inside.width(),
                 qPrintable(name));
        QVERIFY2(box->fontMetrics().tightBoundingRect(box->text()).height() <= inside.height(),
                 qPrintable(name));
    }
}

void FormVantrelTest::fitCaptionsAreHeard() {
    auto accessibleName = [this](const QString& name) {
        return QAccessible::queryAccessibleInterface(control(name))->text(QAccessible::Name);
    };
    QCOMPARE(accessibleName("Frame轴"), QString("轴N9"));
    QCOMPARE(accessibleName("Frame毂"), QString("毂Js9"));

    // The names are read before and after a lookup with another fit. A name fixed when the window
    // was built would still be 轴N9 here, and the listener would hear the wrong tolerance.
    control<QComboBox>("Clj")->setCurrentIndex(0);
    clickDisplay();
    QCOMPARE(accessibleName("Frame轴"), QString("轴H9"));
    QCOMPARE(accessibleName("Frame毂"), QString("毂D10"));
}

void FormVantrelTest::everyBoxIsNamedForAScreenReader_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("heard");

    auto row = [](const char* name, const char* heard) {
        QTest::newRow(name) << QString::fromUtf8(name) << QString::fromUtf8(heard);
    };
    row("TD", "轴径d(mm)");
    row("TJ", "键b×h");
    row("TJL", "键长L(mm)");
    row("Combo1", "键长系列");
    row("Txr", "半径r最小");
    row("Tdr", "半径r最大");
    row("Clj", "联接类型");
    // The upper and lower deviation boxes have no label of their own on the form, and similar
    // boxes exist for shaft and hub. The names heard therefore spell out part, dimension and
    // limit, so that each can be understood without seeing the frame around it.
    row("T轴s", "轴槽宽度上偏差");
    row("T轴x", "轴槽宽度下偏差");
    row("T毂s", "毂槽宽度上偏差");
    row("T毂x", "毂槽宽度下偏差");
    row("T轴t", "轴槽深度t公称尺寸");
    row("T轴ts", "轴槽深度t上偏差");
    row("T轴tx", "轴槽深度t下偏差");
    row("T毂t1", "毂槽深度t1公称尺寸");
    row("T毂t1s", "毂槽深度t1上偏差");
    row("T毂t1x", "毂槽深度t1下偏差");
    row("Command显示", "显示");
    row("Command退出", "退出");
}

void FormVantrelTest::everyBoxIsNamedForAScreenReader() {
    QFETCH(QString, name);
    QFETCH(QString, heard);
    // Qt owns and caches the interface; it must not be deleted here.
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(control(name));
    QVERIFY(accessible);
    // Collects the control's own name together with the names of the labels tied to it. The
    // expected name has to be among them, so one table serves platforms that report it in either
    // way.
    QStringList heardAs{accessible->text(QAccessible::Name)};
    // On Linux a combo box's name is its text; the reader names it after its label.
    for (const auto& [label, relation] : accessible->relations(QAccessible::Label)) {
        heardAs << label->text(QAccessible::Name);
    }
    QVERIFY2(heardAs.contains(heard), qPrintable(heardAs.join(" | ")));
}

void FormVantrelTest::screenReaderTellsEveryValueApart() {
    // Walk the accessibility tree as a screen reader does: every text box it finds has a name
    // of its own, and the value it reads is the box's text.
    clickDisplay();
    QStringList names;
    // Declared as std::function because the lambda calls itself, which a plain auto variable could
    // not do in its own initialiser. It collects into names by reference, so uniqueness holds
    // across the whole tree and not just among siblings.
    std::function<void(QAccessibleInterface*)> walk = [&](QAccessibleInterface* node) {
        if (node->role() == QAccessible::EditableText) {
            const QString name = node->text(QAccessible::Name);
            // A failed check returns from this call of walk only. The failure is recorded all the
            // same, but the branch below this node is not visited.
            QVERIFY2(!name.isEmpty(), qPrintable(node->object()->objectName()));
            QVERIFY2(!names.contains(name), qPrintable(name));
            names << name;
            if (auto* edit = qobject_cast<QLineEdit*>(node->object())) {
                QCOMPARE(node->text(QAccessible::Value), edit->text());
            }
        }
        for (int i = 0; i < node->childCount(); ++i) {
            walk(node->child(i));
        }
    };
    walk(QAccessible::queryAccessibleInterface(form.get()));
    // TD and the fourteen result boxes make fifteen, and the edit fields of the combo boxes may
    // add to that. Without this line a tree that exposed no text boxes at all would pass.
    QVERIFY2(names.size() >= 15, qPrintable(names.join(", ")));
}

void FormVantrelTest::enterOnFocusedDisplayPressesIt_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");

    QTest::newRow("Return") << int(Qt::Key_Return) << Qt::KeyboardModifiers();
    // The keypad key arrives with its own modifier, and a handler that accepts only unmodified
    // keys would miss it.
    QTest::newRow("Enter on the keypad")
        << int(Qt::Key_Enter) << Qt::KeyboardModifiers(Qt::KeypadModifier);
    QTest::newRow("Space, as before") << int(Qt::Key_Space) << Qt::KeyboardModifiers();
}

void FormVantrelTest::enterOnFocusedDisplayPressesIt() {
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);

    auto* display = control<QPushButton>("Command显示");
    QSignalSpy clicks(display, &QPushButton::clicked);
    display->setFocus();
    QTest::keyClick(display, Qt::Key(key), modifiers);
    // Exactly one, because the key is both pressed and released: a handler that acted on both
    // would run the lookup twice.
    QCOMPARE(clicks.size(), 1);
    // 14×9 belongs to the start diameter of 50, so the key did the button's work and not just its
    // animation.
    QCOMPARE(control<QLineEdit>("TJ")->text(), QString("14×9"));
    // Pressed by its key, it still is no default button.
    QVERIFY(!display->isDefault());
}

void FormVantrelTest::returnOnFocusedExitEndsTheEventLoop() {
    auto* exit = control<QPushButton>("Command退出");
    exit->setFocus();
    // Queued for the same reason as the mouse click on this button: the loop has to be running
    // before it can be ended. The captured pointer stays valid, because the window outlives the
    // call below.
    QTimer::singleShot(0, this, [exit] { QTest::keyClick(exit, Qt::Key_Return); });
    QCOMPARE(exitCodeOfEventLoop(), 0);
}

void FormVantrelTest::enterInABoxPressesNoButton_data() {
    QTest::addColumn<QString>("box");
    QTest::addColumn<int>("key");

    // Covers the diameter box, both combo boxes and a read-only result box, each with both keys,
    // which gives eight rows.
    for (const char* box : {"TD", "Clj", "Combo1", "TJ"}) {
        QTest::addRow("Return in %s", box) << QString::fromUtf8(box) << int(Qt::Key_Return);
        QTest::addRow("Enter in %s", box) << QString::fromUtf8(box) << int(Qt::Key_Enter);
    }
}

void FormVantrelTest::enterInABoxPressesNoButton() {
    QFETCH(QString, box);
    QFETCH(int, key);

    QWidget* target = control(box);
    if (auto* combo = qobject_cast<QComboBox*>(target)) {
        target = combo->lineEdit();
    }
    QSignalSpy displayClicks(control<QPushButton>("Command显示"), &QPushButton::clicked);
    QSignalSpy exitClicks(control<QPushButton>("Command退出"), &QPushButton::clicked);
    target->setFocus();
    QTest::keyClick(target, Qt::Key(key));
    // Whatever the key posted is handled (a button presses as the key is handled, at once).
    QCoreApplication::processEvents();
    QCOMPARE(displayClicks.size(), 0);
    QCOMPARE(exitClicks.size(), 0);
    QCOMPARE(control<QLineEdit>("TJ")->text(), QString());
}

void FormVantrelTest::typingAtStartReplacesTheDiameter() {
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    auto* td = control<QLineEdit>("TD");
    QCOMPARE(QApplication::focusWidget(), td);
    // The start text has to be selected from the outset. The typing below does not clear the box,
    // so without the selection the new digits would be added to the 50 instead of replacing it.
    QCOMPARE(td->selectedText(), QString("50"));
    typeText(td, "30");
    QCOMPARE(td->text(), QString("30"));
}

void FormVantrelTest::wheelTurnsAComboOnlyWithFocus_data() {
    QTest::addColumn<QString>("combo");
    QTest::addColumn<int>("indexAfterAFocusedNotch");

    QTest::newRow("Clj") << "Clj" << 2;       // from 一般键联接 to 较紧键联接
    QTest::newRow("Combo1") << "Combo1" << 0; // from nothing to the first length
}

void FormVantrelTest::wheelTurnsAComboOnlyWithFocus() {
    QFETCH(QString, combo);
    QFETCH(int, indexAfterAFocusedNotch);

    auto* box = control<QComboBox>(combo);
    // Clj starts at 1, the normal fit, and Combo1 at -1, with nothing chosen. One notch down adds
    // one, which gives the 2 and the 0 of the table.
    const int start = box->currentIndex();
    // One notch towards the user.
    // Sent to the box, where the edit field under the pointer passes a real one on.
    auto notch = [box] {
        const QPointF at = QRectF(box->rect()).center();
        // Qt counts wheel movement in eighths of a degree, and 120 is one notch of an ordinary
        // mouse. The negative sign means towards the user, which moves down the list.
        QWheelEvent wheel(at, box->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(box, &wheel);
    };

    // The focus is parked elsewhere first. Afterwards the index has to be unchanged and the focus
    // still in TD, because a combo box that took the focus from the wheel would turn at the next
    // notch.
    control("TD")->setFocus();
    notch();
    QCOMPARE(box->currentIndex(), start);
    QCOMPARE(QApplication::focusWidget(), control("TD"));

    box->setFocus();
    notch();
    QCOMPARE(box->currentIndex(), indexAfterAFocusedNotch);
}

void FormVantrelTest::windowOffersMinimiseAndCloseOnly() {
    const Qt::WindowFlags flags = form->windowFlags();
    // The window type shares its bits with other types, so it is masked out and compared as a
    // whole; testFlag() could not tell a plain window from a dialog.
    QCOMPARE(flags & Qt::WindowType_Mask, Qt::Window);
    QVERIFY(flags.testFlag(Qt::CustomizeWindowHint));
    QVERIFY(flags.testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
}

void FormVantrelTest::messageOffersCloseOnly() {
    enterDiameter("1000");
    MessageCatcher messages;
    clickDisplay();
    // Makes sure that a message exists before front() reads its flags.
    QCOMPARE(messages.caught.size(), 1);
    const Qt::WindowFlags flags = messages.caught.front().flags;
    QCOMPARE(flags & Qt::WindowType_Mask, Qt::Dialog);
    // Without the customize hint the platform's defaults choose the buttons, not these flags.
    QVERIFY(flags.testFlag(Qt::CustomizeWindowHint));
    QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
}

void FormVantrelTest::framesHoldTheirControlsInEveryStyle_data() {
    QTest::addColumn<QString>("style");
    // The keys depend on the platform and the installed plugins, so the number of rows differs
    // from machine to machine.
    for (const QString& style : QStyleFactory::keys()) {
        QTest::newRow(qPrintable(style)) << style;
    }
}

void FormVantrelTest::framesHoldTheirControlsInEveryStyle() {
    QFETCH(QString, style);

    const QString before = QApplication::style()->name();
    // Runs on every way out, including the early return of a failed check. Otherwise the later
    // tests would go on in the wrong style.
    const auto restore = qScopeGuard([&] { QApplication::setStyle(before); });
    // The window from init() is destroyed before the style changes, so that the new one is built,
    // laid out and fitted entirely under the style being tested.
    form.reset();
    QApplication::setStyle(style);
    form = std::make_unique<FormVantrel>();
    form->showCentred();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));

    // Whatever the style: a frame's line runs above every control inside it, and its caption
    // lies inside the frame, clear of every control. Fusion, left alone, would run its line at
    // the caption's foot, through the first row of controls.
    for (const QGroupBox* box : form->findChildren<QGroupBox*>()) {
        QStyleOptionGroupBox option;
        option.initFrom(box);
        option.text = box->title();
        // initFrom() fills in only the general state of a widget, so the caption text, the line
        // width and the wanted parts have to be set by hand, or the style would compute its
        // rectangles for an empty box.
        option.lineWidth = 1;
        option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
        const QRect frame = box->style()->subControlRect(QStyle::CC_GroupBox, &option,
                                                         QStyle::SC_GroupBoxFrame, box);
        const QRect caption = box->style()->subControlRect(QStyle::CC_GroupBox, &option,
                                                           QStyle::SC_GroupBoxLabel, box);
        QVERIFY2(box->rect().contains(caption), qPrintable(box->objectName()));
        // Direct children only, since their geometry is measured from this box, as the two
        // rectangles are. Controls in a nested frame are checked when the outer loop reaches that
        // frame.
        for (const QWidget* child : box->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            QVERIFY2(child->geometry().top() > frame.top(),
                     qPrintable(QString("%1: line at %2 px, %3 at %4 px")
                                    .arg(box->objectName())
                                    .arg(frame.top())
                                    .arg(child->objectName())
                                    .arg(child->geometry().top())));
            // The caption's last row (below the lettering) may touch a control's first one.
            QVERIFY2(!child->geometry().intersects(caption.adjusted(0, 0, 0, -1)),
                     qPrintable(box->objectName() + " caption under " + child->objectName()));
        }
    }
}

void FormVantrelTest::formFontIsTheFirstInstalledFamily() {
    // A run with some fonts hidden names the family it expects.
    QString expected = qEnvironmentVariable("VANTREL_EXPECTED_FORM_FONT");
    if (expected.isEmpty()) {
        expected = QFontInfo(QApplication::font()).family();
        // The families are tried in order of preference and the first installed one is expected.
        // If none is installed, the application's own font from the line above the loop remains.
        for (const QString& family : formFontFamilies()) {
            if (QFontDatabase::hasFamily(family)) {
                expected = family;
                break;
            }
        }
    }
    // QFontInfo names the font that is really used, whereas form->font() would only repeat the one
    // asked for, even if it were not installed. The label is checked as well because it has to
    // inherit the form's font.
    QCOMPARE(QFontInfo(form->font()).family(), expected);
    QCOMPARE(QFontInfo(control("Label1")->font()).family(), expected);
    QCOMPARE(form->font().pointSize(), 9);
}

// Creates a QApplication, which widgets need, so a display or an offscreen platform has to be
// available.
QTEST_MAIN(FormVantrelTest)
#include "tst_form_vantrel.moc"
