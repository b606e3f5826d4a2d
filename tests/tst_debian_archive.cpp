// Which Debian archive the release checks take from the machine's own apt sources
// (tools/debian-archive.sh): each row is a small /etc/apt tree and the archive expected of it.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

// Checks a shell script by running it on throwaway apt trees. Each data row gives the files to
// write, an optional mirror setting and the line expected on standard output. The test function
// builds the tree in a temporary folder, starts the script under bash with that folder as its
// root, and waits for it to end before reading its exit code and output. An empty expectation
// switches the checks from a successful answer to a refusal.
class DebianArchiveTest : public QObject {
    Q_OBJECT

private slots:
    void archiveOfTheSources_data();
    void archiveOfTheSources();
};

namespace {
// Several rows share this text, and two expect its first paragraph as the answer, so an edit here
// must be carried into them. The comment line sits between fields to show that it does not end the
// paragraph; only the blank line does.
const char* const debianSources = R"(Types: deb
# a comment between the fields
URIs: http://mirrors.example.cn/debian
Suites: bookworm bookworm-updates
Components: main non-free-firmware
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg

Types: deb
URIs: http://mirrors.example.cn/debian-security
Suites: bookworm-security
Components: main
)";
} // namespace

void DebianArchiveTest::archiveOfTheSources_data() {
    // files: path under etc/apt, then its text, for each file
    QTest::addColumn<QStringList>("files");
    // Empty means the variable is left unset for the script, not set to an empty string.
    QTest::addColumn<QString>("mirrorSetting");
    QTest::addColumn<QString>("expected"); // empty: no archive, the script refuses

    // The expected line drops the URI's trailing slash and the suite, keeping the URI and the
    // components.
    QTest::newRow("one-line format")
        << QStringList{"sources.list", "# the installer's entries\n"
                                       "deb http://ftp.example.cn/debian/ trixie main contrib\n"}
        << ""
        << "http://ftp.example.cn/debian main contrib";
    QTest::newRow("deb822 format with comments and two suites")
        << QStringList{"sources.list.d/debian.sources", debianSources} << ""
        << "http://mirrors.example.cn/debian main non-free-firmware";
    // Three entries are passed over: security, updates and deb-src. The chosen one has a bracketed
    // option before its URI and a port within it.
    QTest::newRow("security and updates before the archive are passed over")
        << QStringList{"sources.list",
                       "deb http://security.example.org/debian-security bookworm-security main\n"
                       "deb http://mirror.example.org/debian bookworm-updates main\n"
                       "deb-src http://mirror.example.org/debian bookworm main\n"
                       "deb [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] "
                       "http://apt-cache.office:3142/debian bookworm main\n"}
        << ""
        << "http://apt-cache.office:3142/debian main";
    // The first entry's path also ends in "debian" and its suite is bookworm, so neither of these
    // alone marks the wanted archive.
    QTest::newRow("third-party archives named first are passed over")
        << QStringList{"sources.list.d/a-docker.list",
                       "deb [arch=amd64] https://download.example.com/linux/debian bookworm "
                       "stable\n",
                       "sources.list.d/b-chrome.list",
                       "deb [arch=amd64] https://dl.example.com/linux/chrome/deb/ stable main\n",
                       "sources.list.d/c-node.sources",
                       "Types: deb\nURIs: https://deb.example.com/node_20.x\nSuites: nodistro\n"
                       "Components: main\n",
                       "sources.list.d/debian.sources",
                       debianSources}
        << ""
        << "http://mirrors.example.cn/debian main non-free-firmware";
    // The folder's file is listed, and so written, first; creation order therefore cannot produce
    // the expected result.
    QTest::newRow("sources.list comes before sources.list.d")
        << QStringList{"sources.list.d/debian.sources", debianSources, "sources.list",
                       "deb http://local.mirror/debian stable main\n"}
        << ""
        << "http://local.mirror/debian main";
    QTest::newRow("a disabled paragraph is passed over")
        << QStringList{"sources.list.d/debian.sources",
                       "Types: deb\nEnabled: no\nURIs: http://old.mirror/debian\nSuites: trixie\n"
                       "Components: main\n\nTypes: deb deb-src\nURIs: http://new.mirror/debian\n"
                       "Suites: trixie\nComponents: main\n"}
        << ""
        << "http://new.mirror/debian main";
    QTest::newRow("only security and third-party entries")
        << QStringList{"sources.list",
                       "deb http://security.example.org/debian-security bookworm-security main\n"
                       "deb https://dl.example.com/linux/chrome/deb/ stable main\n"}
        << ""
        << "";
    QTest::newRow("no sources at all") << QStringList{} << ""
                                       << "";
    // The setting brings only "main" with it: non-free-firmware from the configured sources is
    // absent from the expected line.
    QTest::newRow("the setting wins") << QStringList{"sources.list.d/debian.sources", debianSources}
                                      << "http://chosen.mirror/debian"
                                      << "http://chosen.mirror/debian main";
}

void DebianArchiveTest::archiveOfTheSources() {
    QFETCH(QStringList, files);
    QFETCH(QString, mirrorSetting);
    QFETCH(QString, expected);

    QTemporaryDir root;
    QVERIFY(root.isValid());
    QVERIFY(QDir(root.path()).mkpath("etc/apt/sources.list.d"));
    // Steps through path and text in pairs; an empty list leaves the folders without files.
    for (qsizetype i = 0; i + 1 < files.size(); i += 2) {
        // Leaving the loop body closes the file, so its text is on disk before the script starts.
        QFile file(root.filePath("etc/apt/" + files[i]));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(files[i + 1].toUtf8());
    }

    QProcess script;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // A value inherited from the developer's shell would otherwise reach the rows that set none.
    environment.remove("VANTREL_DEBIAN_MIRROR");
    if (!mirrorSetting.isEmpty())
        environment.insert("VANTREL_DEBIAN_MIRROR", mirrorSetting);
    script.setProcessEnvironment(environment);
    script.start("bash", {VANTREL_DEBIAN_ARCHIVE_SCRIPT, "--root", root.path()});
    QVERIFY(script.waitForFinished());
    const QString output = QString::fromUtf8(script.readAllStandardOutput()).trimmed();
    const QString errors = QString::fromUtf8(script.readAllStandardError());

    if (expected.isEmpty()) {
        // Exactly 1, since bash itself exits with 127 when it cannot find the script.
        QCOMPARE(script.exitCode(), 1);
        QCOMPARE(output, QString());
        QVERIFY2(errors.contains("no Debian archive is configured"), qPrintable(errors));
    } else {
        QVERIFY2(script.exitCode() == 0, qPrintable(errors));
        QCOMPARE(output, expected);
    }
}

QTEST_GUILESS_MAIN(DebianArchiveTest)
#include "tst_debian_archive.moc"
