// The lookup command against a recording view: what it writes, in which order, and when it
// refuses with a message instead.
#include "key_lookup.h"
#include "recording_view.h"

#include <QtTest>

using namespace vantrel;
using vantrel::testing::RecordingView;

namespace {

QStringList toQt(const std::vector<std::string>& lines) {
    QStringList list;
    for (const std::string& line : lines) {
        list << QString::fromStdString(line);
    }
    return list;
}

// The sixteen assignments of a successful run, in the order they are made.
QStringList run(const QStringList& texts) {
    static const QStringList order = {"TJ",     "TJL",    "Frame轴", "Frame毂", "T轴s",  "T轴x",
                                      "T毂s",   "T毂x",   "T轴t",    "T轴tx",   "T轴ts", "T毂t1",
                                      "T毂t1x", "T毂t1s", "Txr",     "Tdr"};
    // The loop below indexes texts by the length of order, so both lists must have sixteen
    // entries.
    Q_ASSERT(texts.size() == order.size());
    QStringList lines;
    for (qsizetype i = 0; i < order.size(); ++i) {
        // Each text is joined to the name at its index, so a list that begins with "14×9" gives
        // "TJ=14×9" first, and a value sent to the wrong field fails like a wrong value.
        lines << order[i] + "=" + texts[i];
    }
    return lines;
}

} // namespace

// Each test sets the diameter and connection of a RecordingView, calls runLookup and reads back
// what was recorded. The assignments are compared where their order matters, the shown state where
// only the end result of several runs does.
class KeyLookupTest : public QObject {
    Q_OBJECT

private slots:
    void fillsEveryField_data();
    void fillsEveryField();
    void refusesWithOneMessage_data();
    void refusesWithOneMessage();
    void refusalLeavesEarlierResults();
    void laterRunLeavesNothingStale();
};

void KeyLookupTest::fillsEveryField_data() {
    QTest::addColumn<QString>("diameter");
    QTest::addColumn<QString>("connection");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("50 normal") << "50"
                               << "一般键联接"
                               << run({"14×9", "36～160", "轴N9", "毂Js9", " 0", "-0.043",
                                       "+0.0215", "-0.0215", "5.5", " 0", "+0.2", "3.8", " 0",
                                       "+0.2", "0.25", "0.40"});
    // Same diameter as the row above with another connection type: only the two captions and the
    // four width deviations differ; section, depths and radii stay.
    QTest::newRow("50 loose") << "50"
                              << "较松键联接"
                              << run({"14×9", "36～160", "轴H9", "毂D10", "+0.043", " 0", "+0.120",
                                      "+0.050", "5.5", " 0", "+0.2", "3.8", " 0", "+0.2", "0.25",
                                      "0.40"});
    // Inputs that round onto a limit give the same run as the limit itself.
    const QStringList band1Tight =
        run({"2×2", "6～20", "轴P9", "毂P9", "-0.006", "-0.031", "-0.006", "-0.031", "1.2", " 0",
             "+0.1", "1", " 0", "+0.1", "0.08", "0.16"});
    QTest::newRow("6 tight, lowest limit") << "6"
                                           << "较紧键联接" << band1Tight;
    // Below 6 the 32-bit floats lie about 0.00000048 apart, so 5.9999999 has 6 as its nearest
    // value.
    QTest::newRow("5.9999999 rounds to 6") << "5.9999999"
                                           << "较紧键联接" << band1Tight;

    const QStringList band26Normal =
        run({"100×50", "250～500", "轴N9", "毂Js9", " 0", "-0.087", "+0.0435", "-0.0435", "31.0",
             " 0", "+0.3", "19.5", " 0", "+0.3", "2.0", "2.5"});
    QTest::newRow("500 normal, highest limit") << "500"
                                               << "一般键联接" << band26Normal;
    // The next float after 500 is about 500.0000305. 500.00001 is nearer to 500 and passes, while
    // 500.00002 in the refusal rows is nearer to the next one and is turned away.
    QTest::newRow("500.00001 rounds to 500") << "500.00001"
                                             << "一般键联接" << band26Normal;

    const QStringList band3Loose =
        run({"4×4", "8～45", "轴H9", "毂D10", "+0.030", " 0", "+0.078", "+0.030", "2.5", " 0",
             "+0.1", "1.8", " 0", "+0.1", "0.08", "0.16"});
    // Reading stops at the comma: the rest is dropped, neither refused nor taken as a decimal
    // fraction.
    QTest::newRow("12,5 reads as 12") << "12,5"
                                      << "较松键联接" << band3Loose;
    QTest::newRow("12 after blanks") << "  12"
                                     << "较松键联接" << band3Loose;
    QTest::newRow("130.5 tight") << "130.5"
                                 << "较紧键联接"
                                 << run({"36×20", "100～400", "轴P9", "毂P9", "-0.026", "-0.088",
                                         "-0.026", "-0.088", "12.0", " 0", "+0.3", "8.4", " 0",
                                         "+0.3", "0.70", "1.0"});
}

