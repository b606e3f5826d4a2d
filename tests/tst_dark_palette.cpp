// The window under a dark palette, as a dark desktop theme hands it to Qt: the boxes whose
// background the form fixes fix their text too, and everything else follows the palette.
#include "form_vantrel.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QtTest>

#include <algorithm>
#include <cmath>

namespace {

// The backgrounds are compared for exact equality, so a changed shade in the form has to be
// changed here as well.
const QColor pink(255, 192, 192), green(192, 255, 192);

// A dark theme's palette, much as GNOME's Adwaita-dark gives it.
QPalette darkPalette() {
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(53, 53, 53));
    dark.setColor(QPalette::WindowText, QColor(238, 238, 236));
    dark.setColor(QPalette::Base, QColor(45, 45, 45));
    dark.setColor(QPalette::AlternateBase, QColor(60, 60, 60));
    dark.setColor(QPalette::Text, QColor(238, 238, 236));
    dark.setColor(QPalette::Button, QColor(60, 60, 60));
    dark.setColor(QPalette::ButtonText, QColor(238, 238, 236));
    dark.setColor(QPalette::Highlight, QColor(53, 132, 228));
    dark.setColor(QPalette::HighlightedText, QColor(255, 255, 255));
    // setColor without a group writes all three groups, so the disabled colours must come after
    // the general ones or they would be overwritten.
    dark.setColor(QPalette::Disabled, QPalette::Text, QColor(145, 145, 144));
    dark.setColor(QPalette::Disabled, QPalette::WindowText, QColor(145, 145, 144));
    return dark;
}

// WCAG 2 relative luminance and contrast ratio.
double luminance(const QColor& c) {
    // Turns a gamma-encoded channel from 0 to 1 into linear light.
    auto channel = [](double v) {
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    // The weights add up to 1, so black gives 0 and white gives 1.
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

// The lighter colour goes on top, so the order of the arguments does not matter. The result runs
// from 1 for equal colours to 1.05 / 0.05 = 21 for black against white.
double contrast(const QColor& a, const QColor& b) {
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// In `area` of `image`, the colour that stands out most from `background`: the lettering's
// core, where there is lettering.
QColor mostContrasting(const QImage& image, const QRect& area, const QColor& background) {
    // Starting from the background means that an area without lettering returns the background
    // itself, with a contrast of 1, and so fails the callers' readability check.
    QColor best = background;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (contrast(c, background) > contrast(best, background)) {
                best = c;
            }
        }
    }
    return best;
}

// The colour that covers most of `area`: the background behind the lettering.
QColor commonest(const QImage& image, const QRect& area) {
    // Anti-aliased lettering spreads over many shades with few pixels each, while the flat
    // background gathers in one count.
    QHash<QRgb, int> counts;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            ++counts[image.pixel(x, y)];
        }
    }
    // Iterating a QHash yields its values, so the largest count wins and key() gives its colour.
    // The area must hold at least one pixel, since the end iterator has no key.
    const auto most = std::max_element(counts.cbegin(), counts.cend());
    return QColor::fromRgb(most.key());
}

} // namespace

// Each test row gets its own window, built and filled by init and destroyed by cleanup. The checks
// either grab a control and measure its pixels, or read its palette for states a grab cannot show.
class DarkPaletteTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void pinnedBoxesStayReadable_data();
    void pinnedBoxesStayReadable();
    void pinnedColoursHoldInEveryGroup_data();
    void pinnedColoursHoldInEveryGroup();
    void dropDownListsStayReadable_data();
    void dropDownListsStayReadable();
    void diameterFollowsThePalette();

private:
    std::unique_ptr<FormVantrel> form;
};

void DarkPaletteTest::initTestCase() {
    // Set before the first window is built, so that every form is constructed under the dark
    // palette.
    QApplication::setPalette(darkPalette());
}

// Qt Test calls this before every data row, not just once for each test. Clicking the button fills
// the result boxes; an empty one would have no lettering to measure.
void DarkPaletteTest::init() {
    form = std::make_unique<FormVantrel>();
    form->showCentred();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    auto* clj = form->findChild<QComboBox*>("Clj");
    clj->setCurrentIndex(0); // the loose fit: the widest texts in the width boxes
    auto* combo1 = form->findChild<QComboBox*>("Combo1");
    combo1->setCurrentIndex(combo1->count() - 1);
    QTest::mouseClick(form->findChild<QWidget*>("Command显示"), Qt::LeftButton);
}

void DarkPaletteTest::cleanup() {
    form.reset();
}

void DarkPaletteTest::pinnedBoxesStayReadable_data() {
    QTest::addColumn<QString>("box");
    QTest::addColumn<QColor>("background");
    for (const char* name : {"TJ", "TJL", "T轴s", "T轴x", "T毂s", "T毂x", "T轴t", "T轴ts", "T轴tx",
                             "T毂t1", "T毂t1s", "T毂t1x", "Txr", "Tdr", "Combo1"}) {
        QTest::newRow(name) << QString::fromUtf8(name) << pink;
    }
    QTest::newRow("Clj") << "Clj" << green;
}

