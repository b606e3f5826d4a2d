// The toolkit's own texts, which the window does not set itself: the message box's button and
// the text boxes' context menus. They must read in Chinese whatever the system's locale; CTest
// runs this test under an English and a C locale.
#include "form_vantrel.h"
#include "message_catcher.h"
#include "toolkit_texts.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QRegularExpression>
#include <QtTest>

namespace {

// A menu entry as read, without its mnemonic and shortcut: "复制(&C)\tCtrl+C" is "复制".
QString entryText(const QAction* action) {
    QString text = action->text().section('\t', 0, 0);
    text.remove(QRegularExpression(QStringLiteral("\\(&.\\)$")));
    return text.remove('&');
}

bool isChinese(const QString& text) {
    static const QRegularExpression han(QStringLiteral("^\\p{Han}+$"));
    return han.match(text).hasMatch();
}

} // namespace

class ToolkitTextsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void messageButtonIsChinese();
    void contextMenusAreChinese_data();
    void contextMenusAreChinese();

private:
    // The entries of the context menu that a right click on `box` opens, read while it is open.
    QStringList contextMenuOf(QLineEdit* box);

    std::unique_ptr<FormVantrel> form;
};

void ToolkitTextsTest::initTestCase() {
    // What the program's start-up does, under whatever locale CTest gave.
    qInfo("LANG=%s LC_ALL=%s", qgetenv("LANG").constData(), qgetenv("LC_ALL").constData());
    useChineseToolkitTexts(*QCoreApplication::instance());
}

void ToolkitTextsTest::init() {
    form = std::make_unique<FormVantrel>();
    form->showCentred();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
}

void ToolkitTextsTest::cleanup() {
    form.reset();
}

void ToolkitTextsTest::messageButtonIsChinese() {
    form->findChild<QLineEdit*>("TD")->setText("1000");
    MessageCatcher messages;
    QTest::mouseClick(form->findChild<QWidget*>("Command显示"), Qt::LeftButton);
    QCOMPARE(messages.caught.size(), 1);
    QCOMPARE(messages.caught.front().buttonTexts, QStringList{"确定"});
}

QStringList ToolkitTextsTest::contextMenuOf(QLineEdit* box) {
    QStringList entries;
    bool opened = false;
    QTimer poll;
    poll.setInterval(10);
    connect(&poll, &QTimer::timeout, this, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu) {
            return;
        }
        opened = true;
        for (const QAction* action : menu->actions()) {
            if (!action->isSeparator()) {
                entries << entryText(action);
            }
        }
        menu->close();
    });
    poll.start();
    box->setFocus();
    // Clicked on the window, not sent to the widget, so that the click goes the way a real one
    // does and the toolkit turns it into a context-menu request.
    const QPoint centre = box->mapTo(box->window(), box->rect().center());
    QTest::mouseClick(box->window()->windowHandle(), Qt::RightButton, {}, centre);
    [&] { QTRY_VERIFY(opened); }();
    return entries;
}

void ToolkitTextsTest::contextMenusAreChinese_data() {
    QTest::addColumn<QString>("box");
    QTest::addColumn<QStringList>("mustHave");
    QTest::addColumn<int>("entries");

    // Undo and Redo are left unchecked by wording: translations word them differently (撤消,
    // 撤销); they must still be Chinese.
    QTest::newRow("result box TJ (read-only)") << "TJ" << QStringList{"复制", "全选"} << 2;
    QTest::newRow("diameter TD") << "TD" << QStringList{"剪切", "复制", "粘贴", "删除", "全选"}
                                 << 7;
    QTest::newRow("edit field of Clj") << "Clj" << QStringList{"剪切", "复制", "粘贴", "全选"} << 7;
}

void ToolkitTextsTest::contextMenusAreChinese() {
    QFETCH(QString, box);
    QFETCH(QStringList, mustHave);
    QFETCH(int, entries);

    QWidget* control = form->findChild<QWidget*>(box);
    QVERIFY(control);
    auto* edit = qobject_cast<QLineEdit*>(control);
    if (auto* combo = qobject_cast<QComboBox*>(control)) {
        edit = combo->lineEdit();
    }
    const QStringList shown = contextMenuOf(edit);
    QCOMPARE(shown.size(), entries);
    for (const QString& entry : shown) {
        QVERIFY2(isChinese(entry), qPrintable(shown.join(", ")));
    }
    for (const QString& entry : mustHave) {
        QVERIFY2(shown.contains(entry), qPrintable(entry + " not in " + shown.join(", ")));
    }
}

QTEST_MAIN(ToolkitTextsTest)
#include "tst_toolkit_texts.moc"
