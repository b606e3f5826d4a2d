// Properties of the key tables that a typo in the data would break.
#include "key_length_series.h"
#include "section_table.h"
#include "table_texts.h"
#include "width_table.h"

#include <QtTest>

#include <cmath>

using namespace vantrel;

namespace {

// The table texts are UTF-8, where × and ～ take several bytes. As a QString each is a single
// character, which is what lets the tests split on them. The length is passed because a
// string_view need not end in a null.
QString text(std::string_view s) {
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

// A dimension text such as "12.4" or "1" in thousandths of a millimetre, exactly; -1 if it is
// not a plain decimal of up to three places.
int thousandths(std::string_view s) {
    static const QRegularExpression pattern(QStringLiteral(R"(^(\d+)(?:\.(\d{1,3}))?$)"));
    const QRegularExpressionMatch match = pattern.match(text(s));
    if (!match.hasMatch()) {
        return -1;
    }
    // The fraction is padded to three digits: "12.4" gives 12000 + 400 = 12400, and "1" has an
    // empty fraction that becomes "000", giving 1000. Whole numbers keep the later sums free of
    // binary rounding.
    return match.captured(1).toInt() * 1000 + match.captured(2).leftJustified(3, u'0').toInt();
}

// The 27 band limits, read from the table itself.
std::vector<float> bandLimits() {
    // The first entry opens band 1, and from then on entry i is the upper limit of band i, a
    // numbering the limit tests rely on.
    std::vector<float> limits{sectionBands.front().over};
    for (const SectionBand& band : sectionBands) {
        limits.push_back(band.upTo);
    }
    return limits;
}

// Walks the groups in table order with next as the band the following group must start at. It
// starts at 1 and has to end one past the last band, at 27 for 26 bands. A failed check returns
// from this helper only, so the caller still goes on to its next table.
template <typename Group, std::size_t N>
void verifyCoversAllBands(const std::array<Group, N>& groups) {
    int next = 1;
    for (const Group& group : groups) {
        QCOMPARE(group.bands.firstBand, next);
        QVERIFY(group.bands.lastBand >= group.bands.firstBand);
        next = group.bands.lastBand + 1;
    }
    QCOMPARE(next, int(sectionBands.size()) + 1);
}

} // namespace

// Some tests check the tables against themselves, such as bands that join up and texts of the
// right form; others compare lookups with fixed expected results. Band and group numbers start at
// 1, so one is subtracted where they index an array. Qt Test calls a function ending in _data
// first and then runs its partner once for each row.
class KeyTablesTest : public QObject {
    Q_OBJECT

private slots:
    void bandsAscendWithoutGapsOrOverlap();
    void groupsCoverEveryBandOnce();
    void limitsAreWholeMillimetres();

    void bandAtEachLimit_data();
    void bandAtEachLimit();
    void bandOutside_data();
    void bandOutside();
    void bandCases_data();
    void bandCases();

    void keyWidthBelongsToItsWidthGroup_data();
    void keyWidthBelongsToItsWidthGroup();
    void keySectionAndLengthsAreWellFormed();
    void keyTopClearsHubKeyway();
    void lengthRangesEndOnStandardLengths();
    void textsUseFullWidthSigns();
    void deviationTextsAreSignedOrZero();
    void tightHubTakesShaftDeviations();
    void looseShaftLowerIsZero();
    void normalHubIsSymmetric();
    void connectionTypesInTryingOrder();

