// The diameter conversion: lenient, locale-independent, rounded to a 32-bit value.
#include "diameter_text.h"

#include <QtTest>

#include <clocale>
#include <limits>

using vantrel::readDiameter;

// Feeds byte strings to readDiameter and checks three outcomes: a number, zero for text without a
// leading number, and no value for a magnitude that cannot be held. The two data methods supply
// rows to the test methods of the same stem, which pass the bytes on as a view with an explicit
// length. The last test changes the process-wide C locale for two calls and puts it back before it
// compares, so that the tests do not influence one another.
class DiameterTextTest : public QObject {
    Q_OBJECT

private slots:
    void reads_data();
    void reads();
    void unrepresentable_data();
    void unrepresentable();
    void ignoresTheLocale();
};

void DiameterTextTest::reads_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<float>("expected");

    QTest::newRow("plain integer") << QByteArray("50") << 50.0f;
    QTest::newRow("fraction") << QByteArray("12.5") << 12.5f;
    // Reading ends at the first character that cannot continue the number and keeps what came
    // before it, so "12,5" is 12 and neither 12.5 nor 125.
    QTest::newRow("comma stops the number") << QByteArray("12,5") << 12.0f;
    QTest::newRow("leading spaces") << QByteArray("   12") << 12.0f;
    QTest::newRow("leading tab") << QByteArray("\t12") << 12.0f;
    QTest::newRow("trailing unit") << QByteArray("50mm") << 50.0f;
    QTest::newRow("trailing space") << QByteArray("50 ") << 50.0f;
    QTest::newRow("plus sign") << QByteArray("+50") << 50.0f;
    QTest::newRow("minus sign") << QByteArray("-7") << -7.0f;
    // Blanks are skipped before the sign only. After it a digit or a point has to follow,
    // otherwise the result is 0, not an absent value.
    QTest::newRow("blank between sign and digits") << QByteArray("- 7") << 0.0f;
    QTest::newRow("no integer digits") << QByteArray(".5") << 0.5f;
    QTest::newRow("dot without fraction") << QByteArray("8.") << 8.0f;
    QTest::newRow("second dot stops") << QByteArray("8.5.3") << 8.5f;
    QTest::newRow("letters only") << QByteArray("abc") << 0.0f;
    QTest::newRow("empty") << QByteArray("") << 0.0f;
    QTest::newRow("blanks only") << QByteArray("   ") << 0.0f;
    QTest::newRow("lone sign") << QByteArray("-") << 0.0f;
    QTest::newRow("lone dot") << QByteArray(".") << 0.0f;
    QTest::newRow("digits after letters are not read") << QByteArray("d50") << 0.0f;
    // What a Chinese input method types, and what pasted text brings.
    QTest::newRow("full-width digits") << QByteArray("５０") << 50.0f;
    QTest::newRow("every full-width digit") << QByteArray("１２３.４５６７８９０") << 123.456789f;
    QTest::newRow("full-width and ASCII digits mixed") << QByteArray("1２.5") << 12.5f;
    QTest::newRow("full-width point") << QByteArray("１２．５") << 12.5f;
    QTest::newRow("ideographic full stop is a point") << QByteArray("12。5") << 12.5f;
    QTest::newRow("ideographic full stop first") << QByteArray("。5") << 0.5f;
    QTest::newRow("second ideographic full stop stops") << QByteArray("12。5。3") << 12.5f;
    QTest::newRow("full-width plus") << QByteArray("＋５０") << 50.0f;
    QTest::newRow("full-width minus") << QByteArray("－７") << -7.0f;
    QTest::newRow("full-width minus, ASCII digits") << QByteArray("－7") << -7.0f;
    QTest::newRow("two signs") << QByteArray("+－7") << 0.0f;
    // The literal is split because a hex escape takes in all hex digits that follow it; unsplit,
    // "\xa012" would be read as one escape.
    QTest::newRow("leading no-break space") << QByteArray("\xc2\xa0"
                                                          "12")
                                            << 12.0f;
    QTest::newRow("leading ideographic space") << QByteArray("　　12") << 12.0f;
    QTest::newRow("all blanks mixed") << QByteArray(" \t　\xc2\xa0＋１２") << 12.0f;
    QTest::newRow("ideographic space after the sign") << QByteArray("－　7") << 0.0f;
    QTest::newRow("ideographic space inside stops") << QByteArray("5　0") << 5.0f;
    QTest::newRow("full-width comma stops") << QByteArray("12，5") << 12.0f;
    QTest::newRow("full-width exponent is not read") << QByteArray("５ｅ１") << 5.0f;
    QTest::newRow("full-width colon is no digit") << QByteArray("５：") << 5.0f;
    // The first two bytes of a three-byte character. The reader has to stop at the 5 and must not
    // look for a third byte past the end of the view.
    QTest::newRow("cut-off full-width digit") << QByteArray("5\xef\xbc") << 5.0f;
    QTest::newRow("lone full-width point") << QByteArray("．") << 0.0f;
    QTest::newRow("full-width just above 500 rounds to 500")
        << QByteArray("５００．００００１") << 500.0f;
    QTest::newRow("just below 6 rounds to 6") << QByteArray("5.9999999") << 6.0f;
    QTest::newRow("just above 8 rounds to 8") << QByteArray("8.0000001") << 8.0f;
    // Floats just above 500 lie about 0.0000305 apart, so the halfway point is near 500.0000153.
    // 500.00001 falls below it and rounds down to 500; 500.00002 in the next row falls above it
    // and rounds up.
    QTest::newRow("just above 500 rounds to 500") << QByteArray("500.00001") << 500.0f;
    QTest::newRow("next float above 500") << QByteArray("500.00002") << 500.000030517578125f;
    QTest::newRow("exponent is not read") << QByteArray("5e1") << 5.0f;
    QTest::newRow("capital exponent is not read") << QByteArray("5E1") << 5.0f;
    QTest::newRow("inf is letters") << QByteArray("inf") << 0.0f;
    QTest::newRow("nan is letters") << QByteArray("nan") << 0.0f;
    QTest::newRow("hex prefix stops after 0") << QByteArray("0x20") << 0.0f;
    QTest::newRow("leading zeros") << QByteArray("0050") << 50.0f;
    QTest::newRow("many fraction digits") << QByteArray("50." + QByteArray(100000, '0')) << 50.0f;
    // Length alone is no ground for refusal: 100002 characters still make 12. The long rows of the
    // other table are refused for their magnitude.
    QTest::newRow("many leading zeros") << QByteArray(100000, '0') + "12" << 12.0f;
    QTest::newRow("many leading blanks") << QByteArray(100000, ' ') + "12" << 12.0f;
    QTest::newRow("largest float") << QByteArray("340282346638528859811704183484516925440")
                                   << std::numeric_limits<float>::max();
}

