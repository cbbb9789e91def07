// Automation-style number and date conversions, locale-neutral ('.' as the decimal point):
// currency (a signed 64-bit count of ten-thousandths), the 16-byte decimal (96-bit magnitude,
// scale 0..28, sign) and the serial date (days since 1899-12-30, the fraction the time of day;
// before that day the integer part counts back while the fraction still runs forward).
// Roundings that drop digits round half to even, as these conversions do on the platform.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace plat {

struct Decimal {
    uint16_t reserved = 14;  // the decimal's type tag
    uint8_t scale = 0;       // digits after the point, 0..28
    uint8_t sign = 0;        // kDecimalNegative for a negative value
    uint32_t hi32 = 0;       // bits 64..95 of the magnitude
    uint64_t lo64 = 0;       // bits 0..63 of the magnitude
};
static_assert(sizeof(Decimal) == 16);
constexpr uint8_t kDecimalNegative = 0x80;
constexpr uint8_t kDecimalMaxScale = 28;

// Text to currency and decimal: optional blanks, sign, digits with an optional point, optional
// exponent. False when the text is not a number or the value is out of range.
bool CurrencyFromString(std::u16string_view text, int64_t& currency);
bool DecimalFromString(std::u16string_view text, Decimal& out);

std::u16string CurrencyToString(int64_t currency);
std::u16string DecimalToString(const Decimal& value);

// Double to currency or decimal (15 significant digits); false for NaN, infinity or overflow.
bool CurrencyFromDouble(double value, int64_t& currency);
bool DecimalFromDouble(double value, Decimal& out);
double DecimalToDouble(const Decimal& value);

Decimal DecimalFromInt64(int64_t value);
Decimal DecimalFromUInt64(uint64_t value);
Decimal DecimalFromCurrency(int64_t currency);
// Rounded to four places; false when out of the currency range or the decimal is malformed.
bool DecimalToCurrency(const Decimal& value, int64_t& currency);
// The integer part (truncated toward zero); false when it does not fit a signed 64-bit value.
bool DecimalToInt64(const Decimal& value, int64_t& integer);

// A proleptic Gregorian calendar time; valid years are 100..9999.
struct CalendarTime {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, millisecond = 0;
};
bool SerialDateFromCalendar(const CalendarTime& time, double& serial);
bool CalendarFromSerialDate(double serial, CalendarTime& time);

}  // namespace plat
