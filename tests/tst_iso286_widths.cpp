// The keyway width deviations recomputed from ISO 286-1, not copied from the program's tables.
//
// A keyway width b is toleranced like any feature of size: its limit deviations follow from the
// fit's fundamental deviation and the standard tolerance grade for the size range holding b.
// The fits come from the frame captions ("轴H9", "毂Js9"), so a wrong caption fails as well.
#include "section_table.h"
#include "width_table.h"

#include <QtTest>

#include <array>

using namespace vantrel;

namespace {

// ISO 286-1 tables, in micrometres, for the nominal sizes that key widths take.
struct SizeRange {
    int over;    // mm; the first range includes its lower end
    int upTo;    // mm, inclusive
    int it9;     // standard tolerance grade IT9
    int it10;    // IT10
    int dLower;  // fundamental deviation D: lower deviation EI
    int n9Upper; // N, for grades 9 and coarser: upper deviation ES
    int pUpper;  // P, for grades coarser than 7: upper deviation ES
};
// clang-format off
constexpr std::array<SizeRange, 8> sizeRanges = {{
    // over  up to   IT9  IT10   D EI   N ES   P ES
    {    0,     3,    25,   40,    20,    -4,    -6 },
    {    3,     6,    30,   48,    30,     0,   -12 },
    {    6,    10,    36,   58,    40,     0,   -15 },
    {   10,    18,    43,   70,    50,     0,   -18 },
    {   18,    30,    52,   84,    65,     0,   -22 },
    {   30,    50,    62,  100,    80,     0,   -26 },
    {   50,    80,    74,  120,   100,     0,   -32 },
    {   80,   120,    87,  140,   120,     0,   -37 },
}};
// clang-format on

// Limit deviations in tenths of a micrometre, so that Js's halves stay whole numbers.
struct Limits {
    int upper;
    int lower;
};

QString text(std::string_view s) {
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

// The limits of a fit such as "H9" or "Js9" for a size range; an empty result for a fit this
// table does not hold.
std::optional<Limits> isoLimits(const QString& fit, const SizeRange& range) {
    static const QRegularExpression pattern(QStringLiteral("^(H|D|N|Js|P)(9|10)$"));
    const QRegularExpressionMatch match = pattern.match(fit);
    if (!match.hasMatch()) {
        return std::nullopt;
    }
    const QString position = match.captured(1);
    const int it = (match.captured(2) == "9" ? range.it9 : range.it10) * 10;
    if (position == "H") {
        return Limits{it, 0};
    }
    if (position == "D") {
        return Limits{range.dLower * 10 + it, range.dLower * 10};
    }
    if (position == "Js") {
        return Limits{it / 2, -it / 2};
    }
    if (position == "N" && match.captured(2) == "9") {
        return Limits{range.n9Upper * 10, range.n9Upper * 10 - it};
    }
    if (position == "P") {
        return Limits{range.pUpper * 10, range.pUpper * 10 - it};
    }
    return std::nullopt;
}

// A deviation text in millimetres (" 0", "-0.029", "+0.0125") in tenths of a micrometre.
std::optional<int> tenthsOfMicrometre(const QString& deviation) {
    static const QRegularExpression pattern(QStringLiteral(R"(^ 0$|^([+-])0\.(\d{1,4})$)"));
    const QRegularExpressionMatch match = pattern.match(deviation);
    if (!match.hasMatch()) {
        return std::nullopt;
    }
    if (match.captured(1).isEmpty()) {
        return 0;
    }
    const int magnitude = match.captured(2).leftJustified(4, u'0').toInt();
    return match.captured(1) == "-" ? -magnitude : magnitude;
}

QString micrometres(int tenths) {
    return QString::number(tenths / 10.0) + " µm";
}

const char* connectionName(Connection c) {
    switch (c) {
    case Connection::Loose:
        return "loose";
    case Connection::Normal:
        return "normal";
    case Connection::Tight:
        return "tight";
    }
    return "?";
}

} // namespace

class Iso286WidthsTest : public QObject {
    Q_OBJECT

private slots:
    void keyWidthsLieInTheGroupsSizeRange_data();
    void keyWidthsLieInTheGroupsSizeRange();
    void deviationsFollowTheFits_data();
    void deviationsFollowTheFits();
};

void Iso286WidthsTest::keyWidthsLieInTheGroupsSizeRange_data() {
    QTest::addColumn<int>("group");
    for (int group = 1; group <= int(widthGroups.size()); ++group) {
        QTest::newRow(qPrintable(QString("group %1").arg(group))) << group;
    }
}

void Iso286WidthsTest::keyWidthsLieInTheGroupsSizeRange() {
    QFETCH(int, group);
    QCOMPARE(widthGroups.size(), sizeRanges.size());
    const WidthGroup& widths = widthGroups[std::size_t(group - 1)];
    const SizeRange& range = sizeRanges[std::size_t(group - 1)];

    // The widths the group lists, and those of the key sections of its bands.
    QStringList keyWidths = text(widths.keyWidths).split(", ");
    for (int band = widths.bands.firstBand; band <= widths.bands.lastBand; ++band) {
        keyWidths << text(sectionOf(band).keySection).section(u'×', 0, 0);
    }
    for (const QString& b : keyWidths) {
        bool isNumber = false;
        const int width = b.toInt(&isNumber);
        QVERIFY2(isNumber, qPrintable(b));
        QVERIFY2(width > range.over && width <= range.upTo,
                 qPrintable(QString("group %1: key width %2 mm is not over %3 up to %4 mm")
                                .arg(group)
                                .arg(width)
                                .arg(range.over)
                                .arg(range.upTo)));
    }
}

void Iso286WidthsTest::deviationsFollowTheFits_data() {
    QTest::addColumn<int>("group");
    QTest::addColumn<int>("connection");
    for (const ConnectionType& type : connectionTypes) {
        for (int group = 1; group <= int(widthGroups.size()); ++group) {
            QTest::newRow(
                qPrintable(QString("group %1 %2").arg(group).arg(connectionName(type.connection))))
                << group << int(type.connection);
        }
    }
}

void Iso286WidthsTest::deviationsFollowTheFits() {
    QFETCH(int, group);
    QFETCH(int, connection);
    const ConnectionType& type = connectionTypeOf(Connection(connection));
    const WidthDeviations& shown = widthDeviationsOf(group, Connection(connection));
    const SizeRange& range = sizeRanges[std::size_t(group - 1)];

    struct Column {
        const char* name;
        QString fit; // from the caption: "轴H9" is the shaft's H9
        std::string_view text;
        bool upper;
    };
    const QString shaftFit = text(type.shaftFit).mid(1);
    const QString hubFit = text(type.hubFit).mid(1);
    const Column columns[] = {
        {"shaft upper (T轴s)", shaftFit, shown.shaftUpper, true },
        {"shaft lower (T轴x)", shaftFit, shown.shaftLower, false},
        {"hub upper (T毂s)",   hubFit,   shown.hubUpper,   true },
        {"hub lower (T毂x)",   hubFit,   shown.hubLower,   false},
    };
    for (const Column& column : columns) {
        const std::optional<Limits> iso = isoLimits(column.fit, range);
        QVERIFY2(iso, qPrintable(QString("no ISO 286 limits for the fit %1").arg(column.fit)));
        const std::optional<int> value = tenthsOfMicrometre(text(column.text));
        QVERIFY2(value, qPrintable(QString("group %1, %2: \"%3\" is no deviation")
                                       .arg(group)
                                       .arg(QString::fromUtf8(column.name))
                                       .arg(text(column.text))));
        const int expected = column.upper ? iso->upper : iso->lower;
        QVERIFY2(*value == expected,
                 qPrintable(QString("group %1, %2, %3: the table has \"%4\" (%5), ISO 286 %6 "
                                    "gives %7")
                                .arg(group)
                                .arg(connectionName(Connection(connection)))
                                .arg(QString::fromUtf8(column.name))
                                .arg(text(column.text))
                                .arg(micrometres(*value))
                                .arg(column.fit)
                                .arg(micrometres(expected))));
    }
}

QTEST_GUILESS_MAIN(Iso286WidthsTest)
#include "tst_iso286_widths.moc"
