/*
 * Checks the mapping of a number to a colour along a list of evenly spaced stops, the linear
 * interpolation, and the choice of dark or light text for a background. Three of the tests take
 * their rows from the matching _data function. The others use fixed input for cases that need
 * their own setup: ranges whose division is inexact, and translucent stops. Interpolation runs on
 * beyond its end points, while the colour scale stops at its first and last colour, and the rows
 * cover both.
 */
#include "colorscale.h"
#include "interpolation.h"

#include <QTest>
#include <limits>

namespace {

// On a range of 0 to 100 these sit 25 apart: aqua at 0, lime at 25, yellow at 50, orange at 75 and
// red at 100. The expected colours below follow from that.
const QList<QColor> fiveStops { QColor("aqua"), QColor("lime"), QColor("yellow"), QColor("orange"),
                                QColor("red") };

// QColor keeps each component in 16 bits, so two equal colours may differ by one step of 1/65535
// after a calculation. The small extra term absorbs the floating-point error of the subtraction.
bool near(double a, double b)
{
    return std::abs(a - b) < 1.0 / 65535.0 + 1e-9;
}

} // namespace

class TestColorScale : public QObject
{
    Q_OBJECT

private slots:
    void interpolate_data();
    void interpolate();
    void colorForValue_data();
    void colorForValue();
    void maximumGivesLastStopDespiteRounding();
    void resultIsOpaque();
    void textColor_data();
    void textColor();
};

void TestColorScale::interpolate_data()
{
    QTest::addColumn<double>("x0");
    QTest::addColumn<double>("x1");
    QTest::addColumn<double>("y0");
    QTest::addColumn<double>("y1");
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("expected");
    QTest::newRow("midpoint") << 0.0 << 10.0 << 2.0 << 4.0 << 5.0 << 3.0;
    QTest::newRow("at x1") << 0.0 << 10.0 << 2.0 << 4.0 << 10.0 << 4.0;
    // The slope is 2 / 10 = 0.2, so x = 20 gives 2 + 20 * 0.2 = 6, and x = -10 in the next row
    // gives 0.
    QTest::newRow("extrapolates above") << 0.0 << 10.0 << 2.0 << 4.0 << 20.0 << 6.0;
    QTest::newRow("extrapolates below") << 0.0 << 10.0 << 2.0 << 4.0 << -10.0 << 0.0;
    // Equal positions would mean a division by zero, so y0 is returned whatever x is.
    QTest::newRow("equal positions give y0") << 3.0 << 3.0 << 7.0 << 9.0 << 100.0 << 7.0;
}

void TestColorScale::interpolate()
{
    QFETCH(double, x0);
    QFETCH(double, x1);
    QFETCH(double, y0);
    QFETCH(double, y1);
    QFETCH(double, x);
    QFETCH(double, expected);
    // QCOMPARE allows doubles a relative error only, so the row that expects 0 needs exactly 0.
    QCOMPARE(interpolateLinear(x0, x1, y0, y1, x), expected);
}

void TestColorScale::colorForValue_data()
{
    QTest::addColumn<double>("minimum");
    QTest::addColumn<double>("maximum");
    QTest::addColumn<QList<QColor>>("stops");
    QTest::addColumn<double>("value");
    QTest::addColumn<QColor>("expected");

    QTest::newRow("no stops") << 0.0 << 100.0 << QList<QColor>() << 50.0 << QColor("black");
    QTest::newRow("one stop") << 0.0 << 100.0 << QList<QColor> { QColor("orange") } << 50.0
                              << QColor("orange");
    QTest::newRow("50 is yellow") << 0.0 << 100.0 << fiveStops << 50.0 << QColor("yellow");
    QTest::newRow("25 is lime") << 0.0 << 100.0 << fiveStops << 25.0 << QColor("lime");
    // 12.5 is halfway between the stops at 0 and 25. Aqua is (0, 1, 1) and lime is (0, 1, 0),
    // which leaves half of the blue.
    QTest::newRow("12.5 is between aqua and lime")
        << 0.0 << 100.0 << fiveStops << 12.5 << QColor::fromRgbF(0, 1, 0.5);
    // Halfway from orange at 75 to red at 100: red stays at 1, and the green of orange falls to
    // half on its way to 0.
    QTest::newRow("87.5 is between orange and red")
        << 0.0 << 100.0 << fiveStops << 87.5
        << QColor::fromRgbF(1, float(QColor("orange").greenF() / 2), 0);
    QTest::newRow("minimum is the first stop")
        << 0.0 << 100.0 << fiveStops << 0.0 << QColor("aqua");
    // The straight line through aqua and lime would give components outside 0 to 1 here, so the
    // value must be held at the first stop.
    QTest::newRow("below minimum, no extrapolation")
        << 0.0 << 100.0 << fiveStops << -40.0 << QColor("aqua");
    QTest::newRow("maximum is the last stop")
        << 0.0 << 100.0 << fiveStops << 100.0 << QColor("red");
    QTest::newRow("above maximum") << 0.0 << 100.0 << fiveStops << 1e9 << QColor("red");
    // With equal bounds every stop falls on 5. A value at or below it takes the first stop, and no
    // division by the zero width may spoil the result.
    QTest::newRow("empty range at minimum") << 5.0 << 5.0 << fiveStops << 5.0 << QColor("aqua");
    QTest::newRow("empty range below") << 5.0 << 5.0 << fiveStops << 1.0 << QColor("aqua");
    QTest::newRow("negative range") << -20.0 << -10.0 << fiveStops << -15.0 << QColor("yellow");
    // No stop position is at or above a value that is not a number.
    QTest::newRow("not a number is the last stop")
        << 0.0 << 100.0 << fiveStops << std::numeric_limits<double>::quiet_NaN() << QColor("red");
}

