// DbDateTime: Julian day numbers (Julian calendar before 1582-10-15, Gregorian from then on),
// serial (OLE Automation) dates and the configured year shift.
#include <atomic>
#include <charconv>
#include <cmath>
#include <string>

#include "plat/oleconv.h"
#include "plat/registry.h"
#include "plat/text.h"
#include "vantadb.h"

namespace {

constexpr int32_t kEpochDay = 2415018;           // 1899-12-30
constexpr double kNoDateSerial = -656600.0;      // the serial date that stands for "no date"
constexpr double kTwoPowMinus53 = 1.1102230246251565e-16;

// Drops the fraction toward zero, so -1.5 gives -1 where a floor would give -2.
int32_t truncToInt(double x) { return static_cast<int32_t>(std::trunc(x)); }

// Serial dates outside what the calendar conversion accepts are treated as no date.
constexpr double kFirstSerial = -657434.0;
// Exclusive bound: serial 2958465 is 9999-12-31, and a time later on that day still lies below
// this value.
constexpr double kEndSerial = 2958466.0;

}  // namespace

// 1500 is a leap year by the first rule, while 1900 fails the second.
bool DbDateTime::isLeapYear(int32_t year) {
    if (year < 1582) return year % 4 == 0;
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int32_t DbDateTime::daysInMonth(int32_t year, int32_t month) {
    static const int32_t days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) return 0;
    return month == 2 && isLeapYear(year) ? 29 : days[month - 1];
}

// Returns -1 for a date that fails the range checks. The numbers run one below the usual
// noon-based Julian day: 2000-01-01 becomes year 1999, month 13, then 730134 + 428 + 1 + 1720994 -
// 13 = 2451544, not 2451545. dateOf adds that one back, so the two must change together.
int32_t DbDateTime::dayNumberOf(int32_t year, int32_t month, int32_t day) {
    if (year < -4713 || month < 1 || month > 12 || day < 1 || day > daysInMonth(year, month))
        return -1;
    int32_t y = year < 0 ? year + 1 : year;
    int32_t m = month;
    // January and February count as months 13 and 14 of the year before, which puts the leap day
    // at the end of the counted year.
    if (month <= 2) {
        m += 12;
        y -= 1;
    }
    int32_t jd = truncToInt(365.25 * y) + truncToInt(30.6001 * (m + 1)) + day + 1720994;
    // Gregorian correction. It joins the calendars without a gap: 1582-10-04 gives 2299159, and
    // 1582-10-15 gives 2299170 - 10 = 2299160.
    if (m * 100 + y * 10000 + day >= 15821015) {
        int32_t a = truncToInt(0.01 * y);
        jd += 2 - a + a / 4;
    }
    return jd;
}

// Reverses dayNumberOf. For 2415018, j becomes 2415019, then 2415031 after the Gregorian step and
// 2416555 after the offset; c is 6615, d is 2416128 and e is 13, which yields day 30, month 12,
// year 1899.
void DbDateTime::dateOf(int32_t dayNumber, int32_t& year, int32_t& month, int32_t& day) {
    int64_t j = static_cast<int64_t>(dayNumber) + 1;
    if (j > 2299160) {
        int64_t g = static_cast<int64_t>(std::trunc((j - 1867216.25) / 36524.25));
        j += 1 + g - g / 4;
    }
    // The two offsets differ by 366 days, one leap year, so that the day before 1 January of year
    // 1 comes out in year -1 and not in year 0.
    j += j < 1721424 ? 1158 : 1524;
    int64_t c = static_cast<int64_t>(std::trunc((j - 122.1) / 365.25));
    int64_t d = static_cast<int64_t>(std::trunc(365.25 * c));
    int64_t e = static_cast<int64_t>(std::trunc((j - d) / 30.6001));
    day = static_cast<int32_t>(j - d - static_cast<int64_t>(std::trunc(30.6001 * e)));
    month = static_cast<int32_t>(e < 13.5 ? e - 1 : e - 13);
    year = static_cast<int32_t>(month > 2.5 ? c - 4716 : c - 4715);
}

// An impossible date leaves dayNumber at -1, while the time is stored as given: 13:30:05 becomes
// 48605 seconds.
DbDateTime::DbDateTime(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute,
                       int32_t second, uint32_t nanos)
    : dayNumber(dayNumberOf(year, month, day)),
      secondsOfDay(hour * 3600 + minute * 60 + second),
      nanoseconds(nanos) {}

void DbDateTime::setDate(int32_t year, int32_t month, int32_t day) {
    dayNumber = dayNumberOf(year, month, day);
}