    void recognise_data();
    void recognise();
    void widthCases_data();
    void widthCases();
};

void KeyTablesTest::bandsAscendWithoutGapsOrOverlap() {
    QCOMPARE(sectionBands.front().over, smallestDiameter);
    QCOMPARE(sectionBands.back().upTo, largestDiameter);
    for (std::size_t i = 0; i < sectionBands.size(); ++i) {
        QVERIFY2(sectionBands[i].over < sectionBands[i].upTo, qPrintable(QString::number(i + 1)));
        if (i > 0) {
            // Compared with == because QCOMPARE treats floats as equal when they are merely close,
            // which would hide a tiny gap.
            QVERIFY2(sectionBands[i].over == sectionBands[i - 1].upTo,
                     qPrintable(QString("gap or overlap before band %1").arg(i + 1)));
        }
    }
}

void KeyTablesTest::groupsCoverEveryBandOnce() {
    verifyCoversAllBands(depthDeviationGroups);
    verifyCoversAllBands(radiusGroups);
    verifyCoversAllBands(widthGroups);
}

void KeyTablesTest::limitsAreWholeMillimetres() {
    // Whole millimetres are exact as 32-bit values, so comparing at a limit is exact too.
    for (float limit : bandLimits()) {
        QCOMPARE(std::nearbyint(limit), limit);
    }
}

// Rows carry the index of the limit, not its value, since the expected band numbers follow from
// the index.
void KeyTablesTest::bandAtEachLimit_data() {
    QTest::addColumn<int>("limitIndex");
    const std::vector<float> limits = bandLimits();
    for (std::size_t i = 0; i < limits.size(); ++i) {
        QTest::newRow(qPrintable(QString("limit %1").arg(double(limits[i])))) << int(i);
    }
}

void KeyTablesTest::bandAtEachLimit() {
    QFETCH(int, limitIndex);
    const std::vector<float> limits = bandLimits();
    const float limit = limits[std::size_t(limitIndex)];

    // A diameter at a limit belongs to the band below it; 6 alone opens band 1.
    const int expectedAt = std::max(limitIndex, 1);
    QCOMPARE(findBand(limit), std::optional<int>(expectedAt));

    // nextafter gives the neighbouring 32-bit value, the hardest case for a comparison. Just above
    // limit i lies band i + 1; above the last limit, index 26, there is none.
    const float justAbove = std::nextafter(limit, 1000.0f);
    const std::optional<int> expectedAbove =
        limitIndex < int(sectionBands.size()) ? std::optional<int>(limitIndex + 1) : std::nullopt;
    QCOMPARE(findBand(justAbove), expectedAbove);
    // Half a millimetre further is still the same band, because limits are whole millimetres and
    // ascend, which makes each band at least 1 mm wide.
    QCOMPARE(findBand(limit + 0.5f), expectedAbove);

    // Below limit i lies band i, and below 6, index 0, there is no band.
    const float justBelow = std::nextafter(limit, 0.0f);
    const std::optional<int> expectedBelow =
        limitIndex > 0 ? std::optional<int>(limitIndex) : std::nullopt;
    QCOMPARE(findBand(justBelow), expectedBelow);
}

void KeyTablesTest::bandOutside_data() {
    QTest::addColumn<float>("diameter");
    QTest::newRow("5.9") << 5.9f;
    QTest::newRow("500.5") << 500.5f;
    QTest::newRow("0") << 0.0f;
    QTest::newRow("-7") << -7.0f;
    QTest::newRow("-500") << -500.0f;
    QTest::newRow("infinity") << std::numeric_limits<float>::infinity();
    // NaN compares false with every limit, so rejecting only what is too small or too large would
    // let it through.
    QTest::newRow("NaN") << std::numeric_limits<float>::quiet_NaN();
}

void KeyTablesTest::bandOutside() {
    QFETCH(float, diameter);
    QCOMPARE(findBand(diameter), std::optional<int>());
}

void KeyTablesTest::bandCases_data() {
    QTest::addColumn<float>("diameter");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("depthUpper");
    QTest::addColumn<QString>("rSmallest");
    QTest::addColumn<QString>("rLargest");

    QTest::newRow("6") << 6.0f << "2×2"
                       << "+0.1"
                       << "0.08"
                       << "0.16";
    QTest::newRow("8.5") << 8.5f << "3×3"
                         << "+0.1"
                         << "0.08"
                         << "0.16";
    QTest::newRow("22") << 22.0f << "6×6"
                        << "+0.1"
                        << "0.16"
                        << "0.25";
    // 22 and 22.5 sit on either side of a limit where the section and the depth deviation change
    // but the radii do not; at 130 and 130.5 all of them change.
    QTest::newRow("22.5") << 22.5f << "8×7"
                          << "+0.2"
                          << "0.16"
                          << "0.25";
    QTest::newRow("130") << 130.0f << "32×18"
                         << "+0.2"
                         << "0.40"
                         << "0.60";
    QTest::newRow("130.5") << 130.5f << "36×20"
                           << "+0.3"
                           << "0.70"
                           << "1.0";
    QTest::newRow("500") << 500.0f << "100×50"
                         << "+0.3"
                         << "2.0"
                         << "2.5";
}

void KeyTablesTest::bandCases() {
    QFETCH(float, diameter);
    QFETCH(QString, key);
    QFETCH(QString, depthUpper);
    QFETCH(QString, rSmallest);
    QFETCH(QString, rLargest);

    const std::optional<int> band = findBand(diameter);
    QVERIFY(band);
    QCOMPARE(text(sectionOf(*band).keySection), key);
    QCOMPARE(text(depthUpperDeviationOf(*band)), depthUpper);
    QCOMPARE(text(radiusGroupOf(*band).smallest), rSmallest);
    QCOMPARE(text(radiusGroupOf(*band).largest), rLargest);
}

void KeyTablesTest::keyWidthBelongsToItsWidthGroup_data() {
    QTest::addColumn<int>("band");
    for (int band = 1; band <= int(sectionBands.size()); ++band) {
        QTest::newRow(qPrintable(QString("band %1").arg(band))) << band;
    }
}

void KeyTablesTest::keyWidthBelongsToItsWidthGroup() {
    QFETCH(int, band);
    const QString key = text(sectionOf(band).keySection);
    const QString width = key.section(u'×', 0, 0);
    const QStringList groupWidths =
        text(widthGroups[std::size_t(widthGroupOf(band) - 1)].keyWidths).split(", ");
    // The listed widths are split into whole entries, so a width of "2" matches only the entry "2"
    // and not part of "20".
    QVERIFY2(groupWidths.contains(width),
             qPrintable(QString("%1 not in group %2").arg(key).arg(widthGroupOf(band))));
}

void KeyTablesTest::keySectionAndLengthsAreWellFormed() {
    // b grows with the band, h never shrinks, and the shortest key is never longer than the
    // longest, nor shorter than that of the band below.
    int previousWidth = 0, previousHeight = 0, previousShortest = 0;
    for (const SectionBand& band : sectionBands) {
        const QStringList bh = text(band.keySection).split(u'×');
        const QStringList lengths = text(band.lengthRange).split(u'～');
        // The parts are indexed below, so a text without exactly one separator has to fail first.
        QCOMPARE(bh.size(), 2);
        QCOMPARE(lengths.size(), 2);
        const int b = bh[0].toInt(), h = bh[1].toInt();
        const int shortest = lengths[0].toInt(), longest = lengths[1].toInt();
        // A width that is not a number converts to 0 and fails here, as previousWidth starts at 0
        // and only rises.
        QVERIFY2(b > previousWidth, qPrintable(text(band.keySection)));
        QVERIFY2(h >= previousHeight, qPrintable(text(band.keySection)));
        QVERIFY2(shortest < longest, qPrintable(text(band.lengthRange)));
        QVERIFY2(shortest >= previousShortest, qPrintable(text(band.lengthRange)));
        // The keyway in the shaft is never deeper than the key is high.
        QVERIFY2(text(band.shaftDepth).toDouble() < h, qPrintable(text(band.shaftDepth)));
        previousWidth = b;
        previousHeight = h;
        previousShortest = shortest;
    }
}

void KeyTablesTest::keyTopClearsHubKeyway() {
    // Shaft keyway t and hub keyway t1 together are deeper than the key is high, by a clearance
    // of 0.2 to 0.5 mm that never shrinks as the key grows.
    int previousClearance = 0;
    for (std::size_t i = 0; i < sectionBands.size(); ++i) {
        const SectionBand& band = sectionBands[i];
        const int h = text(band.keySection).section(u'×', 1, 1).toInt() * 1000;
        const int t = thousandths(band.shaftDepth), t1 = thousandths(band.hubDepth);
        // thousandths returns -1 for a malformed text, which must not enter the sum.
        QVERIFY2(t > 0 && t1 > 0 && h > 0, qPrintable(QString("band %1").arg(i + 1)));
        // For 14×9 the depths 5.5 and 3.8 give 5500 + 3800 - 9000 = 300, a clearance of 0.3 mm.
        const int clearance = t + t1 - h;
        const QString where = QString("band %1: t %2 + t1 %3 - h %4 = %5 mm")
                                  .arg(i + 1)
                                  .arg(text(band.shaftDepth), text(band.hubDepth))
                                  .arg(h / 1000)
                                  .arg(clearance / 1000.0);
        // Both ends of the range are reached: 2×2 gives 1200 + 1000 - 2000 = 200, and 100×50 gives
        // 31000 + 19500 - 50000 = 500.
        QVERIFY2(clearance >= 200 && clearance <= 500, qPrintable(where));
        QVERIFY2(clearance >= previousClearance, qPrintable(where + ", less than the band below"));
        previousClearance = clearance;
    }
}

// Each end of a length range must itself be an entry of the series, compared as text. Neither end
// may fall from one band to the next, though neighbours may share one; the well-formedness test
// checks this for the shortest only.
void KeyTablesTest::lengthRangesEndOnStandardLengths() {
    const QStringList series = keyLengthSeries();
    int previousShortest = 0, previousLongest = 0;
    for (std::size_t i = 0; i < sectionBands.size(); ++i) {
        const QString range = text(sectionBands[i].lengthRange);
        const QStringList ends = range.split(u'～');
        QCOMPARE(ends.size(), 2);
        const QString where = QString("band %1: %2").arg(i + 1).arg(range);
        QVERIFY2(series.contains(ends[0]) && series.contains(ends[1]), qPrintable(where));
        QVERIFY2(ends[0].toInt() >= previousShortest && ends[1].toInt() >= previousLongest,
                 qPrintable(where + ", an end falls from the band below"));
        previousShortest = ends[0].toInt();
        previousLongest = ends[1].toInt();
    }
}

// The other tests split sections on × and length ranges on ～, so a Latin x or a plain ~ in their
// place would leave the text in one piece.
void KeyTablesTest::textsUseFullWidthSigns() {
    for (const auto& [table, s] : vantrel::testing::allTableTexts()) {
        const QString where = text(table);
        const QString t = text(s);
        QVERIFY2(!t.isEmpty(), qPrintable(where));
        QVERIFY2(!t.contains(u'x') && !t.contains(u'X') && !t.contains(u'~'),
                 qPrintable(where + ": " + t));
        // Only the zero deviation may carry a blank, the one that stands where other deviations
        // have their sign.
        QVERIFY2(t == t.trimmed() || t == " 0", qPrintable(where + ": '" + t + "'"));
    }
}

void KeyTablesTest::deviationTextsAreSignedOrZero() {
    // A deviation is signed, or the zero written " 0"; a bare "0" or "+0" would be a typo.
    const QRegularExpression deviation(R"(^( 0|[+-]0\.\d+)$)");
    for (const auto* table :
         {&looseWidthDeviations, &normalWidthDeviations, &tightWidthDeviations}) {
        for (const WidthDeviations& w : *table) {
            for (std::string_view s : {w.shaftUpper, w.shaftLower, w.hubUpper, w.hubLower}) {
                QVERIFY2(deviation.match(text(s)).hasMatch(), qPrintable(text(s)));
            }
            // The upper deviation lies above the lower one.
            QVERIFY(text(w.shaftUpper).toDouble() > text(w.shaftLower).toDouble());
            QVERIFY(text(w.hubUpper).toDouble() > text(w.hubLower).toDouble());
        }
    }
    for (const DepthDeviationGroup& g : depthDeviationGroups) {
        QVERIFY2(deviation.match(text(g.upper)).hasMatch(), qPrintable(text(g.upper)));
    }
}

// Both parts of a tight connection have the fit P9, and the same fit on the same width gives the
// same limits.
void KeyTablesTest::tightHubTakesShaftDeviations() {
    for (const WidthDeviations& w : tightWidthDeviations) {
        QCOMPARE(text(w.hubUpper), text(w.shaftUpper));
        QCOMPARE(text(w.hubLower), text(w.shaftLower));
    }
}

void KeyTablesTest::looseShaftLowerIsZero() {
    // H9: the lower deviation of a hole basis is zero.
    for (const WidthDeviations& w : looseWidthDeviations) {
        QCOMPARE(text(w.shaftLower), QString(" 0"));
    }
}

void KeyTablesTest::normalHubIsSymmetric() {
    // Js9 lies symmetrically about zero.
    for (const WidthDeviations& w : normalWidthDeviations) {
        // Dropping the first character leaves the magnitudes: "+0.0215" and "-0.0215" both become
        // "0.0215". The signs are gone from that comparison, so the next line checks them.
        QCOMPARE(text(w.hubUpper).mid(1), text(w.hubLower).mid(1));
        QVERIFY(text(w.hubUpper).startsWith('+') && text(w.hubLower).startsWith('-'));
    }
}

void KeyTablesTest::connectionTypesInTryingOrder() {
    QCOMPARE(connectionTypes[0].connection, Connection::Loose);
    QCOMPARE(connectionTypes[1].connection, Connection::Normal);
    QCOMPARE(connectionTypes[2].connection, Connection::Tight);
    for (const ConnectionType& type : connectionTypes) {
        // Addresses are compared, so the lookup must return the table's own entry and not an equal
        // one elsewhere.
        QCOMPARE(&connectionTypeOf(type.connection), &type);
    }
}

void KeyTablesTest::recognise_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("expected"); // -1: no connection type

