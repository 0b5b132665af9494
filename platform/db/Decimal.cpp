#include "Decimal.h"

#include <QLocale>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace mv {

namespace {

Decimal::Raw pow10(int n)
{
    // Callers pass at most 36; 10^38 is the largest power of ten that fits Raw.
    Decimal::Raw r = 1;
    for (int i = 0; i < n; ++i)
        r *= 10;
    return r;
}

// Divides rounding half away from zero.
Decimal::Raw divRound(Decimal::Raw num, Decimal::Raw den)
{
    const bool neg = (num < 0) != (den < 0);
    // Integer division truncates, so rounding is done on magnitudes and the sign put back: -25 /
    // 10 gives 2 remainder 5, then 3, then -3.
    Decimal::Raw a = num < 0 ? -num : num;
    const Decimal::Raw b = den < 0 ? -den : den;
    Decimal::Raw q = a / b;
    if ((a % b) * 2 >= b)
        ++q;
    return neg ? -q : q;
}

} // namespace

namespace {

bool isBlank(char16_t c)
{
    return QChar(c).isSpace();
}

// The number in [begin, end), blanks around it allowed, as fromString reads it.
template <class Ch>
Decimal parseNumber(const Ch *begin, const Ch *end, bool *ok)
{
    if (ok)
        *ok = false;
    while (begin < end && isBlank(char16_t(*begin)))
        ++begin;
    while (end > begin && isBlank(char16_t(end[-1])))
        --end;
    if (begin == end)
        return {};
    const Ch *p = begin;
    bool neg = false;
    if (*p == Ch('-') || *p == Ch('+')) {
        neg = *p == Ch('-');
        ++p;
    }
    Decimal::Raw digits = 0;
    int fracDigits = 0;
    int count = 0;
    bool seenPoint = false;
    int exponent = 0;
    for (; p < end; ++p) {
        const char16_t c = char16_t(*p);
        if (c >= u'0' && c <= u'9') {
            if (count < 36) {
                digits = digits * 10 + (c - u'0');
                if (seenPoint)
                    ++fracDigits;
                if (digits != 0)
                    ++count;
            } else if (!seenPoint) {
                ++exponent; // beyond our range of precision; keep the magnitude
            }
        } else if (c == u'.' && !seenPoint) {
            seenPoint = true;
        } else if (c == u'e' || c == u'E') {
            ++p;
            bool eneg = false;
            if (p < end && (*p == Ch('-') || *p == Ch('+'))) {
                eneg = *p == Ch('-');
                ++p;
            }
            if (p == end || end - p > 9)
                return {};
            int e = 0;
            for (; p < end; ++p) {
                const char16_t d = char16_t(*p);
                if (d < u'0' || d > u'9')
                    return {};
                e = e * 10 + (d - u'0');
            }
            exponent += eneg ? -e : e;
            break;
        } else {
            return {};
        }
    }
    // value = digits * 10^(exponent - fracDigits); we want raw = value * 10^Scale
    const int shift = Decimal::Scale + exponent - fracDigits;
    Decimal::Raw raw;
    if (shift >= 0) {
        if (shift > 38 || digits > std::numeric_limits<Decimal::Raw>::max() / pow10(shift))
            return {};
        raw = digits * pow10(shift);
    } else if (-shift > 36) {
        raw = 0;
    } else {
        raw = divRound(digits, pow10(-shift));
    }
    if (ok)
        *ok = true;
    return Decimal::fromRaw(neg ? -raw : raw);
}

} // namespace

Decimal Decimal::fromString(const QString &text, bool *ok)
{
    const auto *p = reinterpret_cast<const char16_t *>(text.constData());
    return parseNumber(p, p + text.size(), ok);
}

Decimal Decimal::fromLatin1(const char *text, qsizetype length, bool *ok)
{
    return parseNumber(text, text + length, ok);
}

Decimal Decimal::fromDouble(double v)
{
    if (!std::isfinite(v))
        return {};
    // A number of at most 15 digits with at most six places, r / 10^6, whose nearest double v
    // is: its 15-digit form is those digits (a double keeps 15 decimal digits through a round
    // trip), so they need not be written out. The division is exact to the nearest double.
    if (std::fabs(v) < 1e9) {
        const double scaled = std::nearbyint(v * 1e6);
        if (double(scaled) / 1e6 == v)
            return fromRaw(Raw((long long)scaled));
    } else if (std::fabs(v) < 1e15 && v == std::trunc(v)) {
        return Decimal((long long)v);
    }
    // The 15 digits of QString::number(v, 'g', 15) without making the text. Both round correctly,
    // so they differ only where v lies exactly halfway (Qt rounds up, the C library to even); a
    // tie shows as "50" in the 16th and 17th digits, and those few take Qt's way.
    char buf[48];
    std::to_chars_result r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, 16);
    const char *digits = buf + (buf[0] == '-' ? 1 : 0);
    if (digits[16] == '5' && digits[17] == '0')
        return fromString(QString::number(v, 'g', 15));
    r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 15);
    return parseNumber(buf, r.ptr, nullptr);
}