void DiameterTextTest::reads() {
    QFETCH(QByteArray, text);
    QFETCH(float, expected);

    const std::optional<float> value = readDiameter(std::string_view(text.data(), text.size()));
    // Separates a readable 0, as from "abc", from no value at all, and makes the dereference below
    // valid.
    QVERIFY(value.has_value());
    // Exact comparison: QCOMPARE would compare floats fuzzily and hide a rounding fault.
    QVERIFY2(*value == expected, qPrintable(QString("read %1, expected %2")
                                                .arg(double(*value), 0, 'g', 12)
                                                .arg(double(expected), 0, 'g', 12)));
}

void DiameterTextTest::unrepresentable_data() {
    QTest::addColumn<QByteArray>("text");

    // A 1 with 39 zeros is 1e39, above the largest float of about 3.4e38 but well within a double,
    // so the check has to be made against the narrower type.
    QTest::newRow("above the 32-bit range") << QByteArray("1" + QByteArray(39, '0'));
    QTest::newRow("above the 64-bit range") << QByteArray("1" + QByteArray(309, '0'));
    QTest::newRow("100000 digits") << QByteArray(100000, '9');
    QTest::newRow("100000 digits, negative") << "-" + QByteArray(100000, '9');
    QTest::newRow("100000 full-width digits") << QByteArray("９").repeated(100000);
    // This is 1e-401, too small even for a double. It must be refused and not quietly become 0.
    QTest::newRow("below the 64-bit range") << "0." + QByteArray(400, '0') + "1";
}

void DiameterTextTest::unrepresentable() {
    QFETCH(QByteArray, text);
    const std::optional<float> value = readDiameter(std::string_view(text.data(), text.size()));
    QVERIFY2(!value.has_value(), qPrintable(QString("read %1").arg(double(value.value_or(0)))));
}

void DiameterTextTest::ignoresTheLocale() {
    // A locale with a decimal comma must not change what "12.5" or "12,5" mean.
    const char* chosen = nullptr;
    // setlocale returns null and leaves the locale alone when a name is not installed, so the loop
    // stops at the first name that took effect.
    for (const char* name : {"de_DE.UTF-8", "fr_FR.UTF-8", "de_DE", "fr_FR"}) {
        if ((chosen = std::setlocale(LC_ALL, name))) {
            break;
        }
    }
    // Without such a locale the comparisons would pass and prove nothing, so the test reports a
    // skip.
    if (!chosen) {
        QSKIP("no locale with a decimal comma is installed");
    }
    const std::optional<float> dot = readDiameter("12.5");
    const std::optional<float> comma = readDiameter("12,5");
    // Restored before the comparisons, because a failing QCOMPARE returns at once and would leave
    // the comma locale set for the rest of the process.
    std::setlocale(LC_ALL, "C");
    // The fallback of -1 equals neither expected number, so an absent value fails here as well.
    QCOMPARE(dot.value_or(-1), 12.5f);
    QCOMPARE(comma.value_or(-1), 12.0f);
}

QTEST_GUILESS_MAIN(DiameterTextTest)
#include "tst_diameter_text.moc"
