#include "command_line.h"

#include "toolkit_texts.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QLocale>
#include <QTranslator>

#ifndef VANTREL_VERSION
#error "VANTREL_VERSION is set by the build"
#endif

namespace {

bool chineseLocale() {
    return QLocale::system().language() == QLocale::Chinese;
}

} // namespace

std::optional<int> answerCommandLine(int argc, char* argv[]) {
    // The window's class on X11 is this name, and the desktop entry names it, so that the taskbar
    // groups the window with its launcher.
    QCoreApplication::setApplicationName(QStringLiteral("vantrel"));
    QCoreApplication::setApplicationVersion(QStringLiteral(VANTREL_VERSION));

    // Started with nothing to answer, as from the desktop's menu: straight to the window.
    if (argc < 2) {
        return std::nullopt;
    }
    // A plain application object, so that answering needs no display; the window's own comes
    // after it.
    QCoreApplication core(argc, argv);
    const bool chinese = chineseLocale();
    QCommandLineParser parser;
    // Described here rather than by the toolkit, whose translation lacks these lines.
    const QCommandLineOption help(
        {QStringLiteral("h"), QStringLiteral("help"), QStringLiteral("?")},
        chinese ? QStringLiteral("显示本帮助并退出。")
                : QStringLiteral("Show this help and exit."));
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                     chinese ? QStringLiteral("显示版本号并退出。")
                                             : QStringLiteral("Show the version and exit."));
    parser.addOption(help);
    parser.addOption(version);
    // The toolkit's own options (-platform, -style, -reverse ...) are not listed here, and not
    // errors either: read as whole words, they are merely unknown here.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.parse(QCoreApplication::arguments());
    if (!parser.isSet(help) && !parser.isSet(version)) {
        return std::nullopt;
    }

    // The help in Chinese where the system speaks it; the toolkit's own lines of it too.
    QTranslator translator;
    if (chinese && loadToolkitTranslation(translator)) {
        QCoreApplication::installTranslator(&translator);
    }
    parser.setApplicationDescription(
        chinese
            ? QStringLiteral("Vantrel：平键与键槽尺寸查询。输入轴径（6～500 mm），选择联接类型，"
                             "显示键的截面 b×h、键长范围、键槽深度 t 与 t1 及其极限偏差、"
                             "圆角半径范围和键槽宽度的极限偏差。")
            : QStringLiteral("Vantrel: parallel key and keyway dimensions. Type a shaft diameter "
                             "(6 to 500 mm) and pick the kind of key connection; the window "
                             "shows the key section b×h, the key length range, the keyway depths "
                             "t and t1 with their limit deviations, the corner radius limits and "
                             "the keyway width deviations."));
    // Both print and end the program; where there is no terminal to print on (a Windows
    // program started from a shortcut), they show the text in a message box.
    if (parser.isSet(help)) {
        parser.showHelp(0);
    }
    parser.showVersion();
}
