// The built program's own answers on the terminal, started as a user starts it: --help and
// --version (and their short forms) answer at once, in Chinese under a Chinese locale, with no
// display to open a window on, and end with success.
#include <QProcess>
#include <QtTest>

#ifndef VANTREL_PROGRAM
#error "VANTREL_PROGRAM is the built program, set by the build"
#endif
#ifndef VANTREL_VERSION
#error "VANTREL_VERSION is set by the build"
#endif

// Runs one check over a table of command lines: each data row starts the program afresh with its
// own arguments and locale, then looks for every expected text in what it printed.
class CommandLineTest : public QObject {
    Q_OBJECT

private slots:
    void answersWithoutADisplay_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QStringList>("expected");
        // The texts are searched for one by one, so the help may change its order and spacing
        // without breaking the test, but not these wordings.
        const QStringList englishHelp{"Usage:",
                                      "-h, --help, -?",
                                      "Show this help and exit.",
                                      "-v, --version",
                                      "Show the version and exit.",
                                      "shaft diameter (6 to 500 mm)"};
        const QStringList chineseHelp{"用法：", "-h, --help, -?", "显示本帮助并退出。",
                                      "显示版本号并退出。", "输入轴径（6～500 mm）"};
        // The preprocessor joins the two literals, so VANTREL_VERSION has to be defined as a
        // quoted string.
        const QStringList version{QStringLiteral("vantrel " VANTREL_VERSION)};
        QTest::newRow("--help, English") << QStringList{"--help"} << "C.UTF-8" << englishHelp;
        QTest::newRow("-?, English") << QStringList{"-?"} << "en_US.UTF-8" << englishHelp;
        QTest::newRow("-h, Chinese") << QStringList{"-h"} << "zh_CN.UTF-8" << chineseHelp;
        QTest::newRow("--version") << QStringList{"--version"} << "C.UTF-8" << version;
        QTest::newRow("-v, Chinese") << QStringList{"-v"} << "zh_CN.UTF-8" << version;
    }

    void answersWithoutADisplay() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, locale);
        QFETCH(QStringList, expected);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Without the first two there is no desktop to connect to, and without QT_QPA_PLATFORM no
        // substitute platform such as offscreen can stand in for one. LANGUAGE goes too, because
        // it can outrank LC_ALL in the choice of message language and would undo the row's locale.
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "LANGUAGE"}) {
            environment.remove(QString::fromLatin1(name));
        }
        // LC_ALL overrides LANG and the separate LC_ settings inherited from the tester's
        // environment.
        environment.insert(QStringLiteral("LANG"), locale);
        environment.insert(QStringLiteral("LC_ALL"), locale);
        QProcess program;
        program.setProcessEnvironment(environment);
        program.start(QStringLiteral(VANTREL_PROGRAM), arguments);
        // A program that fails to start, or that stays running for ten seconds instead of
        // answering, fails here.
        QVERIFY(program.waitForFinished(10000));
        const QString output = QString::fromUtf8(program.readAllStandardOutput());
        // This comes before the exit code, which means something only after a normal exit.
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        // On failure the program's standard error becomes the test's message.
        QVERIFY2(program.exitCode() == 0,
                 qPrintable(QString::fromLocal8Bit(program.readAllStandardError())));
        for (const QString& line : expected) {
            QVERIFY2(output.contains(line), qPrintable("no \"" + line + "\" in:\n" + output));
        }
    }
};

// The test itself runs on a QCoreApplication, so it needs no display either.
QTEST_GUILESS_MAIN(CommandLineTest)
#include "tst_command_line.moc"
