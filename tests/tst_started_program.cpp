// The built program started as a user starts it, through its own main(), with nothing but a
// probe loaded beside it (program_probe.cpp) that clicks and reads: the toolkit's texts are
// Chinese whatever the system's language, in the message box and in a text box's menu.
#include <QProcess>
#include <QtTest>

#ifndef VANTREL_PROGRAM
#error "VANTREL_PROGRAM is the built program, set by the build"
#endif
#ifndef VANTREL_PROBE_LIBRARY
#error "VANTREL_PROBE_LIBRARY is the probe loaded into the program, set by the build"
#endif

// Each data row runs the program once in a child process. The environment chooses the locale and
// what the probe does, and the probe's lines on standard error are the result.
class StartedProgramTest : public QObject {
    Q_OBJECT

private slots:
    // The expected list is the same for every locale of a probe, so a text that followed the
    // system's language would fail its row.
    void toolkitTextsAreChinese_data() {
        QTest::addColumn<QString>("probe");
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QStringList>("expected");
        const QStringList message{"title: Vantrel", "text: 数值不在程序范围内。", "button: 确定"};
        // Each action with its shortcut after a tab, as the menu shows it.
        const QStringList menu{"action: 撤消(&U)\tCtrl+Z", "action: 重做(&R)\tCtrl+Y",
                               "action: 剪切(&T)\tCtrl+X", "action: 复制(&C)\tCtrl+C",
                               "action: 粘贴(&P)\tCtrl+V", "action: 删除",
                               "action: 全选\tCtrl+A"};
        QTest::newRow("message box, C locale") << "message"
                                               << "C.UTF-8" << message;
        QTest::newRow("message box, English") << "message"
                                              << "en_US.UTF-8" << message;
        QTest::newRow("message box, Chinese") << "message"
                                              << "zh_CN.UTF-8" << message;
        QTest::newRow("context menu, C locale") << "menu"
                                                << "C.UTF-8" << menu;
        QTest::newRow("context menu, English") << "menu"
                                               << "en_US.UTF-8" << menu;
    }

    void toolkitTextsAreChinese() {
        QFETCH(QString, probe);
        QFETCH(QString, locale);
        QFETCH(QStringList, expected);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // LANGUAGE can outrank LANG and LC_ALL when a program picks its interface language, so an
        // inherited value could override the row's locale.
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "LANGUAGE"}) {
            environment.remove(QString::fromLatin1(name));
        }
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("LANG"), locale);
        // LC_ALL overrides LANG and every single LC_ variable inherited from the session.
        environment.insert(QStringLiteral("LC_ALL"), locale);
        environment.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(VANTREL_PROBE_LIBRARY));
        environment.insert(QStringLiteral("VANTREL_PROBE"), probe);
        QProcess program;
        program.setProcessEnvironment(environment);
        program.start(QStringLiteral(VANTREL_PROGRAM), QStringList{});
        // False after 20 seconds or if the program could not start; leaving here destroys the
        // QProcess, which kills a child still running.
        QVERIFY(program.waitForFinished(20000));
        const QString output = QString::fromUtf8(program.readAllStandardError());
        // Checked before the exit code, which means nothing after a crash.
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QVERIFY2(program.exitCode() == 0, qPrintable(output));
        // Tells a probe that never ran from one that read the wrong texts.
        QVERIFY2(output.contains("probe: started: " + probe), qPrintable(output));
        QStringList seen;
        for (const QString& line : output.split(QLatin1Char('\n'))) {
            if (line.startsWith(QStringLiteral("probe: ")) && !line.contains(": started: ")) {
                // Drops the 7 characters of "probe: ", so "probe: button: 确定" becomes "button:
                // 确定"; other output on standard error is ignored.
                seen << line.mid(7);
            }
        }
        // Order and number count too: an extra, missing or moved entry fails.
        QCOMPARE(seen, expected);
    }
};

// No GUI application is needed in the test's own process, as the windows belong to the child.
QTEST_GUILESS_MAIN(StartedProgramTest)
#include "tst_started_program.moc"