// Without a date the three outputs stay untouched, so check the result before using them.
bool DbDateTime::getDate(int32_t& year, int32_t& month, int32_t& day) const {
    if (dayNumber < 0) return false;
    dateOf(dayNumber, year, month, day);
    return true;
}

double DbDateTime::toVariantTime() const {
    if (dayNumber == -1) return kNoDateSerial;
    const int64_t d = static_cast<int64_t>(std::trunc(DbYearShift() * 365.25 + dayNumber));
    double result;
    // Days before the epoch go through the platform's calendar conversion; from the epoch on, a
    // plain subtraction is enough.
    if (d < kEpochDay) {
        int32_t y, m, dd;
        dateOf(static_cast<int32_t>(d), y, m, dd);
        plat::CalendarTime t;
        t.year = y;
        t.month = m;
        t.day = dd;
        // A date the serial calendar cannot express has no serial date.
        if (!plat::SerialDateFromCalendar(t, result)) return kNoDateSerial;
    } else {
        result = static_cast<double>(d - kEpochDay);
    }
    if (secondsOfDay != -1) {
        const double f = (nanoseconds * 1e-9 + secondsOfDay) / 86400.0;
        // In a negative serial the fraction still counts forward from the start of the day, so it
        // is subtracted: 06:00 on 1899-12-29 is -1.25, not -0.75.
        result = result >= 0 ? result + f : result - f;
    }
    return result;
}

void DbDateTime::fromVariantTime(double v) {
    dayNumber = -1;
    secondsOfDay = -1;
    nanoseconds = 0;
    // An unusable number leaves both the date and the time at -1.
    if (!std::isfinite(v) || v <= kFirstSerial - 1.0 || v >= kEndSerial) return;
    // The whole one-day span that truncates to the no-date serial means no date, but its time is
    // still decoded below.
    if (v > kNoDateSerial - 1.0 && v <= kNoDateSerial) {
        dayNumber = -1;
    } else if (v >= 0) {
        dayNumber = truncToInt(v + kEpochDay);
    } else {
        plat::CalendarTime t;
        if (plat::CalendarFromSerialDate(std::trunc(v), t))
            dayNumber = dayNumberOf(t.year, t.month, t.day);
    }
    if (dayNumber != -1) dayNumber -= truncToInt(DbYearShift() * 365.25);

    double whole;
    const double fraction = std::fabs(std::modf(v, &whole));
    const double t = (fraction + kTwoPowMinus53) * 86400.0;
    int64_t seconds = static_cast<int64_t>(std::trunc(t));
    double subsecond = t - std::trunc(t);
    // The time is rounded to whole milliseconds, so nanoseconds ends up a multiple of 1000000.
    int64_t nanos = static_cast<int64_t>(std::floor(subsecond * 1000.0 + 0.5)) * 1000000;
    // Rounding can fill up a second: 0.9996 s becomes 1000 ms, which carries into seconds and, at
    // 23:59:59, on into the next day.
    if (nanos >= 1000000000) {
        nanos -= 1000000000;
        ++seconds;
    }
    if (seconds >= 86400) {
        seconds -= 86400;
        if (dayNumber != -1) ++dayNumber;
    }
    secondsOfDay = static_cast<int32_t>(seconds);
    nanoseconds = static_cast<uint32_t>(nanos);
}

// --- The year shift ---------------------------------------------------------------------------

namespace {

int32_t readYearShift() {
    static constexpr std::string_view kKey = "Software\\Norvane\\Suite 11.0\\Vanta Reports\\Database";
    static constexpr std::string_view kValue = "NumberOfYearToShift";
    std::optional<std::u16string> text =
        plat::RegReadString(plat::RegRoot::CurrentUser, kKey, kValue, 199);
    // The machine-wide setting counts only when the user's own is absent or empty; user text that
    // holds no number does not fall back to it.
    if (!text || text->empty()) text = plat::RegReadString(plat::RegRoot::LocalMachine, kKey, kValue, 199);
    if (!text || text->empty()) return 0;
    std::string narrow = plat::Utf16ToUtf8(*text);
    size_t begin = narrow.find_first_not_of(" \t");
    if (begin == std::string::npos) return 0;
    const char* first = narrow.data() + begin;
    // std::from_chars accepts a minus sign but no plus sign, so the plus is skipped by hand.
    if (*first == '+') ++first;
    int32_t shift = 0;
    // Reads the leading decimal number; a text without one, or out of range, shifts nothing.
    auto result = std::from_chars(first, narrow.data() + narrow.size(), shift);
    if (result.ec != std::errc() || shift < -10000 || shift > 10000) return 0;
    return shift;
}

}  // namespace

int32_t DbYearShift() {
    // Read once for the life of the process; two first readers read the same value.
    static const int32_t shift = readYearShift();
    return shift;
}