void TestColorScale::colorForValue()
{
    QFETCH(double, minimum);
    QFETCH(double, maximum);
    QFETCH(QList<QColor>, stops);
    QFETCH(double, value);
    QFETCH(QColor, expected);
    // The leading colons are needed because the test method of the same name hides the free
    // function. The maximum comes before the minimum, and as both are doubles a swap would compile
    // without complaint.
    const QColor c = ::colorForValue(maximum, minimum, stops, value);
    QVERIFY2(near(c.redF(), expected.redF()) && near(c.greenF(), expected.greenF())
                 && near(c.blueF(), expected.blueF()) && near(c.alphaF(), expected.alphaF()),
             qPrintable(c.name(QColor::HexArgb) + " != " + expected.name(QColor::HexArgb)));
}

void TestColorScale::maximumGivesLastStopDespiteRounding()
{
    // 0.1 + 0.2 style ranges: minimum + (n - 1) * step lands just below or above the maximum.
    const QList<QColor> stops { QColor("black"), QColor("white"), QColor("blue"), QColor("red") };
    // Four stops make the step a third of the range, which binary fractions rarely hold exactly.
    // If the last position lands just below the maximum, no stop is found at or above the value,
    // and the last colour must still come out.
    for (double minimum : { 0.1, 0.3, 1.0 / 3.0, -0.7 }) {
        for (double maximum : { 0.7, 1.1, 2.0 / 3.0 + 1.0, 10.3 }) {
            const QColor c = ::colorForValue(maximum, minimum, stops, maximum);
            QVERIFY2(near(c.redF(), 1) && near(c.greenF(), 0) && near(c.blueF(), 0),
                     qPrintable(
                         QStringLiteral("%1..%2 gave %3").arg(minimum).arg(maximum).arg(c.name())));
        }
    }
}

void TestColorScale::resultIsOpaque()
{
    QColor translucentA("aqua"), translucentB("lime");
    translucentA.setAlphaF(0.2f);
    translucentB.setAlphaF(0.4f);
    const QColor c = ::colorForValue(10, 0, { translucentA, translucentB }, 5);
    // Blending the alphas would give 0.3. The result must be fully opaque whatever the stops hold.
    QCOMPARE(c.alphaF(), 1.0f);
}

void TestColorScale::textColor_data()
{
    QTest::addColumn<QColor>("background");
    QTest::addColumn<bool>("dark");
    // The row names carry the weighted brightness: yellow is 0.2126 + 0.7152 = 0.9278. True means
    // that dark text is expected.
    QTest::newRow("yellow 0.9278") << QColor("yellow") << true;
    QTest::newRow("green 0.7152") << QColor(0, 255, 0) << true;
    QTest::newRow("blue 0.0722") << QColor(0, 0, 255) << false;
    QTest::newRow("red 0.2126") << QColor(255, 0, 0) << false;
    QTest::newRow("white") << QColor("white") << true;
    QTest::newRow("black") << QColor("black") << false;
    // Rec. 709 weights on the stored components: a 50 % grey sits at the threshold.
    QTest::newRow("grey just below half") << QColor::fromRgbF(0.49f, 0.49f, 0.49f) << false;
    QTest::newRow("grey at half") << QColor::fromRgbF(0.5f, 0.5f, 0.5f) << true;
}

void TestColorScale::textColor()
{
    QFETCH(QColor, background);
    QFETCH(bool, dark);
    // Neither colour is pure black or white, so the test passes only if the function returns one
    // of its arguments and not a built-in colour.
    const QColor darkText("#111111"), lightText("#eeeeee");
    QCOMPARE(textColorForBackground(background, darkText, lightText), dark ? darkText : lightText);
}

QTEST_GUILESS_MAIN(TestColorScale)
#include "tst_colorscale.moc"
