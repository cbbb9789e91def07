/*
 * Turns date text and day counts into calendar fields, and prints those fields in SQL Server's
 * numbered styles. parseDate moves one Scanner through the text: the length of the first run of
 * digits and the character after it decide between a time alone, an eight-digit date and a
 * separated date, and parseTime reads the time. Malformed text ends the parse at once with
 * BadText, while impossible values are reported as OutOfRange only after the whole text has been
 * read. fromSerial builds the same fields from a day count.
 */
#include "datetime.h"

#include <cmath>
#include <cstdio>

namespace ado::tsql::detail {
namespace {

bool isLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// The month must be 1 to 12, since it indexes the table directly.
int daysInMonth(int y, int m)
{
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && isLeap(y) ? 29 : days[m - 1];
}

struct Scanner {
    // A view, not a copy: the text must outlive the scanner.
    std::string_view s;
    size_t i = 0;

    bool atEnd() const { return i >= s.size(); }
    // Returning '\0' at the end lets callers compare the next character without a bounds check of
    // their own.
    char peek() const { return atEnd() ? '\0' : s[i]; }
    void skipBlanks()
    {
        while (!atEnd() && (s[i] == ' ' || s[i] == '\t'))
            ++i;
    }
    // Reads up to `maxDigits` digits; returns the count read (0 when none).
    int number(int& value, int maxDigits = 9)
    {
        // At most nine digits fit the default limit, so the value cannot overflow an int. Digits
        // past the limit stay unread: with a limit of 2, "123" gives 12 and leaves the 3.
        value = 0;
        int n = 0;
        while (!atEnd() && n < maxDigits && s[i] >= '0' && s[i] <= '9') {
            value = value * 10 + (s[i] - '0');
            ++i;
            ++n;
        }
        return n;
    }
};

// Returns false for text that is not a time, leaving d untouched. A well-formed but impossible
// time such as 25:00 returns true and sets badRange, so the caller can still find a text error
// further on. Seconds and fraction are optional.
bool parseTime(Scanner& sc, DateTime& d, bool& badRange)
{
    int h = 0, mi = 0, se = 0, ms = 0;
    if (sc.number(h, 2) == 0 || sc.peek() != ':')
        return false;
    ++sc.i;
    if (sc.number(mi, 2) == 0)
        return false;
    if (sc.peek() == ':') {
        ++sc.i;
        if (sc.number(se, 2) == 0)
            return false;
        if (sc.peek() == '.' || sc.peek() == ':') {
            ++sc.i;
            int digits = 0, v = 0;
            // Only the first three fraction digits count; the rest are read and dropped without
            // rounding, so .1239 is 123 ms.
            while (!sc.atEnd() && sc.peek() >= '0' && sc.peek() <= '9') {
                if (digits < 3) {
                    v = v * 10 + (sc.peek() - '0');
                    ++digits;
                }
                ++sc.i;
            }
            if (digits == 0)
                return false;
            // Pads short fractions to milliseconds: .5 becomes 50, then 500.
            while (digits++ < 3)
                v *= 10;
            ms = v;
        }
    }
    sc.skipBlanks();
    if (sc.s.size() - sc.i >= 2) {
        // Setting bit 0x20 folds ASCII capitals to lower case, so AM, am and Pm all match.
        const char a = sc.s[sc.i] | 0x20, m = sc.s[sc.i + 1] | 0x20;
        if ((a == 'a' || a == 'p') && m == 'm') {
            sc.i += 2;
            if (h < 1 || h > 12)
                badRange = true;
            // 12 AM becomes 0, 12 PM stays 12 and 3 PM becomes 15.
            h = h % 12 + (a == 'p' ? 12 : 0);
        }
    }
    if (h > 23 || mi > 59 || se > 59)
        badRange = true;
    d.hour = h;
    d.minute = mi;
    d.second = se;
    d.millisecond = ms;
    return true;
}

} // namespace

DateParse parseDate(std::string_view text, int style, DateTime& out)
{
    Scanner sc{text};
    sc.skipBlanks();
    DateTime d;
    bool badRange = false;

    int a = 0;
    const size_t start = sc.i;
    // Up to nine digits are read, so a nine-digit run is seen as such and refused instead of
    // passing as an eight-digit date with one digit left over.
    const int la = sc.number(a);
    if (la == 0)
        return DateParse::BadText;
    if (sc.peek() == ':') { // a time alone is a time on 1900-01-01
        // The number just read was the hour, so the scanner goes back and parseTime reads it
        // again.
        sc.i = start;
        if (!parseTime(sc, d, badRange))
            return DateParse::BadText;
    } else if (la == 8 && (sc.atEnd() || sc.peek() == ' ' || sc.peek() == 'T')) {
        // 20090301 splits into 2009, 3 and 1.
        d.year = a / 10000;
        d.month = a / 100 % 100;
        d.day = a % 100;
    } else {
        // The same separator must appear both times: 2009-03/01 is BadText.
        const char sep = sc.peek();
        if (sep != '-' && sep != '/' && sep != '.')
            return DateParse::BadText;
        ++sc.i;
        int b = 0, c = 0;
        if (sc.number(b, 2) == 0 || sc.peek() != sep)
            return DateParse::BadText;
        ++sc.i;
        const int lc = sc.number(c, 4);
        if (lc == 0)
            return DateParse::BadText;
        // Four leading digits mean year, month, day whatever the style.
        if (la == 4) {
            d.year = a;
            d.month = b;
            d.day = c;
            if (lc > 2)
                return DateParse::BadText;
        } else {
            if (la > 2 || (lc != 2 && lc != 4))
                return DateParse::BadText;
            // Two-digit years below 50 fall in the 2000s: 49 is 2049 and 50 is 1950.
            const int y = lc == 2 ? (c < 50 ? 2000 + c : 1900 + c) : c;
            // The style settles the ambiguous order: 05/03/2009 is 5 March under style 103, and 3
            // May under a style not listed here.
            const bool dayFirst = style == 103 || style == 3 || style == 104 || style == 4 ||
                                  style == 105 || style == 5;
            d.year = y;
            d.month = dayFirst ? b : a;
            d.day = dayFirst ? a : b;
        }
    }
    sc.skipBlanks();
    // After a T a time is required; after blanks it is optional and recognised by its first digit.
    if (sc.peek() == 'T' || sc.peek() == 't') {
        ++sc.i;
        if (!parseTime(sc, d, badRange))
            return DateParse::BadText;
    } else if (!sc.atEnd() && sc.peek() >= '0' && sc.peek() <= '9') {
        if (!parseTime(sc, d, badRange))
            return DateParse::BadText;
    }
    sc.skipBlanks();
    if (sc.peek() == 'Z' || sc.peek() == 'z') // ISO 8601 with a zone letter
        ++sc.i;
    if (!sc.atEnd())
        return DateParse::BadText;
    // The month is tested before daysInMonth is called, which keeps its table index in range. The
    // result is stored in `out` only when all tests pass, so a failed parse leaves the caller's
    // value alone.
    if (badRange || d.year < 1753 || d.year > 9999 || d.month < 1 || d.month > 12 || d.day < 1 ||
        d.day > daysInMonth(d.year, d.month))
        return DateParse::OutOfRange;
    out = d;
    return DateParse::Ok;
}

// Day 0 is 1900-01-01 and the fraction is the time of day. Rounding down keeps that fraction
// non-negative before 1900 too: -0.25 is day -1 plus 0.75, or 1899-12-31 18:00.
DateTime fromSerial(double days)
{
    // Civil date from days since 1970-01-01 (H. Hinnant's algorithm), shifted to 1900.
    const double whole = std::floor(days);
    // 25567 days separate 1900-01-01 from 1970-01-01, and 719468 more move the origin to 1 March
    // of year 0. Serial 0 thus gives z = 693901.
    long long z = static_cast<long long>(whole) - 25567 + 719468;
    // Integer division truncates toward zero, so negative values are shifted first to round down;
    // doe then stays within 0 to 146096.
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long long y = static_cast<long long>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // Years are counted from March here, which puts the leap day last. For serial 0, y is 1899,
    // doy 306 and mp 10, giving day 1 of month 1.
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned dd = doy - (153 * mp + 2) / 5 + 1;
    const unsigned mm = mp < 10 ? mp + 3 : mp - 9;
    DateTime d;
    // January and February belong to the next calendar year, so 1899 becomes 1900 for serial 0.
    d.year = static_cast<int>(y + (mm <= 2));
    d.month = static_cast<int>(mm);
    d.day = static_cast<int>(dd);
    long long msOfDay = std::llround((days - whole) * 86400000.0);
    // Rounding can reach a full day, but the date fields are already set, so the time stops at
    // 23:59:59.999 instead of carrying over.
    if (msOfDay >= 86400000)
        msOfDay = 86399999;
    d.hour = static_cast<int>(msOfDay / 3600000);
    d.minute = static_cast<int>(msOfDay / 60000 % 60);
    d.second = static_cast<int>(msOfDay / 1000 % 60);
    d.millisecond = static_cast<int>(msOfDay % 1000);
    return d;
}

std::string toIso(const DateTime& d)
{
    char buf[32];
    // Midnight prints as a bare date, and milliseconds appear only when they are not zero.
    if (d.hour == 0 && d.minute == 0 && d.second == 0 && d.millisecond == 0)
        std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", d.year, d.month, d.day);
    else if (d.millisecond)
        std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d.%03d", d.year, d.month, d.day,
                      d.hour, d.minute, d.second, d.millisecond);
    else
        std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", d.year, d.month, d.day,
                      d.hour, d.minute, d.second);
    return buf;
}

