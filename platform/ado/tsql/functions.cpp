// The SQL Server functions the translated statements call, with SQL Server's results and
// failures: a conversion SQL Server refuses fails the statement here too.

#include "datetime.h"
#include "functions.h"
#include "tsql.h"
#include "utf8.h"

#include <QDateTime>
#include <sqlite3.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

namespace ado::tsql::detail {
namespace {

// The view points into memory SQLite owns, so it lives no longer than the argument value. Reading
// the text converts the value to UTF-8 in place, which is why the byte count is asked for second:
// it then measures that text. A null pointer gives an empty view, so callers that must tell NULL
// from empty text check the type first.
std::string_view textOf(sqlite3_value* v)
{
    const auto* p = reinterpret_cast<const char*>(sqlite3_value_text(v));
    return p ? std::string_view(p, static_cast<size_t>(sqlite3_value_bytes(v))) : std::string_view();
}

// Strips blanks, tabs and line ends by narrowing the view; nothing is copied, and text made only
// of blanks ends up empty.
std::string_view trimmed(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r' || s.front() == '\n'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n'))
        s.remove_suffix(1);
    return s;
}

// Sets the statement's error. It does not leave the calling function, so each caller has to return
// right after it.
void fail(sqlite3_context* ctx, const std::string& message)
{
    sqlite3_result_error(ctx, message.c_str(), static_cast<int>(message.size()));
}

// Whole number text: blanks around, an optional sign, digits. Empty text is 0, as SQL Server
// converts it. Answers false when the text is no whole number; `overflow` when it is too big.
bool parseWhole(std::string_view s, long long& value, bool& overflow)
{
    s = trimmed(s);
    overflow = false;
    value = 0;
    if (s.empty())
        return true;
    bool negative = false;
    size_t i = 0;
    if (s[0] == '-' || s[0] == '+') {
        negative = s[0] == '-';
        ++i;
    }
    // A sign with no digit after it is not a number, unlike fully blank text, which was already
    // accepted as 0.
    if (i == s.size())
        return false;
    unsigned long long v = 0;
    for (; i < s.size(); ++i) {
        const char c = s[i];
        if (c < '0' || c > '9')
            return false;
        // The limit leaves room for v * 10 + 9, so the accumulation cannot wrap. Once it is
        // passed, v stops growing but the loop goes on, because a later non-digit must still make
        // the text "no number" rather than "too big".
        if (v > (std::numeric_limits<unsigned long long>::max() - 9) / 10)
            overflow = true;
        else
            v = v * 10 + static_cast<unsigned>(c - '0');
    }
    if (v > static_cast<unsigned long long>(std::numeric_limits<long long>::max()))
        overflow = true;
    value = negative ? -static_cast<long long>(v) : static_cast<long long>(v);
    return true;
}

// Decimal number text: optional sign, digits with an optional fraction, an optional exponent.
bool parseDecimal(std::string_view s, double& value, bool& whole, long long& integer)
{
    s = trimmed(s);
    if (s.empty())
        return false;
    size_t i = 0;
    if (s[i] == '-' || s[i] == '+')
        ++i;
    size_t digits = 0;
    bool point = false, exponent = false;
    for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i)
        ++digits;
    if (i < s.size() && s[i] == '.') {
        point = true;
        for (++i; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i)
            ++digits;
    }
    // At least one digit is needed on either side of the point: "5." and ".5" pass, "." and "-" do
    // not.
    if (digits == 0)
        return false;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        exponent = true;
        ++i;
        if (i < s.size() && (s[i] == '-' || s[i] == '+'))
            ++i;
        size_t e = 0;
        for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i)
            ++e;
        if (e == 0)
            return false;
    }
    if (i != s.size())
        return false;
    // strtod needs a terminated string, which a view does not promise.
    const std::string copy(s);
    whole = !point && !exponent;
    // Plain digits stay an exact integer. When they do not fit, as with "99999999999999999999",
    // the text falls through to strtod and becomes the double 1e20 instead of failing.
    if (whole) {
        bool overflow = false;
        if (parseWhole(s, integer, overflow) && !overflow)
            return true;
        whole = false;
    }
    value = std::strtod(copy.c_str(), nullptr);
    return true;
}

