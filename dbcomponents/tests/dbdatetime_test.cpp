/*
 * Checks the calendar arithmetic of DbDateTime and its conversion to and from serial dates. Day
 * numbers are compared with known dates and then sent through dateOf and dayNumberOf, which must
 * undo each other on both sides of the 1582 calendar change. Serial dates count days from
 * 1899-12-30, with the time as a fraction; -656600.0 is expected where there is no date. The last
 * test runs in a child process, because the year shift is read only once per process.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "vantadb.h"

namespace {

struct CalendarDay {
    int32_t year, month, day, dayNumber;
};

TEST(DbDateTime, DayNumbersAroundTheCalendarChangeAndTheEpochs) {
    const CalendarDay cases[] = {
        {1582, 10, 15, 2299160},  // first Gregorian day
        {1582, 10, 4, 2299159},   // last Julian day, the day before
        {1, 1, 1, 1721423},
        {-4713, 1, 1, 0},
        {1899, 12, 30, 2415018},
        {2000, 1, 1, 2451544},
        {1600, 2, 29, 2305506},   // Gregorian leap day
        {1500, 2, 29, 2268991},   // Julian leap day (not a Gregorian one)
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DbDateTime::dayNumberOf(c.year, c.month, c.day), c.dayNumber)
            << c.year << "-" << c.month << "-" << c.day;
        int32_t y, m, d;
        // The reverse direction is checked on the same table, so an error shared by both functions
        // cannot cancel out.
        DbDateTime::dateOf(c.dayNumber, y, m, d);
        EXPECT_EQ(y, c.year);
        EXPECT_EQ(m, c.month);
        EXPECT_EQ(d, c.day);
    }
}

TEST(DbDateTime, EveryDayNumberRoundTripsThroughItsCalendarDate) {
    // From -4713 across the calendar change to beyond 9999; every 7th day keeps the test quick
    // and still visits every day of the month and every month.
    for (int32_t n = 0; n < 5400000; n += 7) {
        int32_t y, m, d;
        DbDateTime::dateOf(n, y, m, d);
        ASSERT_EQ(DbDateTime::dayNumberOf(y, m, d), n) << y << "-" << m << "-" << d;
    }
    // Steps of 7 would skip most days near the change at 2299160, so this stretch is walked day by
    // day.
    for (int32_t n = 2299100; n < 2299220; ++n) {
        int32_t y, m, d;
        DbDateTime::dateOf(n, y, m, d);
        ASSERT_EQ(DbDateTime::dayNumberOf(y, m, d), n) << y << "-" << m << "-" << d;
    }
}

TEST(DbDateTime, InvalidDatesHaveNoDayNumber) {
    // The first entry lies before day number 0, which is 1 January -4713.
    const CalendarDay cases[] = {
        {-4714, 12, 31, -1}, {2023, 0, 1, -1}, {2023, 13, 1, -1}, {2023, 4, 0, -1},
        {2023, 4, 31, -1},   {2023, 2, 29, -1}, {1700, 2, 29, -1},  // Gregorian, not leap
    };
    for (const auto& c : cases) EXPECT_EQ(DbDateTime::dayNumberOf(c.year, c.month, c.day), -1);
    DbDateTime dt(2024, 2, 30, 10, 0, 0, 0);
    EXPECT_EQ(dt.dayNumber, -1);
    // An invalid date does not discard the time: 10 * 3600 = 36000.
    EXPECT_EQ(dt.secondsOfDay, 36000);
    // Before the change every fourth year is a leap year; after it, 1700 fails because it is
    // divisible by 100 but not by 400.
    EXPECT_TRUE(DbDateTime::isLeapYear(1500));
    EXPECT_FALSE(DbDateTime::isLeapYear(1700));
}

TEST(DbDateTime, SerialDatesOfDaysAndTimes) {
    DbDateTime noDate;
    EXPECT_EQ(noDate.toVariantTime(), -656600.0);
    DbDateTime back;
    back.fromVariantTime(-656600.0);
    EXPECT_EQ(back.dayNumber, -1);

    DbDateTime noon(2000, 1, 1, 12, 0, 0, 0);
    // 2451544 - 2415018 = 36526 days, and noon adds half a day.
    EXPECT_DOUBLE_EQ(noon.toVariantTime(), 36526.5);
    DbDateTime r;
    r.fromVariantTime(36526.5);
    EXPECT_EQ(r.dayNumber, noon.dayNumber);
    EXPECT_EQ(r.secondsOfDay, 43200);
    EXPECT_EQ(r.nanoseconds, 0u);

    // Before 1899-12-30 the integer part counts back and the time still runs forward.
    DbDateTime before(1899, 12, 29, 6, 0, 0, 0);
    // The day before the origin is -1, and 6 hours add 0.25 to the magnitude, giving -1.25 and not
    // -0.75.
    EXPECT_DOUBLE_EQ(before.toVariantTime(), -1.25);
    r.fromVariantTime(-1.25);
    EXPECT_EQ(r.dayNumber, before.dayNumber);
    EXPECT_EQ(r.secondsOfDay, 6 * 3600);

    DbDateTime old(1800, 3, 1, 0, 0, 0, 0);
    r.fromVariantTime(old.toVariantTime());
    EXPECT_EQ(r.dayNumber, old.dayNumber);
}

TEST(DbDateTime, TimeCarriesIntoTheNextDay) {
    DbDateTime r;
    // This is 86399.9999 seconds, which rounds up to a full day. The carry has to reach the day
    // number, or secondsOfDay would become 86400.
    r.fromVariantTime(0.999999999);
    EXPECT_EQ(r.dayNumber, 2415019);  // 1899-12-31
    EXPECT_EQ(r.secondsOfDay, 0);
    EXPECT_EQ(r.nanoseconds, 0u);
}

TEST(DbDateTime, SerialDatesOutsideTheCalendarHaveNoDate) {
    DbDateTime r;
    // Casting such values to an integer is undefined, so they must be rejected before the
    // conversion.
    for (double v : {1e300, -1e300, std::nan(""), double(INFINITY)}) {
        r.fromVariantTime(v);
        EXPECT_EQ(r.dayNumber, -1) << v;
    }
    DbDateTime ancient(50, 1, 1, 0, 0, 0, 0);  // before any serial date
    EXPECT_EQ(ancient.toVariantTime(), -656600.0);
}

}  // namespace

namespace {

// The year shift is read once per process, so it is checked in a process of its own.
TEST(DbDateTimeYearShift, DatesMoveLaterOnTheWayOutAndBackOnTheWayIn) {
    // This style starts the test program anew for the child, so a shift already read by an earlier
    // test in this process is not inherited.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const std::string path = ::testing::TempDir() + "year_shift_registry.ini";
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // child reads it. Both sections set a shift, and the test expects the HKCU value 2 to win over
    // 5.
    std::ofstream(path) << "[HKLM\\Software\\Norvane\\Suite 11.0\\Vanta Reports\\Database]\n"
                           "NumberOfYearToShift=5\n"
                           "[HKCU\\Software\\Norvane\\Suite 11.0\\Vanta Reports\\Database]\n"
                           "NumberOfYearToShift=2\n";
    ::setenv("VANTA_REGISTRY_FILE", path.c_str(), 1);
    // The shift counts 365 days per year: 2 * 365 = 730, although 2002-01-01 is 731 days after
    // 2000-01-01. The child exits with 0 only if both directions agree.
    EXPECT_EXIT(
        {
            DbDateTime day(2000, 1, 1, 0, 0, 0, 0);
            const bool out = DbYearShift() == 2 && day.toVariantTime() == 36526.0 + 730.0;
            DbDateTime back;
            back.fromVariantTime(36526.0 + 730.0);
            std::exit(out && back.dayNumber == day.dayNumber ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
    ::unsetenv("VANTA_REGISTRY_FILE");
    std::remove(path.c_str());
}

}  // namespace
