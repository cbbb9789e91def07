#pragma once
// Money: an exact fixed-point amount with four decimals (an int64 count of 1/10000).
// Never a double: 10,000 amounts of 0.10 add up to exactly 1000.

#include <QString>
#include <compare>
#include <cstdint>
#include <optional>

namespace vb {

class Currency {
public:
    static constexpr std::int64_t Scale = 10000;

    constexpr Currency() = default;
    static constexpr Currency fromScaled(std::int64_t units) { Currency c; c.units_ = units; return c; }
    static constexpr Currency fromInt(std::int64_t whole) { return fromScaled(whole * Scale); }
    // Rounds half away from zero to four decimals; nullopt when out of range or not finite.
    static std::optional<Currency> fromDouble(double d);
    // Reads a plain decimal text ("-12.5", "0.1", "1500"); digits beyond the fourth decimal are
    // rounded half away from zero. No separators, no exponent: nullopt for anything else.
    static std::optional<Currency> parse(const QString& text);

    constexpr std::int64_t scaled() const { return units_; }
    double toDouble() const { return static_cast<double>(units_) / Scale; }
    // Plain digits: "1000", "0.1", "-2.25" (no separators, no trailing zeros).
    QString toString() const;
    // Always four decimals: "1000.0000".
    QString toFixedString() const;

    friend constexpr auto operator<=>(Currency, Currency) = default;
    friend constexpr bool operator==(Currency, Currency) = default;
    Currency operator-() const { return fromScaled(-units_); }
    Currency& operator+=(Currency o);
    Currency& operator-=(Currency o);
    friend Currency operator+(Currency a, Currency b) { return a += b; }
    friend Currency operator-(Currency a, Currency b) { return a -= b; }
    // Product rounded half away from zero to four decimals.
    friend Currency operator*(Currency a, Currency b);

private:
    std::int64_t units_ = 0;
};

} // namespace vb
