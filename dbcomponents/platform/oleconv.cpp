/*
 * Converts between text, doubles, 64-bit integers, currency (an integer counting ten-thousandths),
 * decimals (a 96-bit magnitude with sign and decimal scale) and serial dates. Text is parsed into
 * a digit string with an exponent and then fitted into a decimal; doubles take the same path by
 * being printed first. Arithmetic runs on unsigned 128-bit magnitudes, with the sign kept apart
 * until the final range check. Dates go through a day count from 1970, shifted so that serial 0 is
 * 30 December 1899.
 */
#include "plat/oleconv.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace plat {
namespace {

using u128 = unsigned __int128;
constexpr u128 kMax96 = (static_cast<u128>(1) << 96) - 1;
constexpr u128 kInt64Magnitude = static_cast<u128>(1) << 63;  // |INT64_MIN|

// A number as text reads: value = digits × 10^exponent (digits without leading zeros).
struct DecimalText {
    bool negative = false;
    std::string digits;
    int exponent = 0;
};

bool isBlank(char16_t c) { return c == u' ' || c == u'\t'; }
bool isDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// Accepts blanks around the number, a sign, one point and an exponent; anything left over makes it
// fail. "-12.50e1" gives digits "1250" and exponent 1 - 2 = -1, which is -125.0. The result is
// added to out, so out must be freshly constructed.
bool parseNumber(std::u16string_view text, DecimalText& out) {
    size_t i = 0, n = text.size();
    while (i < n && isBlank(text[i])) ++i;
    while (n > i && isBlank(text[n - 1])) --n;
    if (i < n && (text[i] == u'+' || text[i] == u'-')) out.negative = text[i++] == u'-';
    size_t digitCount = 0;
    int fractionDigits = 0;
    bool seenPoint = false;
    for (; i < n; ++i) {
        char16_t c = text[i];
        if (isDigit(c)) {
            ++digitCount;
            if (seenPoint) ++fractionDigits;
            if (!(out.digits.empty() && c == u'0')) out.digits.push_back(static_cast<char>(c));
        } else if (c == u'.' && !seenPoint) {
            seenPoint = true;
        } else {
            break;
        }
    }
    // Counts zeros too, so "0" and ".0" are numbers although their digit string stays empty, while
    // "." and "-" are refused.
    if (digitCount == 0) return false;
    long exponent = 0;
    if (i < n && (text[i] == u'e' || text[i] == u'E')) {
        ++i;
        bool negativeExponent = false;
        if (i < n && (text[i] == u'+' || text[i] == u'-')) negativeExponent = text[i++] == u'-';
        if (i == n || !isDigit(text[i])) return false;
        // Once the exponent reaches 100000 further digits are read but ignored, so a very long
        // exponent cannot overflow and still ends up far out of range.
        for (; i < n && isDigit(text[i]); ++i)
            if (exponent < 100000) exponent = exponent * 10 + (text[i] - u'0');
        if (negativeExponent) exponent = -exponent;
    }
    if (i != n) return false;
    // Digits dropped as leading zeros after the point still count toward the scale.
    out.exponent = static_cast<int>(exponent) - fractionDigits;
    return true;
}

u128 magnitudeOf(const Decimal& d) { return (static_cast<u128>(d.hi32) << 64) | d.lo64; }

void setMagnitude(Decimal& d, u128 m) {
    d.hi32 = static_cast<uint32_t>(m >> 64);
    d.lo64 = static_cast<uint64_t>(m);
}

// A decimal handed in by a caller may hold any bytes. The scale has to be bounded before it
// reaches pow10, and the sign byte has just two permitted values.
bool valid(const Decimal& d) {
    return d.scale <= kDecimalMaxScale && (d.sign == 0 || d.sign == kDecimalNegative);
}

// The result fits 128 bits only up to n = 38.
u128 pow10(int n) {
    u128 p = 1;
    for (int i = 0; i < n; ++i) p *= 10;
    return p;
}

// Divides, rounding half to even.
u128 divideRounded(u128 value, u128 divisor) {
    u128 q = value / divisor, r = value % divisor;
    u128 twice = r * 2;
    if (twice > divisor || (twice == divisor && (q & 1))) ++q;
    return q;
}

// Fits the digits into 96 bits. A number with a fraction gives up fraction digits, rounding half
// to even, until it fits; integer digits are never given up, and a number that would need that is
// refused.
bool makeDecimal(const DecimalText& t, Decimal& out) {
    Decimal d;
    const int n = static_cast<int>(t.digits.size());
    if (n == 0) {
        // Zero keeps the scale it was written with: "0.00" becomes 0 with scale 2.
        d.scale = static_cast<uint8_t>(std::clamp(-t.exponent, 0, int(kDecimalMaxScale)));
        out = d;
        return true;
    }
    u128 m = 0;
    if (t.exponent >= 0) {
        // The largest 96-bit value has 29 digits, so anything longer is out of range; the check
        // also keeps the 128-bit product below from overflowing.
        if (n + t.exponent > 29) return false;
        for (char c : t.digits) m = m * 10 + static_cast<unsigned>(c - '0');
        m *= pow10(t.exponent);
        if (m > kMax96) return false;
    } else {
        const int scale = -t.exponent;
        // Starts with the fewest digits that must go: enough to bring the scale within its limit
        // and to leave at most 38 digits, which is what 128 bits can hold.
        int drop = std::max({0, scale - int(kDecimalMaxScale), n - 38});
        for (;;) {
            if (scale - drop < 0) return false;  // integer digits would be lost: out of range
            const int keep = std::max(0, n - drop);
            // Each attempt rebuilds the value from the original digits. Rounding an already
            // rounded value again could push it the wrong way.
            m = 0;
            for (int i = 0; i < keep; ++i) m = m * 10 + static_cast<unsigned>(t.digits[i] - '0');
            if (drop > 0) {
                // The first dropped digit decides; a dropped digit beyond the text is a zero.
                int first = (n - drop >= 0 && n - drop < n) ? t.digits[n - drop] - '0' : 0;
                bool sticky = false;
                for (int i = std::max(0, n - drop + 1); i < n; ++i) sticky |= t.digits[i] != '0';
                if (n - drop < 0) sticky = true;
                // An exact half goes to the even neighbour: dropping the last digit of 25 leaves
                // 2, of 35 leaves 4, but dropping two digits of 251 leaves 3, because the 1 after
                // the 5 makes it more than half.
                if (first > 5 || (first == 5 && (sticky || (m & 1)))) ++m;
            }
            if (m <= kMax96) {
                d.scale = static_cast<uint8_t>(scale - drop);
                break;
            }
            ++drop;
        }
    }
    setMagnitude(d, m);
    // A negative number that rounds to nothing becomes plain zero, so there is no negative zero.
    d.sign = (t.negative && m != 0) ? kDecimalNegative : 0;
    out = d;
    return true;
}

std::string digitsOf(u128 m) {
    if (m == 0) return "0";
    std::string s;
    while (m) {
        s.insert(s.begin(), static_cast<char>('0' + static_cast<int>(m % 10)));
        m /= 10;
    }
    return s;
}

// Digits with a point before the last `scale` of them, trailing fraction zeros removed.
std::u16string fixedText(bool negative, u128 magnitude, int scale) {
    std::string s = digitsOf(magnitude);
    if (scale > 0) {
        // Pads so that a digit stands before the point: magnitude 5 with scale 4 becomes "00005"
        // and then "0.0005".
        if (static_cast<int>(s.size()) <= scale) s.insert(0, scale + 1 - s.size(), '0');
        s.insert(s.size() - scale, 1, '.');
        while (s.back() == '0') s.pop_back();
        // The zeros stop being removed at the point, so 1000000 with scale 4 reads "100" and keeps
        // its integer zeros.
        if (s.back() == '.') s.pop_back();
    }
    if (negative && magnitude != 0) s.insert(s.begin(), '-');
    return std::u16string(s.begin(), s.end());
}

bool toSigned64(bool negative, u128 magnitude, int64_t& out) {
    if (negative) {
        if (magnitude > kInt64Magnitude) return false;
        // The smallest int64 is set directly because its magnitude has no positive int64 to
        // negate.
        out = magnitude == kInt64Magnitude ? std::numeric_limits<int64_t>::min()
                                            : -static_cast<int64_t>(magnitude);
    } else {
        if (magnitude >= kInt64Magnitude) return false;
        out = static_cast<int64_t>(magnitude);
    }
    return true;
}

// Days from 1970-01-01 of a proleptic Gregorian date.
int64_t daysFromCivil(int64_t y, int m, int d) {
    // Years are counted from March, which puts the leap day at the end of the year. Years are then
    // grouped into 400-year eras of 146097 days each. 2000-03-01 is day 0 of era 5: 5 * 146097 -
    // 719468 = 11017.
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

// The inverse of daysFromCivil; both must use the same March-based year and the same offset of
// 719468.
void civilFromDays(int64_t z, int& y, int& m, int& d) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = static_cast<int>(yoe + era * 400 + (m <= 2));
}

bool gregorianLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int gregorianDaysInMonth(int y, int m) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && gregorianLeap(y) ? 29 : days[m - 1];
}

