/*
 * Checks the conversions between text, doubles and the currency, decimal and serial date formats
 * in plat. Tables of cases pin down rounding and the exact limits of each format, and values are
 * converted back where that is possible. Failure is reported by the return value, so results are
 * compared only after a successful conversion.
 */
#include "plat/oleconv.h"

#include <gtest/gtest.h>

namespace {

TEST(Currency, TextRoundsHalfToEvenAndRefusesWhatIsNotANumber) {
    // Currency is an integer count of ten-thousandths: 2.5 gives 25000. Ties go to the even
    // neighbour, so 0.00015 (1.5 units) and 0.00025 (2.5 units) both give 2, while 0.000251 (2.51
    // units) is past the tie and gives 3.
    struct Case {
        const char16_t* text;
        bool ok;
        int64_t currency;
    } cases[] = {
        {u"2.5", true, 25000},          {u" -2.5 ", true, -25000},
        {u"0.00015", true, 2},          {u"0.00025", true, 2},
        {u"0.000251", true, 3},         {u"1e2", true, 1000000},
        {u"922337203685477.5807", true, INT64_MAX},
        {u"922337203685477.5808", false, 0},
        {u"-922337203685477.5808", true, INT64_MIN},
        {u"", false, 0}, {u"1,5", false, 0}, {u"1.2.3", false, 0}, {u"e5", false, 0},
    };
    for (const auto& c : cases) {
        int64_t cy = 0;
        EXPECT_EQ(plat::CurrencyFromString(c.text, cy), c.ok) << std::string(c.text, c.text + 4);
        if (c.ok) EXPECT_EQ(cy, c.currency);
    }
    EXPECT_EQ(plat::CurrencyToString(INT64_MIN), u"-922337203685477.5808");
    EXPECT_EQ(plat::CurrencyToString(5), u"0.0005");
    EXPECT_EQ(plat::CurrencyToString(0), u"0");
    int64_t cy;
    ASSERT_TRUE(plat::CurrencyFromDouble(0.00025, cy));
    EXPECT_EQ(cy, 2);  // half to even
    EXPECT_FALSE(plat::CurrencyFromDouble(1e20, cy));
}

TEST(Decimal, KeepsTwentyEightDigitsAndRoundsTheRest) {
    plat::Decimal d;
    ASSERT_TRUE(plat::DecimalFromString(u"0.12345678901234567890123456785", d));  // 29 places
    // The 29th place is a 5 behind an 8. That is a tie, and 8 is already even, so the digit stays.
    EXPECT_EQ(d.scale, 28);
    EXPECT_EQ(plat::DecimalToString(d), u"0.1234567890123456789012345678");
    ASSERT_TRUE(plat::DecimalFromString(u"79228162514264337593543950335", d));  // 2^96 - 1
    EXPECT_EQ(plat::DecimalToString(d), u"79228162514264337593543950335");
    // Exactly 2^96 no longer fits the 96-bit number, and there are no decimal places to give up,
    // so it is refused.
    EXPECT_FALSE(plat::DecimalFromString(u"79228162514264337593543950336", d));
    ASSERT_TRUE(plat::DecimalFromString(u"7922816251426433759354395033.56", d));
    EXPECT_EQ(plat::DecimalToString(d), u"7922816251426433759354395034");  // .6 would pass 2^96
    ASSERT_TRUE(plat::DecimalFromString(u"-0.000", d));
    // Zero loses both its sign and its trailing places.
    EXPECT_EQ(plat::DecimalToString(d), u"0");
    ASSERT_TRUE(plat::DecimalFromDouble(-1234.5678, d));
    EXPECT_EQ(plat::DecimalToString(d), u"-1234.5678");
    EXPECT_DOUBLE_EQ(plat::DecimalToDouble(d), -1234.5678);
    int64_t cy, whole;
    ASSERT_TRUE(plat::DecimalToCurrency(d, cy));
    EXPECT_EQ(cy, -12345678);
    ASSERT_TRUE(plat::DecimalToInt64(d, whole));
    // The fraction is cut off towards zero; rounding would have given -1235.
    EXPECT_EQ(whole, -1234);
    d.scale = 29;  // malformed
    EXPECT_FALSE(plat::DecimalToCurrency(d, cy));
}

TEST(SerialDate, CalendarBothWaysIncludingBeforeTheEpoch) {
    // Serial 0 is 30 December 1899. Before it, the whole part counts days backwards but the
    // fraction still runs forward from midnight: -1.25 is day -1 (29 December) plus a quarter day,
    // 06:00, and not a point a quarter day earlier.
    struct Case {
        plat::CalendarTime t;
        double serial;
    } cases[] = {
        {{1899, 12, 30, 0, 0, 0, 0}, 0.0},
        {{1900, 1, 1, 0, 0, 0, 0}, 2.0},
        {{2000, 1, 1, 18, 0, 0, 0}, 36526.75},
        {{1899, 12, 29, 6, 0, 0, 0}, -1.25},
        {{1800, 1, 1, 0, 0, 0, 0}, -36522.0},
        {{100, 1, 1, 0, 0, 0, 0}, -657434.0},
        {{9999, 12, 31, 0, 0, 0, 0}, 2958465.0},
    };
    for (const auto& c : cases) {
        double serial;
        ASSERT_TRUE(plat::SerialDateFromCalendar(c.t, serial));
        EXPECT_DOUBLE_EQ(serial, c.serial);
        plat::CalendarTime back;
        ASSERT_TRUE(plat::CalendarFromSerialDate(c.serial, back));
        EXPECT_EQ(back.year, c.t.year);
        EXPECT_EQ(back.month, c.t.month);
        EXPECT_EQ(back.day, c.t.day);
        EXPECT_EQ(back.hour, c.t.hour);
    }
    double serial;
    // Years below 100 are out of range, and 2023 has no 29 February; neither is shifted to a
    // nearby valid date.
    EXPECT_FALSE(plat::SerialDateFromCalendar({99, 12, 31, 0, 0, 0, 0}, serial));
    EXPECT_FALSE(plat::SerialDateFromCalendar({2023, 2, 29, 0, 0, 0, 0}, serial));
    plat::CalendarTime t;
    // Both serials lie outside the limits in the table, 2958465 and -657434.
    EXPECT_FALSE(plat::CalendarFromSerialDate(3e6, t));
    EXPECT_FALSE(plat::CalendarFromSerialDate(-1e6, t));
}

}  // namespace