// Conversion to int or bigint, with the range as template arguments so that each instance has the
// plain signature SQLite calls. Every path either sets one result or raises an error. Text must be
// a whole number: "12" converts, while "12.5" is refused, although the number 12.5 is truncated to
// 12.
template <long long Min, long long Max>
void toWhole(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    const char* typeName = Max == std::numeric_limits<long long>::max() ? "bigint" : "int";
    switch (sqlite3_value_type(argv[0])) {
    case SQLITE_NULL:
        sqlite3_result_null(ctx);
        return;
    case SQLITE_INTEGER: {
        const long long v = sqlite3_value_int64(argv[0]);
        if (v < Min || v > Max)
            return fail(ctx, std::string("Arithmetic overflow error converting expression to data type ") +
                                 typeName + ".");
        sqlite3_result_int64(ctx, v);
        return;
    }
    case SQLITE_FLOAT: {
        // The fraction is cut toward zero before the range test, so 2.9 gives 2, -2.9 gives -2,
        // and 2147483647.5 still fits an int. The test is written as a negated "in range" so that
        // a NaN, which fails every comparison, is refused too. The cast below is defined only for
        // values inside the range.
        const double d = std::trunc(sqlite3_value_double(argv[0]));
        // Max + 1.0 is exact for int and rounds to 2^63 for bigint: both exclusive bounds.
        if (!(d >= static_cast<double>(Min) && d < static_cast<double>(Max) + 1.0))
            return fail(ctx, std::string("Arithmetic overflow error converting expression to data type ") +
                                 typeName + ".");
        sqlite3_result_int64(ctx, static_cast<long long>(d));
        return;
    }
    default: {
        const std::string_view s = textOf(argv[0]);
        long long v = 0;
        bool overflow = false;
        if (!parseWhole(s, v, overflow))
            return fail(ctx, "Conversion failed when converting the varchar value '" + std::string(s) +
                                 "' to data type " + typeName + ".");
        if (overflow || v < Min || v > Max)
            return fail(ctx, "The conversion of the varchar value '" + std::string(s) + "' overflowed an " +
                                 typeName + " column.");
        sqlite3_result_int64(ctx, v);
    }
    }
}

// Hands on what parseDecimal found, keeping whole numbers as SQLite integers so that large ones do
// not lose digits in a double.
void resultNumber(sqlite3_context* ctx, double d, bool whole, long long integer)
{
    if (whole)
        sqlite3_result_int64(ctx, integer);
    else
        sqlite3_result_double(ctx, d);
}

// CONVERT(decimal/money/float, x).
void toNumeric(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    // The type is read before textOf is called, since that call may convert the value. Numbers and
    // NULL pass through unchanged, with no rounding to a scale; blank text is an error here,
    // unlike in asNumber.
    const int type = sqlite3_value_type(argv[0]);
    if (type == SQLITE_NULL || type == SQLITE_INTEGER || type == SQLITE_FLOAT) {
        sqlite3_result_value(ctx, argv[0]);
        return;
    }
    double d = 0;
    bool whole = false;
    long long integer = 0;
    if (!parseDecimal(textOf(argv[0]), d, whole, integer))
        return fail(ctx, "Error converting data type varchar to numeric.");
    resultNumber(ctx, d, whole, integer);
}

// A text compared with a number compares as a number; blank text is 0, as SQL Server
// converts it. Text that is no number equals no number (NULL), so that one odd code does not
// fail every search over the column.
void asNumber(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    const int type = sqlite3_value_type(argv[0]);
    if (type == SQLITE_NULL || type == SQLITE_INTEGER || type == SQLITE_FLOAT) {
        sqlite3_result_value(ctx, argv[0]);
        return;
    }
    // Blank text needs its own test because parseDecimal rejects it, and it would otherwise end as
    // NULL below.
    if (trimmed(textOf(argv[0])).empty())
        return sqlite3_result_int(ctx, 0);
    double d = 0;
    bool whole = false;
    long long integer = 0;
    if (!parseDecimal(textOf(argv[0]), d, whole, integer)) {
        sqlite3_result_null(ctx);
        return;
    }
    resultNumber(ctx, d, whole, integer);
}