void DarkPaletteTest::pinnedBoxesStayReadable() {
    QFETCH(QString, box);
    QFETCH(QColor, background);

    QWidget* control = form->findChild<QWidget*>(box);
    QVERIFY(control);
    const QImage image = control->grab().toImage();
    // Cuts three pixels off each side, because a dark frame line would otherwise pass for the most
    // contrasting text.
    const QRect inside = image.rect().adjusted(3, 3, -3, -3);
    QCOMPARE(commonest(image, inside), background);
    const QColor text = mostContrasting(image, inside, background);
    // On the pink (luminance about 0.63), black text reaches about 13.6, while the dark theme's
    // own light text reaches only about 1.3. A box that fixed its background but not its text
    // would fail here.
    QVERIFY2(contrast(text, background) >= 7.0,
             qPrintable(QString("text %1 on %2: %3:1")
                            .arg(text.name(), background.name())
                            .arg(contrast(text, background), 0, 'f', 2)));
}

void DarkPaletteTest::pinnedColoursHoldInEveryGroup_data() {
    QTest::addColumn<QString>("box");
    QTest::addColumn<int>("group");
    const std::pair<const char*, QPalette::ColorGroup> groups[] = {
        {"active",   QPalette::Active  },
        {"inactive", QPalette::Inactive},
        {"disabled", QPalette::Disabled}
    };
    // Every result box, the key-length list and the connection choice.
    for (const char* name : {"TJ", "TJL", "T轴s", "T轴x", "T毂s", "T毂x", "T轴t", "T轴ts", "T轴tx",
                             "T毂t1", "T毂t1s", "T毂t1x", "Txr", "Tdr", "Combo1", "Clj"}) {
        for (const auto& [groupName, group] : groups) {
            // The group travels as an int, a type test columns take without registration, and is
            // cast back where the colour is read.
            QTest::addRow("%s %s", name, groupName) << QString::fromUtf8(name) << int(group);
        }
    }
}

void DarkPaletteTest::pinnedColoursHoldInEveryGroup() {
    // What a grab cannot show: a window in the background, or a box a style draws disabled.
    QFETCH(QString, box);
    QFETCH(int, group);

    const QPalette palette = form->findChild<QWidget*>(box)->palette();
    const auto colour = [&](QPalette::ColorRole role) {
        return palette.color(QPalette::ColorGroup(group), role);
    };
    QCOMPARE(colour(QPalette::Base), box == "Clj" ? green : pink);
    QVERIFY2(contrast(colour(QPalette::Text), colour(QPalette::Base)) >= 7.0,
             qPrintable(colour(QPalette::Text).name()));
    // Selected text is drawn with its own pair of colours, so it is checked apart from the normal
    // pair.
    QVERIFY2(contrast(colour(QPalette::HighlightedText), colour(QPalette::Highlight)) >= 7.0,
             qPrintable(colour(QPalette::HighlightedText).name() + " on " +
                        colour(QPalette::Highlight).name()));
}

void DarkPaletteTest::dropDownListsStayReadable_data() {
    QTest::addColumn<QString>("combo");
    QTest::newRow("Combo1") << "Combo1";
    QTest::newRow("Clj") << "Clj";
}

void DarkPaletteTest::dropDownListsStayReadable() {
    QFETCH(QString, combo);

    auto* box = form->findChild<QComboBox*>(combo);
    box->showPopup();
    QAbstractItemView* list = box->view();
    // The list sits in a popup window of its own, which has to be on screen before it is grabbed.
    QVERIFY(QTest::qWaitForWindowExposed(list->window()));
    const QImage image = list->viewport()->grab().toImage();
    // Every entry in sight, the current one (highlighted) included.
    int checked = 0;
    for (int row = 0; row < box->count(); ++row) {
        // visualRect gives viewport coordinates, which match the grab of the viewport. The
        // intersection clips an entry that is partly in sight and leaves nothing of one that is
        // out of sight.
        const QRect entry = list->visualRect(box->model()->index(row, 0)) & image.rect();
        if (entry.height() < 8) {
            continue; // scrolled out of sight
        }
        // Taken anew for each entry, since the highlighted one has a different background from the
        // rest.
        const QColor background = commonest(image, entry);
        const QColor text = mostContrasting(image, entry.adjusted(1, 1, -1, -1), background);
        QVERIFY2(contrast(text, background) >= 7.0,
                 qPrintable(QString("%1: text %2 on %3")
                                .arg(box->itemText(row), text.name(), background.name())));
        ++checked;
    }
    // Keeps the test from passing when the loop has skipped every entry.
    QVERIFY(checked >= 3);
    box->hidePopup();
}

void DarkPaletteTest::diameterFollowsThePalette() {
    // TD is the one box the user types in: it keeps the theme's colours.
    auto* td = form->findChild<QLineEdit*>("TD");
    // The most frequent pixel colour shows what is really painted, so a background fixed on TD by
    // any means would be noticed.
    const QImage image = td->grab().toImage();
    QCOMPARE(commonest(image, image.rect().adjusted(3, 3, -3, -3)),
             darkPalette().color(QPalette::Base));
    QCOMPARE(td->palette().color(QPalette::Text), darkPalette().color(QPalette::Text));
}

QTEST_MAIN(DarkPaletteTest)
#include "tst_dark_palette.moc"
