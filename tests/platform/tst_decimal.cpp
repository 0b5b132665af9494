/*
 * Checks decimal arithmetic that keeps six places, comparing results mostly as text so that a
 * stray digit or sign shows. Three of the tests are tables: a slot ending in _data fills the rows,
 * and Qt Test runs the slot of the same name once for each row. The others build their values in
 * place, among them a sweep of fixed and pseudo-random doubles checked against the text route.
 * Refused input and products out of range must report failure and also yield zero.
 */
#include "platform/db/Decimal.h"

#include <QTest>
#include <cmath>
#include <random>

using namespace Qt::StringLiterals;
using mv::Decimal;

class TestDecimal : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void parseAndText_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::newRow("integer") << u"12"_s << u"12"_s << true;
        QTest::newRow("trailing zeros") << u"12.500000"_s << u"12.5"_s << true;
        QTest::newRow("negative") << u"-0.000001"_s << u"-0.000001"_s << true;
        // The seventh place is a tie and goes away from zero, so 0.0000005 becomes 0.000001; the
        // next row expects the mirror image for negatives.
        QTest::newRow("seven places round up") << u"0.0000005"_s << u"0.000001"_s << true;
        QTest::newRow("seven places negative") << u"-0.0000005"_s << u"-0.000001"_s << true;
        QTest::newRow("exponent") << u"1.5e3"_s << u"1500"_s << true;
        QTest::newRow("blanks") << u"  3.25 "_s << u"3.25"_s << true;
        QTest::newRow("large") << u"12345678901234567890.123456"_s << u"12345678901234567890.123456"_s << true;
        // Zero carries no sign in the text, even when the input had one.
        QTest::newRow("zero") << u"-0.0"_s << u"0"_s << true;
        // Trailing junk refuses the whole input; the leading 12 must not be kept.
        QTest::newRow("garbage") << u"12a"_s << u"0"_s << false;
        QTest::newRow("beyond the range") << u"1e33"_s << u"0"_s << false;
        QTest::newRow("forty digits") << u"1234567890123456789012345678901234567890"_s << u"0"_s << false;
        QTest::newRow("empty") << u""_s << u"0"_s << false;
    }
    void parseAndText()
    {
        QFETCH(QString, input);
        QFETCH(QString, text);
        QFETCH(bool, ok);
        // Starts as false, so the accepted rows pass only if fromString sets the flag itself.
        bool parsed = false;
        const Decimal d = Decimal::fromString(input, &parsed);
        QCOMPARE(parsed, ok);
        QCOMPARE(d.toString(), text);
    }

    void sumsAreExact()
    {
        Decimal sum;
        for (int i = 0; i < 1000; ++i)
            sum += Decimal::fromDouble(0.1);
        QCOMPARE(sum.toString(), u"100"_s);
        // As plain doubles this sum is 0.30000000000000004.
        QCOMPARE((Decimal::fromDouble(0.1) + Decimal::fromDouble(0.2)).toString(), u"0.3"_s);
    }

    // A stored double reads as its 15 significant digits: whole numbers, fractions, halfway ties
    // and the edge of 15 digits alike.
    void doublesReadAsTheirFifteenDigits()
    {
        QList<double> values{0.0, -0.0, 1.0, -7.0, 12.0, 1e14, 999999999999999.0, -999999999999999.0, 1e15, 1e15 + 2,
                             123456789012345.0, 0.5, 2.5, -2.5, 0.1, 12.345, 1.0000005, 0.0000005, 1e-7, 3.0000000001,
                             4503599627370497.0, 1e18, 9.87654321e20};
        // The fixed seed gives the same values on each run, so a failure can be repeated.
        std::mt19937_64 random(26);
        for (int i = 0; i < 20000; ++i) {
            // A whole number up to a million either way, times 2^-20 to 2^19, is exact in binary
            // and can hit true ties: 1/128 is 0.0078125, which rounds to 0.007813.
            values << std::ldexp(double(random() % 2000001) - 1000000.0, int(random() % 40) - 20);
            // The subtraction is unsigned and wraps for small draws; the cast to qint64 turns it
            // back into a negative number before the conversion to double.
            values << double(qint64(random() % 2000000000000001) - 1000000000000000);
            // Amounts of up to six places, and ones just off them.
            const double places = double(qint64(random() % 2000000000000001) - 1000000000000000) / std::pow(10.0, double(random() % 16));
            // 1e300 only gives the direction: these are the next representable doubles above and
            // below.
            values << places << std::nextafter(places, 1e300) << std::nextafter(places, -1e300);
        }
        for (const double v : std::as_const(values)) {
            // The expected value goes through text, which may have an exponent (1e15 prints as
            // 1e+15), so this relies on fromString reading that form.
            const Decimal want = Decimal::fromString(QString::number(v, 'g', 15));
            if (Decimal::fromDouble(v) != want)
                QFAIL(qPrintable(u"%1 read as %2, not %3"_s.arg(QString::number(v, 'g', 17), Decimal::fromDouble(v).toString(),
                                                                  want.toString())));
        }
    }

    void roundingHalfAwayFromZero_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("places");
        QTest::addColumn<QString>("expected");
        QTest::newRow("2.344") << u"2.344"_s << 2 << u"2.34"_s;
        QTest::newRow("2.345") << u"2.345"_s << 2 << u"2.35"_s;
        // Rounding must look at the whole tail once: going place by place, 2.3449 would become
        // 2.345 and then 2.35.
        QTest::newRow("2.3449") << u"2.3449"_s << 2 << u"2.34"_s;
        QTest::newRow("-2.345") << u"-2.345"_s << 2 << u"-2.35"_s;
        // Half to even would give 2 here.
        QTest::newRow("0 places") << u"2.5"_s << 0 << u"3"_s;
    }
    void roundingHalfAwayFromZero()
    {
        QFETCH(QString, value);
        QFETCH(int, places);
        QFETCH(QString, expected);
        QCOMPARE(Decimal::fromString(value).rounded(places).toString(), expected);
    }

    void productRoundsOnce()
    {
        // 1.005 x 3 = 3.015 exactly: one rounding step gives 3.02 (a binary double gives 3.01).
        QCOMPARE(Decimal::mulRound(Decimal::fromString(u"1.005"_s), Decimal(3), 2).toString(), u"3.02"_s);
        // The exact product is 0.000000999999; with no places given it rounds to 0.000001 instead
        // of being cut to zero.
        QCOMPARE(Decimal::mulRound(Decimal::fromString(u"0.333333"_s), Decimal::fromString(u"0.000003"_s)).toString(),
                 u"0.000001"_s);
        QCOMPARE(Decimal::fromString(u"19.99"_s).toString(2), u"19.99"_s);
        // With a number of places the text is padded with zeros, while the plain form drops them.
        QCOMPARE(Decimal(7).toString(2), u"7.00"_s);
    }

    void largeProducts_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<int>("places");
        QTest::addColumn<QString>("product"); // empty: beyond the range, reported
        // (10^14 - 1)^2 = 10^28 - 2*10^14 + 1, so the final 1 shows any lost precision.
        QTest::newRow("largest whole quantities") << u"99999999999999"_s << u"99999999999999"_s << 6
                                                  << u"9999999999999800000000000001"_s;
        QTest::newRow("largest line values") << u"99999999999999.999999"_s << u"99999999999999.999999"_s << 2
                                             << u"9999999999999999999800000000"_s;
        // The exact product is -49999999999999.9999995, which two places carry up to the whole
        // number.
        QTest::newRow("negative, rounded once") << u"-99999999999999.999999"_s << u"0.5"_s << 2 << u"-50000000000000"_s;
        QTest::newRow("1e15 squared") << u"1000000000000000"_s << u"1000000000000000"_s << 2
                                      << u"1000000000000000000000000000000"_s;
        QTest::newRow("beyond") << u"1e17"_s << u"1e16"_s << 2 << QString();
    }
    void largeProducts()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(int, places);
        QFETCH(QString, product);
        bool ok = false;
        const Decimal p = Decimal::mulRound(Decimal::fromString(a), Decimal::fromString(b), places, &ok);
        QCOMPARE(ok, !product.isEmpty());
        QCOMPARE(p.toString(), product.isEmpty() ? u"0"_s : product);
        // Swapping the factors must not change the result, including the zero of a product out of
        // range.
        QCOMPARE(Decimal::mulRound(Decimal::fromString(b), Decimal::fromString(a), places, &ok).toString(), p.toString());
    }

    void variants()
    {
        // Must come before v.toString(): QVariant can turn a custom type into text only through a
        // registered converter.
        Decimal::registerMetaType();
        const QVariant v = QVariant::fromValue(Decimal::fromString(u"4.25"_s));
        QCOMPARE(v.toString(), u"4.25"_s);
        QCOMPARE(Decimal::fromVariant(QVariant(7)).toString(), u"7"_s);
        QCOMPARE(Decimal::fromVariant(QVariant(u"1.10"_s)).toString(), u"1.1"_s);
        // Starts as true, so the check passes only if fromVariant clears it for an invalid
        // variant.
        bool ok = true;
        Decimal::fromVariant(QVariant(), &ok);
        QVERIFY(!ok);
    }
};

QTEST_GUILESS_MAIN(TestDecimal)
#include "tst_decimal.moc"