// Any nonzero number is 1, so 0.5 and the text "0.5" both give 1. The words true and false are
// matched in any letter case, after blanks around them are removed.
void toBit(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    switch (sqlite3_value_type(argv[0])) {
    case SQLITE_NULL: sqlite3_result_null(ctx); return;
    case SQLITE_INTEGER: sqlite3_result_int(ctx, sqlite3_value_int64(argv[0]) != 0); return;
    case SQLITE_FLOAT: sqlite3_result_int(ctx, sqlite3_value_double(argv[0]) != 0.0); return;
    default: {
        const std::string_view s = trimmed(textOf(argv[0]));
        // The length is compared first because the view is not terminated; it also keeps longer
        // words that merely begin with "true" from matching.
        if (s.size() == 4 && strncasecmp(s.data(), "true", 4) == 0)
            return sqlite3_result_int(ctx, 1);
        if (s.size() == 5 && strncasecmp(s.data(), "false", 5) == 0)
            return sqlite3_result_int(ctx, 0);
        double d = 0;
        bool whole = false;
        long long integer = 0;
        if (!parseDecimal(s, d, whole, integer))
            return fail(ctx, "Conversion failed when converting the varchar value '" + std::string(s) +
                                 "' to data type bit.");
        sqlite3_result_int(ctx, whole ? integer != 0 : d != 0.0);
    }
    }
}

// Reads a date argument. Numbers are days since 1900-01-01, as SQL Server counts them.
bool dateOf(sqlite3_context* ctx, sqlite3_value* v, int style, DateTime& d)
{
    const int type = sqlite3_value_type(v);
    if (type == SQLITE_INTEGER || type == SQLITE_FLOAT) {
        // 1753-01-01 .. 9999-12-31, the datetime range.
        const double days = sqlite3_value_double(v);
        // The upper bound is exclusive so that times during the last day pass: 2958463.75 is
        // accepted, 2958464 is not. Negating the test also turns away NaN.
        if (!(days >= -53690.0 && days < 2958464.0)) {
            fail(ctx, "Arithmetic overflow error converting expression to data type datetime.");
            return false;
        }
        d = fromSerial(days);
        return true;
    }
    const std::string_view s = textOf(v);
    if (trimmed(s).empty()) { // SQL Server reads empty text as 1900-01-01
        d = DateTime{};
        return true;
    }
    switch (parseDate(s, style, d)) {
    case DateParse::Ok: return true;
    case DateParse::BadText:
        fail(ctx, "Conversion failed when converting date and/or time from character string.");
        return false;
    case DateParse::OutOfRange:
        fail(ctx, "The conversion of a varchar data type to a datetime data type resulted in an "
                  "out-of-range value.");
        return false;
    }
    return false;
}

// Brings a number or a text in the given style to the stored ISO form, so 1.5 becomes "1900-01-02
// 12:00:00". Without a second argument the style is 0, the default layouts.
void toDateTime(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL)
        return sqlite3_result_null(ctx);
    const int style = argc > 1 ? sqlite3_value_int(argv[1]) : 0;
    DateTime d;
    if (!dateOf(ctx, argv[0], style, d))
        return;
    const std::string iso = toIso(d);
    // SQLITE_TRANSIENT makes SQLite take its own copy, needed because `iso` is gone when the
    // function returns.
    sqlite3_result_text(ctx, iso.c_str(), static_cast<int>(iso.size()), SQLITE_TRANSIENT);
}

// Local time from a single clock reading, so that date and time cannot fall on different sides of
// midnight. Milliseconds stay 0, which keeps the text free of a fraction.
void getDate(sqlite3_context* ctx, int, sqlite3_value**)
{
    const QDateTime now = QDateTime::currentDateTime();
    DateTime d;
    d.year = now.date().year();
    d.month = now.date().month();
    d.day = now.date().day();
    d.hour = now.time().hour();
    d.minute = now.time().minute();
    d.second = now.time().second();
    const std::string iso = toIso(d);
    sqlite3_result_text(ctx, iso.c_str(), static_cast<int>(iso.size()), SQLITE_TRANSIENT);
}