Decimal Decimal::fromVariant(const QVariant &v, bool *ok)
{
    if (ok)
        *ok = false;
    if (!v.isValid() || v.isNull())
        return {};
    // The id of a custom type is assigned at run time, so it cannot be a case label below.
    if (v.metaType() == QMetaType::fromType<Decimal>()) {
        if (ok)
            *ok = true;
        return v.value<Decimal>();
    }
    switch (v.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
        if (ok)
            *ok = true;
        return Decimal((long long)v.toLongLong());
    case QMetaType::Bool:
        if (ok)
            *ok = true;
        return Decimal(v.toBool() ? 1 : 0);
    case QMetaType::Double:
    case QMetaType::Float:
        if (ok)
            *ok = std::isfinite(v.toDouble());
        return fromDouble(v.toDouble());
    // Unsigned 64-bit integers also come here, since their upper half would not fit long long.
    default:
        return fromString(v.toString(), ok);
    }
}

QString Decimal::toString() const
{
    QString s = toString(Scale);
    if (s.contains(u'.')) {
        while (s.endsWith(u'0'))
            s.chop(1);
        if (s.endsWith(u'.'))
            s.chop(1);
    }
    return s;
}

int Decimal::significantDigits() const
{
    Raw a = raw();
    if (a < 0)
        a = -a;
    while (a != 0 && a % 10 == 0)
        a /= 10;
    int n = 0;
    for (; a != 0; a /= 10)
        ++n;
    return n;
}

QString Decimal::toString(int places) const
{
    places = std::clamp(places, 0, Scale);
    const Raw r = rounded(places).raw();
    Raw a = r < 0 ? -r : r;
    const Raw intPart = a / Unit;
    Raw frac = (a % Unit) / pow10(Scale - places);
    QString digits;
    Raw ip = intPart;
    do {
        digits.prepend(QChar(u'0' + int(ip % 10)));
        ip /= 10;
    } while (ip != 0);
    QString out = (r < 0 ? QStringLiteral("-") : QString()) + digits;
    if (places > 0) {
        QString f;
        for (int i = 0; i < places; ++i) {
            f.prepend(QChar(u'0' + int(frac % 10)));
            frac /= 10;
        }
        out += u'.' + f;
    }
    return out;
}

double Decimal::toDouble() const
{
    return toString().toDouble();
}

Decimal Decimal::rounded(int places) const
{
    places = std::clamp(places, 0, Scale);
    const Raw f = pow10(Scale - places);
    return fromRaw(divRound(raw(), f) * f);
}

Decimal Decimal::mulRound(const Decimal &a, const Decimal &b, int places, bool *ok)
{
    places = std::clamp(places, 0, Scale);
    if (ok)
        *ok = false;
    // The raw product carries 12 places and can pass 128 bits (two quantities of 14 digits
    // do): it is formed in 256 bits and divided back with one rounding step.
    __extension__ using U = unsigned __int128;
    const Raw ar = a.raw(), br = b.raw();
    const bool neg = (ar < 0) != (br < 0);
    const U x = ar < 0 ? U(0) - U(ar) : U(ar);
    const U y = br < 0 ? U(0) - U(br) : U(br);
    const U mask = ~std::uint64_t(0);
    const U x0 = x & mask, x1 = x >> 64, y0 = y & mask, y1 = y >> 64;
    // limbs of x * y, least significant first
    std::uint64_t limb[4] = {};
    const auto add = [&limb](int at, U v) {
        for (int i = at; i < 4 && v != 0; ++i) {
            const U s = U(limb[i]) + (v & mask);
            limb[i] = std::uint64_t(s);
            v = (v >> 64) + (s >> 64);
        }
    };
    add(0, x0 * y0);
    add(1, x0 * y1);
    add(1, x1 * y0);
    add(2, x1 * y1);
    // Long division by 10^(6 + 6 - places), below 2^40, limb by limb.
    const std::uint64_t den = std::uint64_t(pow10(Scale + Scale - places));
    U rem = 0;
    std::uint64_t quot[4] = {};
    for (int i = 3; i >= 0; --i) {
        const U cur = (rem << 64) | limb[i];
        quot[i] = std::uint64_t(cur / den);
        rem = cur % den;
    }
    if (quot[3] != 0 || quot[2] != 0)
        return {};
    U q = (U(quot[1]) << 64) | quot[0];
    if (rem * 2 >= den)
        ++q;
    const Raw f = pow10(Scale - places);
    if (q > U(std::numeric_limits<Raw>::max()) / U(f))
        return {};
    if (ok)
        *ok = true;
    const Raw r = Raw(q) * f;
    return fromRaw(neg ? -r : r);
}

void Decimal::registerMetaType()
{
    // The static initializer runs once, so repeated calls do not register the converters again.
    static const bool done = [] {
        qRegisterMetaType<Decimal>();
        QMetaType::registerConverter<Decimal, QString>([](const Decimal &d) { return d.toString(); });
        QMetaType::registerConverter<Decimal, double>([](const Decimal &d) { return d.toDouble(); });
        return true;
    }();
    Q_UNUSED(done);
}

bool productFits(const Decimal &a, const Decimal &b, int places)
{
    const long double limit = 1e14L; // 10^NumberIntegerDigits
    const long double estimate = std::fabs(static_cast<long double>(a.toDouble()) * b.toDouble());
    if (estimate >= 10 * limit)
        return false;
    // Below 10^15 the raw product (scaled by 10^12) stays far inside 128 bits.
    const Decimal product = Decimal::mulRound(a, b, places);
    const Decimal::Raw bound = Decimal::Raw(100000000000000LL) * Decimal::Unit;
    return (product.isNegative() ? -product.raw() : product.raw()) < bound;
}

QString amountLimitText()
{
    return QStringLiteral("金额超出范围：数量×单价的整数部分最多 %1 位。").arg(NumberIntegerDigits);
}

} // namespace mv
