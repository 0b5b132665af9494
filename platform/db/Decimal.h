#pragma once

#include <QMetaType>
#include <QString>
#include <QVariant>
#include <compare>
#include <cstdint>

namespace mv {

// Exact decimal with six places, the scale of every quantity, price and amount column.
// Arithmetic is exact; products and quotients round half away from zero at the sixth place.
class Decimal {
public:
    __extension__ using Raw = __int128;
    __extension__ using URaw = unsigned __int128;
    static constexpr int Scale = 6;
    static constexpr std::int64_t Unit = 1000000;

    constexpr Decimal() = default;
    Decimal(int v) { setRaw(Raw(v) * Unit); }
    Decimal(long long v) { setRaw(Raw(v) * Unit); }
    Decimal(long v) { setRaw(Raw(v) * Unit); }

    // "12.5", "-0.000001", "1e3"; more than six places round half away from zero. Text that is no
    // number, or a number beyond the range of a Decimal, gives 0 and *ok false.
    static Decimal fromString(const QString &text, bool *ok = nullptr);
    // A binary double read from storage: taken at 15 significant digits, then rounded to six places.
    static Decimal fromDouble(double v);
    static Decimal fromRaw(Raw r) { Decimal d; d.setRaw(r); return d; }
    // The same as fromString for a text of 8-bit characters (as the database libraries hand them).
    static Decimal fromLatin1(const char *text, qsizetype length, bool *ok = nullptr);
    // Any stored value (int, double, text, Decimal); null or unconvertible gives 0 and *ok false.
    static Decimal fromVariant(const QVariant &v, bool *ok = nullptr);

    Raw raw() const { return Raw(URaw(std::uint64_t(hi_)) << 64 | lo_); }
    bool isZero() const { return lo_ == 0 && hi_ == 0; }
    bool isNegative() const { return hi_ < 0; }

    // Default text: no trailing zeros, no grouping, "." as the point.
    QString toString() const;
    // Fixed number of places (for printing money).
    QString toString(int places) const;
    double toDouble() const;
    // Digits from the first non-zero one to the last non-zero place (0 for zero): 100 has 1,
    // 99999999999999.999999 has 20. A binary double holds 15 of them exactly.
    int significantDigits() const;

    // Rounded half away from zero at the given places (0..6).
    Decimal rounded(int places) const;
    // a * b computed exactly, then rounded half away from zero at the given places. A product
    // beyond the range of a Decimal gives 0 and sets *ok to false.
    static Decimal mulRound(const Decimal &a, const Decimal &b, int places = Scale, bool *ok = nullptr);

    Decimal operator-() const { return fromRaw(-raw()); }
    Decimal operator+(const Decimal &o) const { return fromRaw(raw() + o.raw()); }
    Decimal operator-(const Decimal &o) const { return fromRaw(raw() - o.raw()); }
    Decimal operator*(const Decimal &o) const { return mulRound(*this, o); }
    Decimal &operator+=(const Decimal &o) { setRaw(raw() + o.raw()); return *this; }
    Decimal &operator-=(const Decimal &o) { setRaw(raw() - o.raw()); return *this; }
    bool operator==(const Decimal &o) const { return lo_ == o.lo_ && hi_ == o.hi_; }
    std::strong_ordering operator<=>(const Decimal &o) const { return raw() <=> o.raw(); }

    // Registers the QVariant type and its conversions to text and double; called by the data layer.
    static void registerMetaType();

private:
    void setRaw(Raw r)
    {
        lo_ = std::uint64_t(r);
        hi_ = std::int64_t(r >> 64);
    }
    // Two halves rather than one 128-bit member: aligned to 8, a Decimal fits inside a QVariant
    // instead of taking a heap block of its own for every value held.
    std::uint64_t lo_ = 0;
    std::int64_t hi_ = 0;
};

// What the number columns keep exactly: decimal(20,6), that is 14 digits before the point and
// 6 after; integer columns take a 32-bit integer.
inline constexpr int NumberIntegerDigits = 14;
inline constexpr int NumberPlaces = 6;
// True when a × b, rounded half away from zero at `places`, stays within what an amount column
// keeps; the exact product is formed only where it cannot overflow.
bool productFits(const Decimal &a, const Decimal &b, int places);
// The text that refuses a line amount beyond what an amount column keeps.
QString amountLimitText();

} // namespace mv

Q_DECLARE_TYPEINFO(mv::Decimal, Q_RELOCATABLE_TYPE);
Q_DECLARE_METATYPE(mv::Decimal)