// The member pointer picks the field, giving year, month and day one body. The argument is read
// with style 0, so a number or any default date text works as well as the stored form.
template <int DateTime::*Part>
void datePart(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL)
        return sqlite3_result_null(ctx);
    DateTime d;
    if (dateOf(ctx, argv[0], 0, d))
        sqlite3_result_int(ctx, d.*Part);
}

// Copies the bytes, so callers may pass a pointer into a local string or into an argument's text.
void resultText(sqlite3_context* ctx, const unsigned char* s, int bytes)
{
    sqlite3_result_text(ctx, reinterpret_cast<const char*>(s), bytes, SQLITE_TRANSIENT);
}

// CONVERT(varchar(n), x[, style]): a date (held as ISO text) in the style's layout; other
// values as their text, cut to n characters.
void toVarchar(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    const long long length = sqlite3_value_int64(argv[0]);
    sqlite3_value* v = argv[1];
    // Taken before any text is read, because textOf may change the value's type and the branches
    // below depend on the original one.
    const int type = sqlite3_value_type(v);
    if (type == SQLITE_NULL)
        return sqlite3_result_null(ctx);
    std::string text;
    if (argc > 2 && sqlite3_value_type(argv[2]) != SQLITE_NULL && type == SQLITE_TEXT) {
        const int style = sqlite3_value_int(argv[2]);
        const std::string_view s = textOf(v);
        // The length test guards the fixed positions 4 and 7. The dashes are checked because
        // parseDate with style 0 also takes layouts such as yyyymmdd, and a plain code like
        // "20240305" must not be reformatted as a date. With style 112, "2024-03-05" becomes
        // "20240305".
        DateTime d;
        // Only a value that is a date takes the style; other text converts as it stands.
        if (s.size() >= 10 && s[4] == '-' && s[7] == '-' && parseDate(s, 0, d) == DateParse::Ok) {
            const auto formatted = formatStyle(d, style);
            if (!formatted)
                return fail(ctx, std::to_string(style) +
                                     " is not a valid style number when converting from datetime to a "
                                     "character string.");
            text = *formatted;
        } else {
            text = std::string(s);
        }
    } else if (type == SQLITE_FLOAT) {
        char buf[40];
        // Fifteen significant digits hide the noise of binary arithmetic: 0.1 + 0.2 is written as
        // 0.3, not 0.30000000000000004.
        std::snprintf(buf, sizeof buf, "%.15g", sqlite3_value_double(v));
        text = buf;
    } else {
        text = std::string(textOf(v));
    }
    // The cut comes last, so it applies to a formatted date too: "20240305" with length 4 gives
    // "2024". The length counts characters and has to be turned into bytes, so that a multibyte
    // character is not split.
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    resultText(ctx, p, bytesOfChars(p, static_cast<int>(text.size()), length));
}

// Counts characters, not bytes, and leaves trailing blanks out, so "ab  " has length 2.
void len(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL)
        return sqlite3_result_null(ctx);
    const std::string_view s = textOf(argv[0]);
    const auto* p = reinterpret_cast<const unsigned char*>(s.data());
    sqlite3_result_int64(ctx, countChars(p, withoutTrailingBlanks(p, static_cast<int>(s.size()))));
}

// LEFT and RIGHT in one body. NULL in either argument gives NULL, and a negative length fails the
// statement.
template <bool FromLeft>
void side(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL)
        return sqlite3_result_null(ctx);
    const long long n = sqlite3_value_int64(argv[1]);
    if (n < 0)
        return fail(ctx, std::string("Invalid length parameter passed to the ") +
                             (FromLeft ? "left" : "right") + " function.");
    const std::string_view s = textOf(argv[0]);
    const auto* p = reinterpret_cast<const unsigned char*>(s.data());
    const int bytes = static_cast<int>(s.size());
    if (FromLeft)
        return resultText(ctx, p, bytesOfChars(p, bytes, n));
    // UTF-8 is walked from the front, so the tail is found by skipping total - n characters: for
    // "abcdef" and 2, the first 4 are skipped and "ef" remains. When n reaches the total nothing
    // is skipped, which also keeps the difference from going negative.
    const long long total = countChars(p, bytes);
    const int skip = n >= total ? 0 : bytesOfChars(p, bytes, total - n);
    resultText(ctx, p + skip, bytes - skip);
}