// For the plain date styles, adding 100 to the number turns a two-digit year into four digits: 3
// gives 01/03/09 and 103 gives 01/03/2009. Pairs that share a case, such as 20 and 120, print the
// same text.
std::optional<std::string> formatStyle(const DateTime& d, int style)
{
    char buf[40];
    const int yy = d.year % 100;
    switch (style) {
    case 1: std::snprintf(buf, sizeof buf, "%02d/%02d/%02d", d.month, d.day, yy); break;
    case 101: std::snprintf(buf, sizeof buf, "%02d/%02d/%04d", d.month, d.day, d.year); break;
    case 2: std::snprintf(buf, sizeof buf, "%02d.%02d.%02d", yy, d.month, d.day); break;
    case 102: std::snprintf(buf, sizeof buf, "%04d.%02d.%02d", d.year, d.month, d.day); break;
    case 3: std::snprintf(buf, sizeof buf, "%02d/%02d/%02d", d.day, d.month, yy); break;
    case 103: std::snprintf(buf, sizeof buf, "%02d/%02d/%04d", d.day, d.month, d.year); break;
    case 4: std::snprintf(buf, sizeof buf, "%02d.%02d.%02d", d.day, d.month, yy); break;
    case 104: std::snprintf(buf, sizeof buf, "%02d.%02d.%04d", d.day, d.month, d.year); break;
    case 5: std::snprintf(buf, sizeof buf, "%02d-%02d-%02d", d.day, d.month, yy); break;
    case 105: std::snprintf(buf, sizeof buf, "%02d-%02d-%04d", d.day, d.month, d.year); break;
    case 10: std::snprintf(buf, sizeof buf, "%02d-%02d-%02d", d.month, d.day, yy); break;
    case 110: std::snprintf(buf, sizeof buf, "%02d-%02d-%04d", d.month, d.day, d.year); break;
    case 11: std::snprintf(buf, sizeof buf, "%02d/%02d/%02d", yy, d.month, d.day); break;
    case 111: std::snprintf(buf, sizeof buf, "%04d/%02d/%02d", d.year, d.month, d.day); break;
    case 12: std::snprintf(buf, sizeof buf, "%02d%02d%02d", yy, d.month, d.day); break;
    case 112: std::snprintf(buf, sizeof buf, "%04d%02d%02d", d.year, d.month, d.day); break;
    case 8:
    case 108: std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", d.hour, d.minute, d.second); break;
    case 20:
    case 120:
        std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", d.year, d.month, d.day,
                      d.hour, d.minute, d.second);
        break;
    case 21:
    case 121:
        std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d.%03d", d.year, d.month,
                      d.day, d.hour, d.minute, d.second, d.millisecond);
        break;
    case 23: std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", d.year, d.month, d.day); break;
    // Milliseconds are printed here even when zero, unlike in toIso.
    case 126:
        std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%03d", d.year, d.month,
                      d.day, d.hour, d.minute, d.second, d.millisecond);
        break;
    // An unlisted style yields no text, leaving the caller to decide what that means.
    default: return std::nullopt;
    }
    return std::string(buf);
}

} // namespace ado::tsql::detail
