/*
 * Exercises ConvertValue across integers, doubles, currency, decimals, dates and text, then
 * ConvertValueAlloc and two text helpers. Two helpers prefill a 64-byte buffer with 0x5a, run one
 * conversion and hand back status and bytes together, so a test can check the result as well as
 * whether anything was written. The tests expect status 0 for success, 600 for a value that has no
 * counterpart in the target type, 601 for a target buffer that is too small, and 12 for a null
 * source or certain target types.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "plat/locale.h"
#include "plat/oleconv.h"
#include "vantadb.h"

namespace {

// Converts and returns the status; the target buffer is kept for the checks.
struct Converted {
    int32_t status;
    unsigned char bytes[64];
    template <class T>
    T as() const {
        // Copying the bytes out avoids reading the buffer through a pointer of another type. T
        // must be trivially copyable and fit into 64 bytes.
        T v;
        std::memcpy(&v, bytes, sizeof v);
        return v;
    }
    // Reads up to the first zero unit, so it is meant for conversions that wrote a terminated
    // text.
    std::u16string text() const { return reinterpret_cast<const char16_t*>(bytes); }
};

// T must match the type named by from, since ConvertValue sees only an address. size is the
// capacity reported to it, not the real buffer size, and must stay at or below 64.
template <class T>
Converted convert(T value, uint32_t from, uint32_t to, uint32_t size = 64) {
    Converted c;
    std::memset(c.bytes, 0x5a, sizeof c.bytes);
    c.status = ConvertValue(&value, from, 0, c.bytes, to, size);
    return c;
}

Converted convertText(const char16_t* text, uint32_t to, uint32_t size = 64) {
    Converted c;
    std::memset(c.bytes, 0x5a, sizeof c.bytes);
    // A text source is passed as the pointer to its characters, whereas convert passes the address
    // of the value.
    c.status = ConvertValue(text, stringValue, 0, c.bytes, to, size);
    return c;
}

TEST(ConvertValue, IntegersMustFitTheirTarget) {
    struct Case {
        // Sixty-four signed bits hold every case, even 4294967296, which is one more than an
        // unsigned 32-bit target can take.
        int64_t value;
        uint32_t target;
        int32_t status;
    } cases[] = {
        {300, int8uValue, 600},    {200, int8uValue, 0},     {-1, int8uValue, 600},
        {-128, int8sValue, 0},     {128, int8sValue, 600},   {65535, int16uValue, 0},
        {65536, int16uValue, 600}, {-32769, int16sValue, 600}, {4294967295LL, int32uValue, 0},
        {4294967296LL, int32uValue, 600}, {2147483648LL, int32sValue, 600},
        {-1, int64uValue, 600},    {INT64_MIN, int64sValue, 0},
    };
    for (const auto& c : cases) {
        // For example, 300 exceeds the 255 of int8uValue and gives 600, while 200 fits and gives
        // 0.
        auto r = convert<int64_t>(c.value, int64sValue, c.target);
        EXPECT_EQ(r.status, c.status) << c.value << " -> type " << c.target;
    }
    EXPECT_EQ(convert<int32_t>(200, int32sValue, int8uValue).as<uint8_t>(), 200);
    // A boolean is read back as 16 bits, and any nonzero source is expected to become 1: -5 turns
    // into 1, not -5 or -1.
    EXPECT_EQ(convert<int32_t>(-5, int32sValue, booleanValue).as<int16_t>(), 1);
    EXPECT_EQ(convert<int32_t>(0, int32sValue, booleanValue).as<int16_t>(), 0);
}

TEST(ConvertValue, LargeUnsignedValuesKeepTheirMagnitude) {
    // This is 2^63 + 1, beyond the signed maximum of 2^63 - 1. A detour through a signed integer
    // would make it negative and fail the 9.2e18 check below.
    const uint64_t big = 0x8000000000000001ull;
    EXPECT_EQ(convert<uint64_t>(big, int64uValue, int64sValue).status, 600);
    auto d = convert<uint64_t>(big, int64uValue, numberValue);
    EXPECT_EQ(d.status, 0);
    EXPECT_GT(d.as<double>(), 9.2e18);
}

TEST(ConvertValue, TextToIntegers) {
    // One stray character refuses the whole text; the leading 12 is not returned.
    EXPECT_EQ(convertText(u"12a", int16sValue).status, 600);
    auto r = convertText(u"-7", int16sValue);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.as<int16_t>(), -7);
    // Empty text is no integer, although the currency and decimal targets further down read it as
    // 0.
    EXPECT_EQ(convertText(u"", int32sValue).status, 600);
    // Twenty nines exceed the largest signed 64-bit value, 9223372036854775807, so the parser must
    // notice the overflow.
    EXPECT_EQ(convertText(u"99999999999999999999", int64sValue).status, 600);
    EXPECT_EQ(convertText(u" 42 ", int32sValue).as<int32_t>(), 42);
}

TEST(ConvertValue, DoublesToIntegersTruncateAndRefuseWhatDoesNotFit) {
    EXPECT_EQ(convert<double>(2.9, numberValue, int32sValue).as<int32_t>(), 2);
    // Truncation runs toward zero; rounding down would give -3.
    EXPECT_EQ(convert<double>(-2.9, numberValue, int32sValue).as<int32_t>(), -2);
    EXPECT_EQ(convert<double>(1e30, numberValue, int64sValue).status, 600);
    EXPECT_EQ(convert<double>(1e30, numberValue, currencyValue).status, 600);
    // NaN compares false with both limits, so a range check has to be phrased to reject it.
    EXPECT_EQ(convert<double>(std::nan(""), numberValue, int32sValue).status, 600);
}

TEST(ConvertValue, CurrencyRounding) {
    // Currency is an integer count of ten-thousandths: 2.5 * 10000 = 25000.
    EXPECT_EQ(convert<double>(2.5, numberValue, currencyValue).as<int64_t>(), 25000);
    EXPECT_EQ(convert<double>(-2.5, numberValue, currencyValue).as<int64_t>(), -25000);
    EXPECT_EQ(convert<double>(0.00005, numberValue, currencyValue).as<int64_t>(), 1);  // half up
    // 23456 stands for 2.3456, and the fraction is cut off toward zero, as the negative case shows
    // too.
    EXPECT_EQ(convert<int64_t>(23456, currencyValue, int32sValue).as<int32_t>(), 2);
    EXPECT_EQ(convert<int64_t>(-23456, currencyValue, int32sValue).as<int32_t>(), -2);
    EXPECT_EQ(convert<int32_t>(7, int32sValue, currencyValue).as<int64_t>(), 70000);
    // The scaling by 10000 would overflow 64 bits here.
    EXPECT_EQ(convert<int64_t>(INT64_MAX, int64sValue, currencyValue).status, 600);
    EXPECT_DOUBLE_EQ(convert<int64_t>(23456, currencyValue, numberValue).as<double>(), 2.3456);

    // Text goes through the exact decimal reading: halves go to the even neighbour.
    EXPECT_EQ(convertText(u"1.23455", currencyValue).as<int64_t>(), 12346);
    // 1.23445 scales to 12344.5, whose even neighbour is 12344; 1.23455 scales to 12345.5 and goes
    // up to 12346.
    EXPECT_EQ(convertText(u"1.23445", currencyValue).as<int64_t>(), 12344);
    // -0.5 units go to the even 0, while the double 0.00005 above rounds to 1.
    EXPECT_EQ(convertText(u"-0.00005", currencyValue).as<int64_t>(), 0);
    EXPECT_EQ(convertText(u"abc", currencyValue).status, 600);
    EXPECT_EQ(convertText(u"1e30", currencyValue).status, 600);
    // An empty text is the amount 0, for currency as for decimal.
    const auto emptyCy = convertText(u"", currencyValue);
    EXPECT_EQ(emptyCy.status, 0);
    EXPECT_EQ(emptyCy.as<int64_t>(), 0);
    const auto emptyDec = convertText(u"", decimalValue);
    EXPECT_EQ(emptyDec.status, 0);
    EXPECT_EQ(plat::DecimalToString(emptyDec.as<plat::Decimal>()), u"0");
}

TEST(ConvertValue, TargetsThatCannotBeReached) {
    int32_t i = 5;
    unsigned char out[16] = {};
    // As a target, a blob gives 12; as a source, further down, it gives 600.
    EXPECT_EQ(ConvertValue(&i, int32sValue, 0, out, blobValue, 16), 12);
    EXPECT_EQ(ConvertValue(&i, int32sValue, 0, out, unknownValue, 16), 12);
    EXPECT_EQ(ConvertValue(nullptr, int32sValue, 0, out, int32sValue, 16), 12);
    // The source is the address of a null handle, not a null source, so the call gets past the
    // check for 12.
    void* blob = nullptr;
    EXPECT_EQ(ConvertValue(&blob, blobValue, 0, out, int32sValue, 16), 600);
    EXPECT_EQ(ConvertValue(&blob, blobValue, 0, out, stringValue, 16), 600);
    EXPECT_EQ(ConvertValue(&i, int32sValue, 0, out, transitMemoValue, 16), 600);
    EXPECT_EQ(convertText(u"x", timeValue).status, 600);
    EXPECT_EQ(convert<int16_t>(1, booleanValue, datetimeValue).status, 600);
}

TEST(ConvertValue, SmallTargetsAreRefusedBeforeAnythingIsWritten) {
    auto r = convert<double>(1.5, numberValue, numberValue, 4);
    EXPECT_EQ(r.status, 601);
    // The fill byte survives, which shows that the size was checked before the first write.
    EXPECT_EQ(r.bytes[0], 0x5a);
    // A date-time takes 12 bytes, so 11 is the largest size that must be refused.
    EXPECT_EQ(convert<int32_t>(1, int32sValue, datetimeValue, 11).status, 601);
}

TEST(ConvertValue, TextTargetsAreTruncatedAndTerminated) {
    // Sizes count bytes, not characters: 2 bytes hold the terminator alone, and 8 bytes hold three
    // characters plus the terminator. Truncation still counts as success.
    auto r = convert<int32_t>(12345, int32sValue, stringValue, 2);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.text(), u"");
    r = convert<int32_t>(12345, int32sValue, stringValue, 8);
    EXPECT_EQ(r.text(), u"123");
    r = convertText(u"abcdef", memoValue, 6);
    EXPECT_EQ(r.text(), u"ab");
    r = convert<int32_t>(12345, int32sValue, stringValue, 1);
    EXPECT_EQ(r.bytes[0], 0x5a);  // not even the terminator fits
}

TEST(ConvertValue, ValuesAsText) {
    EXPECT_EQ(convert<int32_t>(-42, int32sValue, stringValue).text(), u"-42");
    // A boolean stored as -1 is written as 1.
    EXPECT_EQ(convert<int16_t>(-1, booleanValue, stringValue).text(), u"1");
    EXPECT_EQ(convert<double>(2.5, numberValue, stringValue).text(), u"2.5");
    // A tiny nonzero number is refused rather than written as 0; a true zero on the next line does
    // give 0.
    EXPECT_EQ(convert<double>(1e-80, numberValue, stringValue).status, 600);
    EXPECT_EQ(convert<double>(0.0, numberValue, stringValue).text(), u"0");
    EXPECT_EQ(convert<int64_t>(-23456, currencyValue, stringValue).text(), u"-2.3456");
    // 50000 is 5.0000, and trailing zeros are dropped together with the decimal point.
    EXPECT_EQ(convert<int64_t>(50000, currencyValue, stringValue).text(), u"5");
    plat::Decimal dec;
    ASSERT_TRUE(plat::DecimalFromString(u"-12.50", dec));
    EXPECT_EQ(convert(dec, decimalValue, stringValue).text(), u"-12.5");
    // Dates and times as the user's locale writes them.
    DbDateTime dt(2024, 3, 9, 14, 5, 7, 0);
    // The expected texts come from the same locale functions, so the test does not depend on the
    // machine's date format.
    const std::u16string date = plat::FormatDate(2024, 3, 9, 1024);
    const std::u16string time = plat::FormatTime(14, 5, 7, 0, 1024);
    // Without this check, two empty texts would compare equal and prove nothing.
    ASSERT_FALSE(date.empty());
    EXPECT_EQ(convert(dt, datetimeValue, stringValue).text(), date + u" " + time);
    EXPECT_EQ(convert(dt, dateValue, stringValue).text(), date);
    EXPECT_EQ(convert(dt, timeValue, stringValue).text(), time);
    EXPECT_EQ(convert(DbDateTime(), dateValue, stringValue).text(), u"");
}

TEST(ConvertValue, DatesAndTimes) {
    DbDateTime dt(2024, 3, 9, 14, 5, 7, 500);
    auto date = convert(dt, datetimeValue, dateValue).as<DbDateTime>();
    EXPECT_EQ(date.dayNumber, dt.dayNumber);
    // -1 marks the missing half: a date has no time, and a time has no day number.
    EXPECT_EQ(date.secondsOfDay, -1);
    auto time = convert(dt, datetimeValue, timeValue).as<DbDateTime>();
    EXPECT_EQ(time.dayNumber, -1);
    EXPECT_EQ(time.secondsOfDay, dt.secondsOfDay);
    EXPECT_EQ(time.nanoseconds, 500u);
    auto fromDate = convert(date, dateValue, timeValue).as<DbDateTime>();
    // Taking the time of a pure date gives midnight, 0, not the -1 of a missing time.
    EXPECT_EQ(fromDate.secondsOfDay, 0);
    // A number is taken as a day number; the .7 is dropped and not turned into a time of day.
    auto fromNumber = convert<double>(2451544.7, numberValue, datetimeValue).as<DbDateTime>();
    EXPECT_EQ(fromNumber.dayNumber, 2451544);
    EXPECT_EQ(fromNumber.secondsOfDay, -1);
    EXPECT_EQ(convert(dt, datetimeValue, int32sValue).as<int32_t>(), dt.dayNumber);
    // A time converts to its seconds: 14 * 3600 + 5 * 60 + 7 = 50707.
    EXPECT_EQ(convert(dt, timeValue, int32sValue).as<int32_t>(), dt.secondsOfDay);
}

TEST(ConvertValue, Decimals) {
    auto d = convert<int64_t>(-123456, currencyValue, decimalValue).as<plat::Decimal>();
    // The decimal keeps the four currency places: magnitude 123456 at scale 4 with a separate sign
    // is -12.3456.
    EXPECT_EQ(d.scale, 4);
    EXPECT_EQ(d.sign, plat::kDecimalNegative);
    EXPECT_EQ(d.lo64, 123456u);
    EXPECT_EQ(convert(d, decimalValue, currencyValue).as<int64_t>(), -123456);
    EXPECT_EQ(convert(d, decimalValue, int32sValue).as<int32_t>(), -12);
    EXPECT_DOUBLE_EQ(convert(d, decimalValue, numberValue).as<double>(), -12.3456);
    auto fromDouble = convert<double>(0.1, numberValue, decimalValue).as<plat::Decimal>();
    EXPECT_EQ(plat::DecimalToString(fromDouble), u"0.1");
    EXPECT_EQ(convertText(u"not a number", decimalValue).status, 600);
    EXPECT_EQ(convert<double>(1e40, numberValue, decimalValue).status, 600);

    plat::Decimal huge;
    // This is 2^96 - 1, the largest magnitude a 96-bit decimal holds, so it parses but fits
    // neither 64-bit target.
    ASSERT_TRUE(plat::DecimalFromString(u"79228162514264337593543950335", huge));
    EXPECT_EQ(convert(huge, decimalValue, int64sValue).status, 600);
    EXPECT_EQ(convert(huge, decimalValue, currencyValue).status, 600);
}

TEST(ConvertValue, NarrowTextSources) {
    unsigned char out[64];
    EXPECT_EQ(ConvertValue("123", stringValue, DbConvert_NarrowSource, out, int32sValue, 4), 0);
    int32_t v;
    std::memcpy(&v, out, 4);
    EXPECT_EQ(v, 123);
    // The narrow source is read as UTF-8: these four bytes form two characters, U+0645 and U+0627.
    EXPECT_EQ(ConvertValue("\xd9\x85\xd8\xa7", stringValue, DbConvert_NarrowSource, out, stringValue, 64), 0);
    EXPECT_EQ(std::u16string(reinterpret_cast<char16_t*>(out)), u"\u0645\u0627");
}

TEST(ConvertValueAlloc, AllocatesTheTargetOrNothing) {
    // Starting from a non-null pointer proves that the call itself stores the null.
    void* out = reinterpret_cast<void*>(1);
    EXPECT_EQ(ConvertValueAlloc(nullptr, stringValue, 0, &out, stringValue), 0);
    EXPECT_EQ(out, nullptr);
    out = reinterpret_cast<void*>(1);
    // A null text converts to a null result with status 0, but a null number is an error.
    EXPECT_EQ(ConvertValueAlloc(nullptr, int32sValue, 0, &out, numberValue), 12);
    EXPECT_EQ(out, nullptr);

    int32_t i = 300;
    EXPECT_EQ(ConvertValueAlloc(&i, int32sValue, 0, &out, int8uValue), 600);
    // After a failure the output is null, so the caller has nothing to free.
    EXPECT_EQ(out, nullptr);
    ASSERT_EQ(ConvertValueAlloc(&i, int32sValue, 0, &out, stringValue), 0);
    EXPECT_EQ(std::u16string(static_cast<char16_t*>(out)), u"300");
    // The type passed here must be the target type of the allocation, not that of the source.
    DbFreeDatum(stringValue, out);
    ASSERT_EQ(ConvertValueAlloc(u"2.25", stringValue, 0, &out, numberValue), 0);
    EXPECT_EQ(*static_cast<double*>(out), 2.25);
    DbFreeDatum(numberValue, out);
}

TEST(IntToWideString, WritesTheNumberOrNothing) {
    // Room for the ten digits of 4294967295 and the terminator. With a capacity of 10 the result
    // is empty, not cut short.
    char16_t buffer[11];
    IntToWideString(4294967295u, buffer, 11, 10);
    EXPECT_EQ(std::u16string(buffer), u"4294967295");
    IntToWideString(4294967295u, buffer, 10, 10);
    EXPECT_EQ(std::u16string(buffer), u"");
}

TEST(CompareNoCase, FoldsCaseAndOrdersNulls) {
    EXPECT_EQ(CompareNoCase(u"Server", u"SERVER"), 0);
    // By raw character codes u"a" sorts after u"B"; folding the case first reverses that.
    EXPECT_EQ(CompareNoCase(u"a", u"B"), -1);
    EXPECT_EQ(CompareNoCase(u"b", u"A"), 1);
    EXPECT_EQ(CompareNoCase(nullptr, u"A"), -1);
    EXPECT_EQ(CompareNoCase(nullptr, nullptr), 0);
}

}  // namespace