constexpr auto toInt = toWhole<std::numeric_limits<int>::min(), std::numeric_limits<int>::max()>;
constexpr auto toBigint =
    toWhole<std::numeric_limits<long long>::min(), std::numeric_limits<long long>::max()>;

} // namespace

// The result of arithmetic in a statement: a number that differs from an amount of four
// decimals only by the rounding of the engine's arithmetic is that amount, so that it compares
// equal to the amount written in the statement (sum(debit) - sum(credit) = 0.2).
static void amount(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    // Only floating values can carry rounding noise; integers, text and NULL go back as they came.
    if (sqlite3_value_type(argv[0]) == SQLITE_FLOAT)
        sqlite3_result_double(ctx, ado::tsql::nearestAmount(sqlite3_value_double(argv[0])));
    else
        sqlite3_result_value(ctx, argv[0]);
}

// Must run on each connection that executes translated statements, since SQLite keeps functions
// per connection. The first failed registration throws, leaving those made before it in place.
void registerScalarFunctions(sqlite3* db)
{
    // SQLite picks an entry by name and argument count, so a name listed twice is an overload, and
    // the functions may index argv up to the count given here without checking. A function may be
    // marked deterministic only if equal arguments always give equal results, because SQLite may
    // then reuse a result; the clock therefore is not.
    struct Entry {
        const char* name;
        int args;
        void (*fn)(sqlite3_context*, int, sqlite3_value**);
        bool deterministic;
    };
    static const Entry entries[] = {
        {"tsql_int", 1, toInt, true},
        {"tsql_bigint", 1, toBigint, true},
        {"tsql_numeric", 1, toNumeric, true},
        {"tsql_num", 1, asNumber, true},
        {"tsql_bit", 1, toBit, true},
        {"tsql_datetime", 1, toDateTime, true},
        {"tsql_datetime", 2, toDateTime, true},
        {"tsql_varchar", 2, toVarchar, true},
        {"tsql_varchar", 3, toVarchar, true},
        {"tsql_getdate", 0, getDate, false},
        {"tsql_year", 1, datePart<&DateTime::year>, true},
        {"tsql_month", 1, datePart<&DateTime::month>, true},
        {"tsql_day", 1, datePart<&DateTime::day>, true},
        {"tsql_len", 1, len, true},
        {"tsql_left", 2, side<true>, true},
        {"tsql_right", 2, side<false>, true},
        {"tsql_amount", 1, amount, true},
    };
    for (const Entry& e : entries) {
        const int flags = SQLITE_UTF8 | (e.deterministic ? SQLITE_DETERMINISTIC : 0);
        if (sqlite3_create_function_v2(db, e.name, e.args, flags, nullptr, e.fn, nullptr, nullptr,
                                       nullptr) != SQLITE_OK)
            throw std::runtime_error(std::string("cannot register ") + e.name + ": " + sqlite3_errmsg(db));
    }
}

} // namespace ado::tsql::detail

namespace ado::tsql {

// Counts x in units of 0.0001 and snaps it to the nearest whole unit if it is within 0.0001 of a
// unit, that is 0.00000001 in the value. 0.30000000000000004 is about 3000.0000000000005 units and
// becomes 0.3; one third is 3333.33 units and stays as it is, as does 0.12345 at 1234.5.
double nearestAmount(double x)
{
    const double units = x * 10000.0;
    // Beyond this the four decimals are no longer told apart by a double.
    if (!std::isfinite(units) || std::fabs(units) > 1.0e15)
        return x;
    const double whole = std::nearbyint(units);
    // Arithmetic on amounts below a thousand million errs far less than this; a ratio or rate
    // lands this close to a four-decimal amount only by chance.
    if (std::fabs(units - whole) > 1.0e-4)
        return x;
    // Both operands are exact in a double, so the division rounds once and yields the same double
    // as the amount written as a literal.
    return whole / 10000.0;
}

} // namespace ado::tsql