const int64_t kEpochDays = daysFromCivil(1899, 12, 30);
constexpr double kFirstSerial = -657434.0;  // 0100-01-01
constexpr double kEndSerial = 2958466.0;    // 10000-01-01

}  // namespace

bool DecimalFromString(std::u16string_view text, Decimal& out) {
    DecimalText t;
    return parseNumber(text, t) && makeDecimal(t, out);
}

// Goes through a decimal, so digits beyond the fourth decimal place are rounded and not refused.
bool CurrencyFromString(std::u16string_view text, int64_t& currency) {
    Decimal d;
    return DecimalFromString(text, d) && DecimalToCurrency(d, currency);
}

std::u16string CurrencyToString(int64_t currency) {
    // Adding 1 before negating keeps the smallest int64 from overflowing; the 1 is put back in 128
    // bits.
    u128 magnitude = currency < 0 ? static_cast<u128>(-(currency + 1)) + 1 : static_cast<u128>(currency);
    return fixedText(currency < 0, magnitude, 4);
}

std::u16string DecimalToString(const Decimal& value) {
    if (!valid(value)) return {};
    return fixedText(value.sign == kDecimalNegative, magnitudeOf(value), value.scale);
}

bool CurrencyFromDouble(double value, int64_t& currency) {
    if (!std::isfinite(value)) return false;
    double scaled = std::nearbyint(value * 10000.0);
    // The upper bound is exclusive because 2^63 is exactly representable as a double but not as an
    // int64. The check must come before the cast, which is undefined out of range.
    if (!(scaled >= -9223372036854775808.0 && scaled < 9223372036854775808.0)) return false;
    currency = static_cast<int64_t>(scaled);
    return true;
}

