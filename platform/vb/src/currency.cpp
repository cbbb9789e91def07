/*
 * Converts amounts between text, doubles and the scaled count, and does arithmetic on that count
 * with range checks. Input from outside reports failure as nullopt, while sums and products that
 * leave the 64-bit range throw std::overflow_error. Wider 128-bit integers hold intermediate
 * results, so a value is tested before it is narrowed. The short text form is cut down from the
 * fixed four-decimal one.
 */
#include "vb/currency.h"

#include <cmath>
#include <stdexcept>

namespace vb {

namespace {
std::int64_t checkedAdd(std::int64_t a, std::int64_t b)
{
    std::int64_t r;
    // Signed overflow is undefined in C++, so the builtin detects it instead of a test on the
    // finished sum.
    if (__builtin_add_overflow(a, b, &r))
        throw std::overflow_error("Overflow");
    return r;
}
} // namespace

std::optional<Currency> Currency::fromDouble(double d)
{
    if (!std::isfinite(d))
        return std::nullopt;
    // The double nearest to an amount of four decimals (0.1 is 0.1000000000000000055...)
    // rounds to that amount: the error is far below half a unit.
    const double scaled = d * static_cast<double>(Scale);
    // The bound lies just under the int64 maximum of about 9.223e18, so llround never receives a
    // value it cannot represent.
    if (std::fabs(scaled) >= 9.2e18)
        return std::nullopt;
    return fromScaled(std::llround(scaled));
}

std::optional<Currency> Currency::parse(const QString& raw)
{
    const QString text = raw.trimmed();
    if (text.isEmpty())
        return std::nullopt;
    int i = 0;
    bool negative = false;
    if (text[0] == u'-' || text[0] == u'+') {
        negative = text[0] == u'-';
        ++i;
    }
    __int128 whole = 0;
    int digits = 0;
    for (; i < text.size() && text[i].isDigit(); ++i, ++digits) {
        whole = whole * 10 + text[i].digitValue();
        // Testing after each digit stops a very long text before the 128-bit total could overflow;
        // the exact range test comes later.
        if (whole > (__int128(1) << 62))
            return std::nullopt;
    }
    __int128 frac = 0;
    int fracDigits = 0;
    bool roundUp = false;
    if (i < text.size() && text[i] == u'.') {
        ++i;
        for (; i < text.size() && text[i].isDigit(); ++i, ++digits) {
            // The fifth decimal alone decides the rounding and later digits are only skipped:
            // "0.12345" keeps 1234 and rounds up to 1235 units, "0.12344999" stays at 1234.
            if (fracDigits < 4) {
                frac = frac * 10 + text[i].digitValue();
                ++fracDigits;
            } else if (fracDigits == 4) {
                roundUp = text[i].digitValue() >= 5;
                ++fracDigits;
            }
        }
    }
    // Refuses leftover characters and texts without a digit such as "-" or "."; "5." and ".5"
    // pass.
    if (i != text.size() || digits == 0)
        return std::nullopt;
    // Pads a short fraction to four places, so "0.5" turns 5 into 5000.
    for (int k = std::min(fracDigits, 4); k < 4; ++k)
        frac *= 10;
    // Rounding works on the magnitude and the sign is applied last, which makes "-0.00005" one
    // unit below zero.
    __int128 units = whole * Scale + frac + (roundUp ? 1 : 0);
    if (units > INT64_MAX)
        return std::nullopt;
    return fromScaled(static_cast<std::int64_t>(negative ? -units : units));
}

QString Currency::toFixedString() const
{
    const bool negative = units_ < 0;
    // Widened before negation because the lowest int64 has no positive counterpart in 64 bits.
    const unsigned __int128 abs = negative ? -static_cast<__int128>(units_) : units_;
    const auto whole = static_cast<unsigned long long>(abs / Scale);
    const auto frac = static_cast<unsigned>(abs % Scale);
    return (negative ? QStringLiteral("-") : QString()) + QString::number(whole) + u'.'
        + QStringLiteral("%1").arg(frac, 4, 10, QLatin1Char('0'));
}

QString Currency::toString() const
{
    QString s = toFixedString();
    // The point stops the stripping, so zeros of the whole part survive: "1000.0000" becomes
    // "1000." and then "1000".
    while (s.endsWith(u'0'))
        s.chop(1);
    if (s.endsWith(u'.'))
        s.chop(1);
    if (s == QLatin1String("-0"))
        s = QStringLiteral("0");
    return s;
}

Currency& Currency::operator+=(Currency o)
{
    units_ = checkedAdd(units_, o.units_);
    return *this;
}

Currency& Currency::operator-=(Currency o)
{
    units_ = checkedAdd(units_, -o.units_);
    return *this;
}

Currency operator*(Currency a, Currency b)
{
    // The product carries the scale twice and one division removes it: 1.5 * 0.25 is 15000 * 2500
    // = 37500000, then 3750 units, or 0.375.
    const __int128 p = static_cast<__int128>(a.units_) * b.units_;
    __int128 q = p / Currency::Scale;
    const __int128 r = p % Currency::Scale;
    // Division truncates toward zero and the remainder takes the product's sign, so each sign
    // needs its own half test.
    if (r * 2 >= Currency::Scale)
        ++q;
    else if (r * 2 <= -Currency::Scale)
        --q;
    if (q > INT64_MAX || q < INT64_MIN)
        throw std::overflow_error("Overflow");
    return Currency::fromScaled(static_cast<std::int64_t>(q));
}

} // namespace vb