void KeyLookupTest::fillsEveryField() {
    QFETCH(QString, diameter);
    QFETCH(QString, connection);
    QFETCH(QStringList, expected);

    RecordingView view;
    view.diameter = diameter.toStdString();
    view.connection = connection.toStdString();
    runLookup(view);

    // Messages come first, so that an unexpected refusal shows its text instead of just an empty
    // assignment list.
    QCOMPARE(toQt(view.messages), QStringList());
    QCOMPARE(toQt(view.assignments), expected);
}

void KeyLookupTest::refusesWithOneMessage_data() {
    QTest::addColumn<QByteArray>("diameter");
    QTest::addColumn<QString>("connection");
    QTest::addColumn<QString>("message");

    const QString range = "数值不在程序范围内。";
    const QString type = "请从列表中选择联接类型。";
    QTest::newRow("5.5") << QByteArray("5.5") << "一般键联接" << range;
    QTest::newRow("0") << QByteArray("0") << "一般键联接" << range;
    QTest::newRow("-7") << QByteArray("-7") << "一般键联接" << range;
    QTest::newRow("letters only") << QByteArray("abc") << "一般键联接" << range;
    QTest::newRow("empty") << QByteArray("") << "一般键联接" << range;
    QTest::newRow("500.00002") << QByteArray("500.00002") << "一般键联接" << range;
    QTest::newRow("500.5") << QByteArray("500.5") << "较紧键联接" << range;
    QTest::newRow("too large for 64 bits") << QByteArray(400, '9') << "一般键联接" << range;
    QTest::newRow("100000 digits") << QByteArray(100000, '7') << "一般键联接" << range;
    // Read with its exponent, 5e1 would be 50 and accepted; the digits before it give 5, below the
    // lower limit of 6.
    QTest::newRow("exponent not read, 5e1 is 5") << QByteArray("5e1") << "一般键联接" << range;
    // Neither input is acceptable here, which pins down that the diameter is judged before the
    // connection type.
    QTest::newRow("both wrong: range first") << QByteArray("3") << "其他" << range;
    // From here the diameter is a valid 50, so only the connection text can cause the refusal. It
    // must match exactly, without trimming.
    QTest::newRow("trailing space in type") << QByteArray("50") << "一般键联接 " << type;
    QTest::newRow("empty type") << QByteArray("50") << "" << type;
    QTest::newRow("typed text") << QByteArray("50") << "loose" << type;
}

void KeyLookupTest::refusesWithOneMessage() {
    QFETCH(QByteArray, diameter);
    QFETCH(QString, connection);
    QFETCH(QString, message);

    RecordingView view;
    view.diameter = diameter.toStdString();
    view.connection = connection.toStdString();
    runLookup(view);

    QCOMPARE(toQt(view.messages), QStringList{message});
    // No assignment at all may precede a refusal: both inputs have to be judged before the first
    // field is written.
    QCOMPARE(toQt(view.assignments), QStringList());
}

void KeyLookupTest::refusalLeavesEarlierResults() {
    RecordingView view;
    // This run uses the inputs a RecordingView starts with; they must be acceptable, or there are
    // no earlier results to protect.
    runLookup(view);
    const auto afterFirst = view.shown;

    // A new connection type with a wrong diameter: the captions must not move to the new fit
    // while the deviations below them stay those of the old one.
    view.diameter = "600";
    view.connection = "较松键联接";
    runLookup(view);
    QCOMPARE(view.shown, afterFirst);

    // A new diameter with a wrong type: the section must not move away from its width tolerances.
    view.diameter = "200";
    view.connection = "一般键联接 ";
    runLookup(view);
    QCOMPARE(view.shown, afterFirst);
    // One message for each refusal; a third would mean the first run was refused too.
    QCOMPARE(view.messages.size(), std::size_t(2));
}

void KeyLookupTest::laterRunLeavesNothingStale() {
    RecordingView earlier;
    earlier.diameter = "8";
    earlier.connection = "较紧键联接";
    runLookup(earlier);

    RecordingView fresh;
    fresh.diameter = "300";
    fresh.connection = "较松键联接";
    runLookup(fresh);

    // The same second run over the earlier results must show what it shows on a fresh window.
    earlier.diameter = fresh.diameter;
    earlier.connection = fresh.connection;
    runLookup(earlier);
    // A field the last run failed to write would still hold its value for diameter 8 and differ
    // here.
    QCOMPARE(earlier.shown, fresh.shown);
    // Equality alone would also hold if both views lacked the same field, so the total is checked
    // as well.
    QCOMPARE(earlier.shown.size(), resultFieldCount + 2);
}

QTEST_GUILESS_MAIN(KeyLookupTest)
#include "tst_key_lookup.moc"
