// Conversion of one datum from any value type to any other, and the small text helpers of values.
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <new>
#include <string>

#include "dbassert.h"
#include "morlib.h"
#include "plat/locale.h"
#include "plat/oleconv.h"
#include "plat/text.h"
#include "vantadb.h"

namespace {

using i128 = __int128;

constexpr uint32_t kLocaleDateFlags = 1024;

bool isText(uint32_t type) { return type == stringValue || type == memoValue; }
// Relies on the numbering of the value types: the integers up to 32 bits come first without a gap,
// while the 64-bit ones sit apart and are named one by one.
bool isInteger(uint32_t type) {
    return type <= int32uValue || type == int64sValue || type == int64uValue;
}

// Copies the bytes instead of dereferencing, so a datum may lie at any address, for example inside
// a packed row buffer.
template <class T>
T load(const void* p) {
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// Callers name T explicitly, because it alone decides how many bytes are written to the target.
template <class T>
void store(void* p, T v) {
    std::memcpy(p, &v, sizeof v);
}

// An integer source with its own sign (unsigned 64-bit stays unsigned).
i128 integerOf(const void* p, uint32_t type) {
    // The caller must have checked isInteger first, since the default case reads eight bytes for
    // any other type. The 128-bit result holds the signed and the unsigned 64-bit range alike.
    switch (type) {
        case int8sValue: return load<int8_t>(p);
        case int8uValue: return load<uint8_t>(p);
        case int16sValue: return load<int16_t>(p);
        case int16uValue: return load<uint16_t>(p);
        case int32sValue: return load<int32_t>(p);
        case int32uValue: return load<uint32_t>(p);
        case int64sValue: return load<int64_t>(p);
        default: return load<uint64_t>(p);
    }
}

// Pointer-sized values read as a number.
i128 pointerBitsOf(const void* p) { return static_cast<i128>(reinterpret_cast<uintptr_t>(load<void*>(p))); }

// 2^63 is exact as a double while the largest int64_t is not, so range checks use "less than"
// against this value.
constexpr double kTwoPow63 = 9223372036854775808.0;

// Truncates a double toward zero into 64 bits; false for NaN, infinity and out of range.
bool truncateDouble(double v, int64_t& out) {
    double t = std::trunc(v);
    // Written as a negated range test because comparisons with NaN are false, which sends NaN down
    // the failure path too. Without the test the cast below would be undefined for large values.
    // -2.7 passes as -2.
    if (!(t >= -kTwoPow63 && t < kTwoPow63)) return false;
    out = static_cast<int64_t>(t);
    return true;
}

// The utility library's readers: decimal with a sign, blanks around the number allowed.
bool parseInteger(std::u16string_view text, int64_t& out) {
    return Morlib206::StringConvToInteger(text, out, std::numeric_limits<int64_t>::min(),
                                          std::numeric_limits<int64_t>::max(), 10);
}

bool parseDouble(std::u16string_view text, double& out) {
    return Morlib206::SWCharStringConv::FromString(text, out);
}

// Writes a text into a target of targetSize bytes: at most targetSize / 2 characters with the
// terminator; nothing at all when not even the terminator fits.
void writeTruncated(std::u16string_view text, void* target, uint32_t targetSize) {
    // Room is counted in characters and an odd last byte is ignored: 10 bytes give 5, which is 4
    // characters and the terminator.
    const uint32_t room = targetSize / 2;
    if (room == 0) return;
    const size_t n = std::min<size_t>(text.size(), room - 1);
    auto* out = static_cast<char16_t*>(target);
    std::memcpy(out, text.data(), n * sizeof(char16_t));
    out[n] = u'\0';
}

std::u16string ascii(std::string_view s) { return std::u16string(s.begin(), s.end()); }

std::u16string decimalText(i128 v) {
    bool negative = v < 0;
    // Adding 1 before the negation and again afterwards avoids overflow for the lowest 128-bit
    // value.
    unsigned __int128 m = negative ? static_cast<unsigned __int128>(-(v + 1)) + 1
                                   : static_cast<unsigned __int128>(v);
    std::string s;
    do {
        s.insert(s.begin(), static_cast<char>('0' + static_cast<int>(m % 10)));
        m /= 10;
    } while (m);
    if (negative) s.insert(s.begin(), '-');
    return ascii(s);
}

// The date and time texts as the user's locale writes them.
std::u16string dateText(const DbDateTime& dt) {
    int32_t y, m, d;
    // A day number that gives no date yields empty text, which toText uses to decide whether a
    // separator is needed.
    if (!dt.getDate(y, m, d)) return {};
    return plat::FormatDate(y, m, d, kLocaleDateFlags);
}

std::u16string timeText(const DbDateTime& dt) {
    // A negative count marks a value without a time of day.
    if (dt.secondsOfDay < 0) return {};
    return plat::FormatTime(dt.hours(), dt.minutes(), dt.seconds(),
                            static_cast<int>(dt.nanoseconds / 1000000), kLocaleDateFlags);
}

// --- Targets ----------------------------------------------------------------------------------

int32_t toInteger(const void* src, uint32_t st, void* target, uint32_t tt) {
    // The source is first widened to 128 bits, then checked against the target's range. Nothing is
    // stored before the check passes, so a failed conversion leaves the target as it was.
    i128 v;
    if (isInteger(st)) {
        v = integerOf(src, st);
    } else {
        switch (st) {
            case numberValue: {
                int64_t t;
                if (!truncateDouble(load<double>(src), t)) return DbErr_ConversionFailed;
                v = t;
                break;
            }
            // Currency is held in ten-thousandths; the division cuts toward zero, so 19999
            // (1.9999) gives 1 and -19999 gives -1.
            case currencyValue: v = load<int64_t>(src) / 10000; break;
            case booleanValue: v = load<int16_t>(src) != 0 ? 1 : 0; break;
            // A date-time becomes its day number, and the time of day is lost.
            case dateValue: case datetimeValue: v = load<DbDateTime>(src).dayNumber; break;
            case timeValue: v = load<DbDateTime>(src).secondsOfDay; break;
            // Memo sources arrive here as stringValue because convert renames them first.
            case stringValue: {
                int64_t t;
                if (!parseInteger(static_cast<const char16_t*>(src), t)) return DbErr_ConversionFailed;
                v = t;
                break;
            }
            case decimalValue: {
                int64_t t;
                if (!plat::DecimalToInt64(load<plat::Decimal>(src), t)) return DbErr_ConversionFailed;
                v = t;
                break;
            }
            case pointerValue: case interfacePtrValue: v = pointerBitsOf(src); break;
            default: return DbErr_ConversionFailed;
        }
    }
    // An out-of-range value is refused, not wrapped: 300 into an unsigned 8-bit target fails
    // instead of becoming 44.
    auto inRange = [&](i128 lo, i128 hi) { return v >= lo && v <= hi; };
    switch (tt) {
        case int8sValue:
            if (!inRange(INT8_MIN, INT8_MAX)) return DbErr_ConversionFailed;
            store<int8_t>(target, static_cast<int8_t>(v));
            break;
        case int8uValue:
            if (!inRange(0, UINT8_MAX)) return DbErr_ConversionFailed;
            store<uint8_t>(target, static_cast<uint8_t>(v));
            break;
        case int16sValue:
            if (!inRange(INT16_MIN, INT16_MAX)) return DbErr_ConversionFailed;
            store<int16_t>(target, static_cast<int16_t>(v));
            break;
        case int16uValue:
            if (!inRange(0, UINT16_MAX)) return DbErr_ConversionFailed;
            store<uint16_t>(target, static_cast<uint16_t>(v));
            break;
        case int32sValue:
            if (!inRange(INT32_MIN, INT32_MAX)) return DbErr_ConversionFailed;
            store<int32_t>(target, static_cast<int32_t>(v));
            break;
        case int32uValue:
            if (!inRange(0, UINT32_MAX)) return DbErr_ConversionFailed;
            store<uint32_t>(target, static_cast<uint32_t>(v));
            break;
        case int64sValue:
            if (!inRange(INT64_MIN, INT64_MAX)) return DbErr_ConversionFailed;
            store<int64_t>(target, static_cast<int64_t>(v));
            break;
        case int64uValue:
            if (!inRange(0, UINT64_MAX)) return DbErr_ConversionFailed;
            store<uint64_t>(target, static_cast<uint64_t>(v));
            break;
        case booleanValue:
            // A boolean needs no range check; any value other than 0 is stored as 1.
            store<int16_t>(target, v != 0 ? 1 : 0);
            break;
    }
    return DbErr_NoError;
}

int32_t toDouble(const void* src, uint32_t st, void* target) {
    double d;
    if (isInteger(st)) {
        // Beyond 2^53 a double cannot hold every integer, so large 64-bit sources may be rounded.
        d = static_cast<double>(integerOf(src, st));
    } else {
        switch (st) {
            case currencyValue: d = static_cast<double>(load<int64_t>(src)) / 10000.0; break;
            case booleanValue: d = load<int16_t>(src); break;
            // Only the day number is taken; the time of day does not become a fraction.
            case dateValue: case datetimeValue: d = load<DbDateTime>(src).dayNumber; break;
            case pointerValue: case interfacePtrValue: d = static_cast<double>(pointerBitsOf(src)); break;
            case timeValue: d = load<DbDateTime>(src).secondsOfDay; break;
            case stringValue:
                if (!parseDouble(static_cast<const char16_t*>(src), d)) return DbErr_ConversionFailed;
                break;
            case decimalValue: d = plat::DecimalToDouble(load<plat::Decimal>(src)); break;
            default: return DbErr_ConversionFailed;
        }
    }
    store<double>(target, d);
    return DbErr_NoError;
}

// Currency and decimal targets read an empty text as 0 and ask here before they call their parser.
bool isEmptyText(const void* src) {
    const auto* text = static_cast<const char16_t*>(src);
    return text == nullptr || text[0] == u'\0';
}

int32_t toCurrency(const void* src, uint32_t st, void* target) {
    // Only sources in whole units reach the scaling at the end. Doubles, texts and decimals
    // produce ten-thousandths themselves and return from inside the switch.
    i128 units;  // whole units, scaled by 10000 below
    if (isInteger(st)) {
        units = integerOf(src, st);
    } else {
        switch (st) {
            case booleanValue: units = load<int16_t>(src); break;
            case pointerValue: case interfacePtrValue: units = pointerBitsOf(src); break;
            case dateValue: case datetimeValue: units = load<DbDateTime>(src).dayNumber; break;
            case timeValue: units = load<DbDateTime>(src).secondsOfDay; break;
            case numberValue: {
                // Rounded half up, as the engine expects of a double.
                double scaled = std::floor(load<double>(src) * 10000.0 + 0.5);
                // 1.23456 scales to 12345.6, and the floor of 12346.1 gives 12346, the amount
                // 1.2346. The check has to precede the cast, which is undefined outside the 64-bit
                // range; NaN fails it as well.
                if (!(scaled >= -kTwoPow63 && scaled < kTwoPow63)) return DbErr_ConversionFailed;
                store<int64_t>(target, static_cast<int64_t>(scaled));
                return DbErr_NoError;
            }
            case stringValue: {
                int64_t cy = 0;
                // An empty text is the amount 0; a text that is no number stays refused.
                if (!isEmptyText(src)) {
                    if (!plat::CurrencyFromString(static_cast<const char16_t*>(src), cy))
                        return DbErr_ConversionFailed;
                }
                store<int64_t>(target, cy);
                return DbErr_NoError;
            }
            case decimalValue: {
                int64_t cy;
                if (!plat::DecimalToCurrency(load<plat::Decimal>(src), cy)) return DbErr_ConversionFailed;
                store<int64_t>(target, cy);
                return DbErr_NoError;
            }
            default: return DbErr_ConversionFailed;
        }
    }
    // The product is formed in 128 bits so that it can be checked afterwards. The largest whole
    // amount that fits is 922337203685477.
    i128 scaled = units * 10000;
    if (scaled < INT64_MIN || scaled > INT64_MAX) return DbErr_ConversionFailed;
    store<int64_t>(target, static_cast<int64_t>(scaled));
    return DbErr_NoError;
}

// Date-time (15) and time (10) targets share the reading of their number.
int32_t toDateTime(const void* src, uint32_t st, void* target, uint32_t tt) {
    DbDateTime out;
    out.nanoseconds = 0;
    int64_t n = 0;
    // Stays true while the source is a plain number in n; false means that src holds a DbDateTime
    // to copy from.
    bool number = true;
    if (isInteger(st)) {
        n = static_cast<int64_t>(integerOf(src, st));
    } else {
        switch (st) {
            case numberValue:
                if (!truncateDouble(load<double>(src), n)) return DbErr_ConversionFailed;
                break;
            case currencyValue: n = load<int64_t>(src) / 10000; break;
            case decimalValue:
                if (!plat::DecimalToInt64(load<plat::Decimal>(src), n)) return DbErr_ConversionFailed;
                break;
            case dateValue: case timeValue: case datetimeValue: number = false; break;
            default: return DbErr_ConversionFailed;  // boolean, text, blob, pointer, interface
        }
    }
    if (tt == timeValue) {
        // A time belongs to no day, which -1 expresses.
        out.dayNumber = -1;
        if (number) {
            out.secondsOfDay = static_cast<int32_t>(static_cast<uint32_t>(n));
        } else if (st == dateValue) {
            // A plain date has no time of day, so it converts to midnight.
            out.secondsOfDay = 0;
        } else {
            DbDateTime in = load<DbDateTime>(src);
            out.secondsOfDay = in.secondsOfDay;
            out.nanoseconds = in.nanoseconds;
            // A time source is taken over whole, including its own day number.
            if (st == timeValue) out = in;
        }
    } else {
        if (number) {
            out.dayNumber = static_cast<int32_t>(static_cast<uint32_t>(n));
            // A number supplies only the day; -1 marks the time of day as missing, and timeText
            // then gives empty text for it.
            out.secondsOfDay = -1;
        } else {
            out = load<DbDateTime>(src);
        }
        if (tt == dateValue) {
            // Dropping the time part makes date-times of the same day convert to the same date.
            out.secondsOfDay = -1;
            out.nanoseconds = 0;
        }
    }
    store<DbDateTime>(target, out);
    return DbErr_NoError;
}

int32_t toDecimal(const void* src, uint32_t st, void* target) {
    plat::Decimal d;
    if (isInteger(st)) {
        // Unsigned 64-bit values take their own path, because those above the signed maximum would
        // turn negative in the cast.
        d = st == int64uValue ? plat::DecimalFromUInt64(load<uint64_t>(src))
                              : plat::DecimalFromInt64(static_cast<int64_t>(integerOf(src, st)));
    } else {
        switch (st) {
            case numberValue:
                if (!plat::DecimalFromDouble(load<double>(src), d)) return DbErr_ConversionFailed;
                break;
            case currencyValue: d = plat::DecimalFromCurrency(load<int64_t>(src)); break;
            case stringValue:
                // Tested before parsing, so an empty text gives 0 as it does for currency, while
                // other unreadable text is refused.
                if (isEmptyText(src)) {
                    d = plat::DecimalFromInt64(0);
                } else if (!plat::DecimalFromString(static_cast<const char16_t*>(src), d)) {
                    return DbErr_ConversionFailed;
                }
                break;
            case booleanValue: d = plat::DecimalFromInt64(load<int16_t>(src)); break;
            case dateValue: case datetimeValue:
                d = plat::DecimalFromInt64(load<DbDateTime>(src).dayNumber);
                break;
            case pointerValue: case interfacePtrValue:
                // The address stays unsigned here too, so its top bit is not taken for a sign.
                d = plat::DecimalFromUInt64(static_cast<uint64_t>(pointerBitsOf(src)));
                break;
            case timeValue: d = plat::DecimalFromInt64(load<DbDateTime>(src).secondsOfDay); break;
            default: return DbErr_ConversionFailed;
        }
    }
    // The only write to the target, so the failure returns above leave it unchanged.
    store<plat::Decimal>(target, d);
    return DbErr_NoError;
}

// Builds the complete text first and cuts it to the target only at the end. Cutting is not
// reported: the status is DbErr_NoError even when characters were lost.
int32_t toText(const void* src, uint32_t st, void* target, uint32_t targetSize) {
    std::u16string text;
    if (isInteger(st)) {
        text = decimalText(integerOf(src, st));
    } else {
        switch (st) {
            case booleanValue: text = load<int16_t>(src) != 0 ? u"1" : u"0"; break;
            case pointerValue: case interfacePtrValue: text = decimalText(pointerBitsOf(src)); break;
            case numberValue: {
                double d = load<double>(src);
                double magnitude = std::fabs(d);
                // Zero is tested separately because it lies below the lower limit but is valid.
                // Infinity, NaN and magnitudes outside 1e-75 to 1e75 are refused.
                if (!std::isfinite(d) || (d != 0 && (magnitude < 1e-75 || magnitude > 1e75)))
                    return DbErr_ConversionFailed;
                text = Morlib206::SWCharStringConv::ToString(d, 2);
                if (text.empty()) return DbErr_ConversionFailed;
                break;
            }
            case currencyValue: text = plat::CurrencyToString(load<int64_t>(src)); break;
            case decimalValue: text = plat::DecimalToString(load<plat::Decimal>(src)); break;
            case dateValue: text = dateText(load<DbDateTime>(src)); break;
            case timeValue: text = timeText(load<DbDateTime>(src)); break;
            case datetimeValue: {
                DbDateTime dt = load<DbDateTime>(src);
                text = dateText(dt);
                std::u16string time = timeText(dt);
                // The blank is added only between two parts, so a date-time without a time does
                // not end in one.
                if (!text.empty() && !time.empty()) text += u" ";
                text += time;
                break;
            }
            case stringValue:
                // convert copies text to text itself and returns before it dispatches, so arriving
                // here means that the order of its steps was broken.
                DB_ASSERT_FALSE();
                return DbErr_Unexpected;
            default: return DbErr_ConversionFailed;
        }
    }
    if (targetSize > 1) writeTruncated(text, target, targetSize);
    return DbErr_NoError;
}

}  // namespace

namespace {

// The common path of all conversions. It checks the arguments, treats memo as string, checks the
// target size, copies equal types directly, widens UTF-8 sources and then dispatches on the target
// type. The helpers rely on these steps and do not repeat them.
int32_t convert(const void* source, uint32_t sourceType, uint32_t flags, void* target,
                uint32_t targetType, uint32_t targetSize) {
    if (!source || targetType == blobValue || targetType == unknownValue) {
        DB_ASSERT_FALSE();
        return DbErr_InvalidArgument;
    }
    // A missing target cannot receive anything; refuse it rather than write through null.
    if (!target) return DbErr_InvalidArgument;
    // From here on memo and string are one type, which is why the helpers test for stringValue
    // alone. It has to happen before the types are compared.
    if (sourceType == memoValue) sourceType = stringValue;
    if (targetType == memoValue) targetType = stringValue;
    // Covers the type numbers up to int64uValue plus the two pointer kinds. It is tested first
    // below, so that the size functions are not asked about other types.
    const bool targetKnown = targetType <= int64uValue || targetType == pointerValue ||
                             targetType == interfacePtrValue;
    // Only fixed-size targets can be too small; text targets are cut to fit instead.
    if (targetKnown && DbIsFixedSizeType(targetType) && targetSize < DbFixedSizeOf(targetType))
        return DbErr_BufferTooSmall;

    // The flag counts for text sources only; with other source types it has no effect.
    const bool narrow = sourceType == stringValue && (flags & DbConvert_NarrowSource);
    if (sourceType == targetType) {
        if (sourceType == stringValue) {
            if (narrow)
                writeTruncated(plat::Utf8ToUtf16(static_cast<const char*>(source)), target, targetSize);
            else
                writeTruncated(static_cast<const char16_t*>(source), target, targetSize);
            return DbErr_NoError;
        }
        // Transit memos and types outside the known set have no plain copy here, so equal types
        // alone are not enough.
        if (sourceType == transitMemoValue || !targetKnown) {
            DB_ASSERT_FALSE();
            return DbErr_ConversionFailed;
        }
        return DbCopyDatumInto(sourceType, source, target);
    }

    // Declared outside the if because source points into this string until the helper has
    // returned.
    std::u16string wide;
    if (narrow) {
        wide = plat::Utf8ToUtf16(static_cast<const char*>(source));
        source = wide.c_str();
    }

    switch (targetType) {
        case int8sValue: case int8uValue: case int16sValue: case int16uValue: case int32sValue:
        case int32uValue: case booleanValue: case int64sValue: case int64uValue:
            return toInteger(source, sourceType, target, targetType);
        case numberValue: return toDouble(source, sourceType, target);
        case currencyValue: return toCurrency(source, sourceType, target);
        case dateValue: case timeValue: case datetimeValue:
            return toDateTime(source, sourceType, target, targetType);
        case decimalValue: return toDecimal(source, sourceType, target);
        case stringValue: return toText(source, sourceType, target, targetSize);
        // Pointer and interface targets accept only their own type, which was copied above, so any
        // other source ends here.
        default:
            DB_ASSERT_FALSE();
            return DbErr_ConversionFailed;
    }
}

}  // namespace

int32_t ConvertValue(const void* source, uint32_t sourceType, uint32_t flags, void* target,
                     uint32_t targetType, uint32_t targetSize) {
    // Work strings may throw when memory runs out; this turns that into a status code. Other
    // exceptions are not caught.
    try {
        return convert(source, sourceType, flags, target, targetType, targetSize);
    } catch (const std::bad_alloc&) {
        return DbErr_OutOfMemory;  // no room for a work text
    }
}

int32_t ConvertValueAlloc(const void* source, uint32_t sourceType, uint32_t flags, void** target,
                          uint32_t targetType) {
    // On success the caller owns the buffer. Text is allocated as char16_t[] and everything else
    // as unsigned char[], and the release must use the matching form. On failure the target stays
    // null.
    if (!target) return DbErr_InvalidArgument;
    *target = nullptr;
    const bool narrow = (flags & DbConvert_NarrowSource) != 0;
    // Wide text is copied directly at its full length. A null source is no error on this path and
    // gives a null target, while the other conversions refuse it.
    if (isText(sourceType) && isText(targetType) && !narrow) {
        *target = CopyWideString(static_cast<const char16_t*>(source));
        return source && !*target ? DbErr_OutOfMemory : DbErr_NoError;
    }
    if (!source || targetType == blobValue || targetType == unknownValue) return DbErr_InvalidArgument;

    size_t size;
    if (isText(targetType)) {
        if (isText(sourceType)) {
            // The byte count is enough for UTF-8 sources, because no sequence yields more UTF-16
            // units than it has bytes: four bytes give two units, and a bad byte gives one.
            size_t chars = narrow ? std::strlen(static_cast<const char*>(source))
                                  : std::char_traits<char16_t>::length(static_cast<const char16_t*>(source));
            // Two bytes per unit plus the terminator: "abc" needs 8.
            size = (chars + 1) * 2;
        } else {
            // Room for 63 characters and the terminator; writeTruncated cuts a longer text to
            // that.
            size = 128;
        }
    } else {
        const bool known = targetType <= int64uValue || targetType == pointerValue ||
                           targetType == interfacePtrValue;
        if (!known) {
            DB_ASSERT_FALSE();
            return DbErr_ConversionFailed;
        }
        size = DbFixedSizeOf(targetType);
    }
    // The empty parentheses zero the buffer, so bytes that the conversion does not write are
    // defined.
    void* buffer = isText(targetType)
                       ? static_cast<void*>(new (std::nothrow) char16_t[size / 2]())
                       : static_cast<void*>(new (std::nothrow) unsigned char[size]());
    if (!buffer) return DbErr_OutOfMemory;
    int32_t status = ConvertValue(source, sourceType, flags, buffer, targetType, static_cast<uint32_t>(size));
    if (status != DbErr_NoError) {
        // Nothing was written that the datum would own: free only the buffer.
        if (isText(targetType))
            delete[] static_cast<char16_t*>(buffer);
        else
            delete[] static_cast<unsigned char*>(buffer);
        return status;
    }
    *target = buffer;
    return DbErr_NoError;
}

int CompareNoCase(const char16_t* a, const char16_t* b) {
    // Two null texts are equal, and a null text sorts before any other, even an empty one.
    if (!a || !b) return a == b ? 0 : (a ? 1 : -1);
    int r = plat::CompareNoCase(a, b);
    return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

void IntToWideString(uint32_t value, char16_t* buffer, uint32_t bufferChars, uint32_t radix) {
    if (!buffer || bufferChars == 0) return;
    // Set first, so a refused radix or a short buffer leaves an empty text and not old contents.
    buffer[0] = u'\0';
    // std::to_chars requires a base from 2 to 36.
    if (radix < 2 || radix > 36) return;
    // Base 2 is the longest case, with 32 digits for a 32-bit value.
    char digits[33] = {};
    auto r = std::to_chars(digits, digits + sizeof digits, value, static_cast<int>(radix));
    const size_t n = static_cast<size_t>(r.ptr - digits);
    // A number that does not fit is left out entirely, since a cut one would read as another
    // value: 255 in base 16 is "ff" and needs 3 characters.
    if (n + 1 > bufferChars) return;
    for (size_t i = 0; i < n; ++i) buffer[i] = static_cast<char16_t>(digits[i]);
    buffer[n] = u'\0';
}