    QTest::newRow("loose") << "较松键联接" << int(Connection::Loose);
    QTest::newRow("normal") << "一般键联接" << int(Connection::Normal);
    QTest::newRow("tight") << "较紧键联接" << int(Connection::Tight);
    QTest::newRow("trailing space") << "一般键联接 " << -1;
    QTest::newRow("leading space") << " 一般键联接" << -1;
    QTest::newRow("full-width trailing space") << "一般键联接　" << -1;
    QTest::newRow("prefix only") << "一般键" << -1;
    QTest::newRow("traditional characters") << "一般鍵聯接" << -1;
    QTest::newRow("empty") << "" << -1;
}

void KeyTablesTest::recognise() {
    QFETCH(QString, text);
    QFETCH(int, expected);
    const QByteArray utf8 = text.toUtf8();
    const std::optional<Connection> found = recogniseConnection(utf8.toStdString());
    QCOMPARE(found ? int(*found) : -1, expected);
}

void KeyTablesTest::widthCases_data() {
    QTest::addColumn<float>("diameter");
    QTest::addColumn<int>("connection");
    QTest::addColumn<QStringList>("expected"); // shaft upper, lower, hub upper, lower

    QTest::newRow("10 loose, group 1")
        << 10.0f << int(Connection::Loose) << QStringList{"+0.025", " 0", "+0.060", "+0.020"};
    // Half a millimetre past the limit at 10 the shaft's upper deviation goes from +0.025 to
    // +0.030, so a band put into the wrong width group shows here.
    QTest::newRow("10.5 loose, group 2")
        << 10.5f << int(Connection::Loose) << QStringList{"+0.030", " 0", "+0.078", "+0.030"};
    QTest::newRow("50 normal") << 50.0f << int(Connection::Normal)
                               << QStringList{" 0", "-0.043", "+0.0215", "-0.0215"};
    QTest::newRow("440 tight") << 440.0f << int(Connection::Tight)
                               << QStringList{"-0.037", "-0.124", "-0.037", "-0.124"};
}

void KeyTablesTest::widthCases() {
    QFETCH(float, diameter);
    QFETCH(int, connection);
    QFETCH(QStringList, expected);

    // Follows the whole chain from diameter to band to width group to deviations. value() throws
    // if there is no band, which ends the test instead of using an invalid number.
    const WidthDeviations& w =
        widthDeviationsOf(widthGroupOf(findBand(diameter).value()), Connection(connection));
    // The extra parentheses keep the commas of the braced list from being read as macro arguments.
    QCOMPARE(
        (QStringList{text(w.shaftUpper), text(w.shaftLower), text(w.hubUpper), text(w.hubLower)}),
        expected);
}

QTEST_GUILESS_MAIN(KeyTablesTest)
#include "tst_key_tables.moc"