bool DecimalFromDouble(double value, Decimal& out) {
    if (!std::isfinite(value)) return false;
    char buffer[64];
    // Fourteen digits after the point make 15 significant ones, which hides binary noise: 0.1 +
    // 0.2 arrives as 0.3.
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, 14);
    if (result.ec != std::errc()) return false;
    std::u16string text(buffer, result.ptr);
    return DecimalFromString(text, out);
}

double DecimalToDouble(const Decimal& value) {
    if (!valid(value)) return 0.0;
    // Reading the decimal text back gives the nearest double in one rounding, whatever the locale.
    std::u16string text = DecimalToString(value);
    std::string narrow(text.begin(), text.end());
    double result = 0.0;
    std::from_chars(narrow.data(), narrow.data() + narrow.size(), result);
    return result;
}

Decimal DecimalFromInt64(int64_t value) {
    Decimal d;
    u128 magnitude = value < 0 ? static_cast<u128>(-(value + 1)) + 1 : static_cast<u128>(value);
    setMagnitude(d, magnitude);
    d.sign = value < 0 ? kDecimalNegative : 0;
    return d;
}

Decimal DecimalFromUInt64(uint64_t value) {
    Decimal d;
    setMagnitude(d, value);
    return d;
}

Decimal DecimalFromCurrency(int64_t currency) {
    Decimal d = DecimalFromInt64(currency);
    d.scale = 4;
    return d;
}

bool DecimalToCurrency(const Decimal& value, int64_t& currency) {
    if (!valid(value)) return false;
    u128 m = magnitudeOf(value);
    if (value.scale <= 4) {
        m *= pow10(4 - value.scale);  // below 2^96 × 10^4: no overflow in 128 bits
    } else {
        // With five decimals, 0.00005 is exactly half a unit and becomes 0, while 0.00015 becomes
        // 0.0002.
        m = divideRounded(m, pow10(value.scale - 4));
    }
    return toSigned64(value.sign == kDecimalNegative, m, currency);
}

bool DecimalToInt64(const Decimal& value, int64_t& integer) {
    if (!valid(value)) return false;
    // The division drops the fraction, so -1.9 becomes -1.
    return toSigned64(value.sign == kDecimalNegative, magnitudeOf(value) / pow10(value.scale), integer);
}

bool SerialDateFromCalendar(const CalendarTime& t, double& serial) {
    if (t.year < 100 || t.year > 9999 || t.month < 1 || t.month > 12 || t.day < 1 ||
        t.day > gregorianDaysInMonth(t.year, t.month) || t.hour < 0 || t.hour > 23 ||
        t.minute < 0 || t.minute > 59 || t.second < 0 || t.second > 59 || t.millisecond < 0 ||
        t.millisecond > 999)
        return false;
    const double days = static_cast<double>(daysFromCivil(t.year, t.month, t.day) - kEpochDays);
    const double fraction =
        ((t.hour * 3600.0 + t.minute * 60.0 + t.second) * 1000.0 + t.millisecond) / 86400000.0;
    // The fraction is the time of day and is counted away from zero even before the epoch: 29
    // December 1899, 06:00 is -1.25, not -0.75.
    serial = days >= 0 ? days + fraction : days - fraction;
    return true;
}

bool CalendarFromSerialDate(double serial, CalendarTime& t) {
    // The lower bound lies a day further out because the first day's times make its serial more
    // negative. Written as a negated test, it also refuses NaN.
    if (!(serial > kFirstSerial - 1.0 && serial < kEndSerial)) return false;
    double whole = std::trunc(serial);
    int64_t days = static_cast<int64_t>(whole);
    int64_t ms = std::llround(std::fabs(serial - whole) * 86400000.0);
    // A time within half a millisecond of midnight rounds up to a full day and has to move to the
    // next date. The range is checked again afterwards, since that can step past the last day.
    if (ms >= 86400000) {
        ms -= 86400000;
        ++days;
    }
    if (days < static_cast<int64_t>(kFirstSerial) || days >= static_cast<int64_t>(kEndSerial))
        return false;
    civilFromDays(days + kEpochDays, t.year, t.month, t.day);
    t.hour = static_cast<int>(ms / 3600000);
    t.minute = static_cast<int>(ms / 60000 % 60);
    t.second = static_cast<int>(ms / 1000 % 60);
    t.millisecond = static_cast<int>(ms % 1000);
    return true;
}

}  // namespace plat
