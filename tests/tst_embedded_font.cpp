// The font compiled into the program holds every character the program can show: the form's
// texts and lists, every result the lookup writes, its messages, the toolkit's Chinese texts in
// the message box and the text boxes' menus, the title bar's, and what a Chinese input method
// types for a number. One character short and the window falls back to another face for it.
#include "form_style.h"
#include "form_vantrel.h"
#include "key_lookup.h"
#include "platform.h"
#include "recording_view.h"
#include "toolkit_texts.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QRawFont>
#include <QResource>
#include <QToolButton>
#include <QtTest>

namespace {

QString fromUtf8(const std::string& text) {
    return QString::fromStdString(text);
}

// Every text the lookup can write or say: each band with each connection type, and the
// refusals.
QStringList lookupTexts() {
    QStringList texts;
    const std::vector<std::string> diameters = {"6",   "9",   "11",  "15",  "20",  "25",  "35",
                                                "40",  "48",  "55",  "60",  "70",  "80",  "90",
                                                "100", "120", "140", "160", "180", "210", "240",
                                                "270", "300", "350", "400", "450", "5",   "501"};
    for (const std::string& diameter : diameters) {
        for (const char* connection : {"较松键联接", "一般键联接", "较紧键联接", "其他"}) {
            vantrel::testing::RecordingView view;
            view.diameter = diameter;
            view.connection = connection;
            vantrel::runLookup(view);
            for (const auto& [name, text] : view.shown) {
                texts << fromUtf8(text);
            }
            for (const std::string& message : view.messages) {
                texts << fromUtf8(message);
            }
        }
    }
    return texts;
}

// What the window shows of itself: titles, captions, labels, box texts and list entries.
QStringList formTexts(const QWidget& form) {
    QStringList texts = {form.windowTitle()};
    for (const QWidget* w : form.findChildren<QWidget*>()) {
        if (auto* label = qobject_cast<const QLabel*>(w)) {
            texts << label->text();
        } else if (auto* edit = qobject_cast<const QLineEdit*>(w)) {
            texts << edit->text();
        } else if (auto* box = qobject_cast<const QGroupBox*>(w)) {
            texts << box->title();
        } else if (auto* button = qobject_cast<const QAbstractButton*>(w)) {
            texts << button->text() << button->toolTip();
        } else if (auto* combo = qobject_cast<const QComboBox*>(w)) {
            for (int i = 0; i < combo->count(); ++i) {
                texts << combo->itemText(i);
            }
        }
    }
    return texts;
}

// The toolkit's own texts as the program shows them in Chinese.
QStringList toolkitTexts() {
    QStringList texts;
    QLineEdit edit;
    for (bool readOnly : {false, true}) {
        edit.setReadOnly(readOnly);
        std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
        for (const QAction* action : menu->actions()) {
            texts << action->text();
        }
    }
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Vantrel"), QString(), QMessageBox::Ok);
    texts << box.button(QMessageBox::Ok)->text();
    // The title bar the program draws under Wayland: its buttons' names (none where the
    // platform draws every bar: Windows).
    QWidget window(nullptr, Qt::Window | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    window.setWindowTitle(QStringLiteral("Vantrel"));
    addOwnTitleBar(window);
    for (const QToolButton* button : window.findChildren<QToolButton*>()) {
        texts << button->toolTip();
    }
    return texts;
}

} // namespace

class EmbeddedFontTest : public QObject {
    Q_OBJECT

private:
    QRawFont font;

private slots:
    void initTestCase() {
        useChineseToolkitTexts(*QCoreApplication::instance());
        registerEmbeddedFont();
        const QResource file(QStringLiteral(":/fonts/VantrelNotoSansMonoCJKsc-Regular.otf"));
        QVERIFY(file.isValid());
        font.loadFromData(
            QByteArray(reinterpret_cast<const char*>(file.data()), qsizetype(file.size())), 12,
            QFont::PreferDefaultHinting);
        QVERIFY(font.isValid());
        QCOMPARE(font.familyName(), embeddedFontFamily());
    }

    void holdsEveryCharacterShown_data() {
        QTest::addColumn<QStringList>("texts");
        FormVantrel form;
        QTest::newRow("the form") << formTexts(form);
        QTest::newRow("the lookup's results and messages") << lookupTexts();
        QTest::newRow("the toolkit's texts and the title bar") << toolkitTexts();
        QTest::newRow("numbers as a Chinese input method types them") << QStringList{
            QStringLiteral("０１２３４５６７８９．，。＋－　"), QStringLiteral("0123456789.,+- ")};
    }

    void holdsEveryCharacterShown() {
        QFETCH(QStringList, texts);
        QVERIFY(!texts.isEmpty());
        QString missing;
        for (const QString& text : texts) {
            for (const QChar c : text) {
                // A shortcut's tab, and line breaks, are not drawn as characters.
                if (c == u'\t' || c == u'\n') {
                    continue;
                }
                if (!font.supportsCharacter(c) && !missing.contains(c)) {
                    missing += c;
                }
            }
        }
        QVERIFY2(missing.isEmpty(),
                 qPrintable(QStringLiteral("not in the embedded font: ") + missing));
    }

    void theFormIsSetInIt() {
        FormVantrel form;
        QCOMPARE(QFontInfo(form.font()).family(), embeddedFontFamily());
        QCOMPARE(QFontInfo(form.findChild<QWidget*>(QStringLiteral("TJ"))->font()).family(),
                 embeddedFontFamily());
    }
};

QTEST_MAIN(EmbeddedFontTest)
#include "tst_embedded_font.moc"
