/*
 * Translates between PostgreSQL's text form of values and the data layer's own. Coming in,
 * typeOfOid picks a reading type for a column, appendRows walks the result and storeValue parses
 * each non-null field into the RowStore; a field that does not parse falls back to a double or to
 * its text instead of failing the read. Going out, parameterText writes a Variant as statement
 * text.
 */
#include "pg_values.h"

#include "../session_common.h"
#include "ado/quote.h"

#include <libpq-fe.h>

#include <charconv>
#include <cstdlib>
#include <string>

namespace ado::provider::pg {

// The result is a first choice for the column: storeValue may still keep a single NUMERIC as a
// double when it does not fit an amount. Unlisted types get adVariant, which storeValue passes on
// as text.
DataTypeEnum typeOfOid(unsigned typeOid)
{
    switch (typeOid) {
    case oid::Bool:
        return adBoolean;
    case oid::Int2:
    case oid::Int4:
    case oid::Int8:
    case oid::Oid:
        return adInteger;
    case oid::Numeric:
        return adCurrency;
    case oid::Float4:
    case oid::Float8:
        return adDouble;
    case oid::Text:
    case oid::Varchar:
    case oid::Bpchar:
    case oid::Name:
        return adVarWChar;
    case oid::Date:
    case oid::Timestamp:
        return adDate;
    default:
        return adVariant;
    }
}

// Gathers the digits on both sides of the point into one whole number, then pads to four decimals:
// "-12.5" gives 12, 125, 125000 and finally -125000. Zeros past the fourth decimal are let
// through, so "1.50000" is 15000.
std::optional<std::int64_t> scaledAmount(const char* p, int n)
{
    int i = 0;
    bool negative = false;
    if (i < n && (p[i] == '-' || p[i] == '+'))
        negative = p[i++] == '-';
    // Nineteen digits and four decimals at most fit in 128 bits with room to spare.
    __int128 v = 0;
    int digits = 0;
    for (; i < n && p[i] >= '0' && p[i] <= '9'; ++i, ++digits) {
        v = v * 10 + (p[i] - '0');
        // Bounds v before the scaling, so a long run of digits cannot overflow even 128 bits.
        if (v > static_cast<__int128>(INT64_MAX))
            return std::nullopt;
    }
    int decimals = 0;
    if (i < n && p[i] == '.') {
        for (++i; i < n && p[i] >= '0' && p[i] <= '9'; ++i) {
            if (decimals < 4) {
                v = v * 10 + (p[i] - '0');
                ++decimals;
            } else if (p[i] != '0') {
                return std::nullopt; // a fifth decimal: no amount
            }
        }
    }
    if (i != n || (digits == 0 && decimals == 0))
        return std::nullopt; // NaN, Infinity
    for (; decimals < 4; ++decimals)
        v *= 10;
    if (negative)
        v = -v;
    // Scaling narrows the range: the largest amount that passes is 922337203685477.5807.
    if (v > INT64_MAX || v < INT64_MIN)
        return std::nullopt;
    return static_cast<std::int64_t>(v);
}

namespace {

std::optional<double> doubleOf(const char* p, int n)
{
    double d = 0;
    const auto [end, ec] = std::from_chars(p, p + n, d);
    if (ec == std::errc() && end == p + n)
        return d;
    // Infinity, -Infinity, NaN: the C library reads the server's spelling.
    const std::string s(p, static_cast<size_t>(n));
    char* stop = nullptr;
    // The copy supplies the terminator strtod needs. Numbers too large for from_chars also come
    // here and become infinity.
    d = std::strtod(s.c_str(), &stop);
    if (stop && *stop == '\0' && !s.empty())
        return d;
    return std::nullopt;
}

} // namespace

void storeValue(RowStore& out, const char* p, int n, DataTypeEnum type)
{
    switch (type) {
    case adInteger:
    case adSmallInt:
    case adBigInt: {
        long long v = 0;
        const auto [end, ec] = std::from_chars(p, p + n, v);
        if (ec == std::errc() && end == p + n)
            return out.addLong(v);
        // Whole numbers beyond 64 bits, such as 9223372036854775808, and text with a fraction end
        // up as doubles.
        if (const auto d = doubleOf(p, n))
            return out.addDouble(*d);
        break;
    }
    case adCurrency:
        if (const auto scaled = scaledAmount(p, n))
            return out.addCurrency(*scaled);
        if (const auto d = doubleOf(p, n))
            return out.addDouble(*d); // more decimals than an amount has, or beyond its range
        break;
    case adDouble:
        if (const auto d = doubleOf(p, n))
            return out.addDouble(*d);
        break;
    case adBoolean:
        // A flag (0 or 1) or the server's own t/f.
        if (n == 1 && (p[0] == 't' || p[0] == 'f'))
            return out.addBool(p[0] == 't');
        if (const auto d = doubleOf(p, n))
            return out.addBool(*d != 0);
        break;
    case adDate: {
        std::int64_t ms = 0;
        if (parseIsoDate(reinterpret_cast<const unsigned char*>(p), n, ms))
            return out.addDateMsecs(ms);
        break;
    }
    default:
        break;
    }
    out.addUtf8(p, n);
}

void appendRows(const PGresult* r, const std::vector<DataTypeEnum>& readAs, RowStore& out)
{
    const int ncol = static_cast<int>(readAs.size());
    const int rows = PQntuples(r);
    out.reserveRows(out.rowCount() + rows);
    for (int row = 0; row < rows; ++row)
        for (int i = 0; i < ncol; ++i) {
            // PQgetvalue gives an empty string for a null, so without this test a null and an
            // empty text would look alike.
            if (PQgetisnull(r, row, i))
                out.addNull();
            else
                storeValue(out, PQgetvalue(r, row, i), PQgetlength(r, row, i), readAs[static_cast<size_t>(i)]);
        }
}

std::optional<QByteArray> parameterText(const vb::Variant& v)
{
    using T = vb::Variant::Type;
    switch (v.type()) {
    case T::Empty:
    case T::Null:
        return std::nullopt;
    case T::Long:
        return QByteArray::number(static_cast<qlonglong>(*v.longIf()));
    case T::Double: {
        char buf[32];
        // Writes the shortest text that reads back as the same double.
        const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, *v.doubleIf());
        return ec == std::errc() ? QByteArray(buf, static_cast<qsizetype>(end - buf)) : QByteArray("NaN");
    }
    case T::Currency: {
        const std::int64_t units = v.currencyIf()->scaled();
        // Negating as unsigned also works for the most negative amount, whose magnitude does not
        // fit a signed 64-bit integer. The sign is written apart because -500 units has a whole
        // part of 0; with the padding the text is "-0.0500".
        const std::uint64_t magnitude = units < 0 ? 0 - static_cast<std::uint64_t>(units) : static_cast<std::uint64_t>(units);
        QByteArray s = units < 0 ? QByteArray("-") : QByteArray();
        s += QByteArray::number(static_cast<qulonglong>(magnitude / vb::Currency::Scale));
        s += '.';
        s += QByteArray::number(static_cast<qulonglong>(magnitude % vb::Currency::Scale)).rightJustified(4, '0');
        return s;
    }
    case T::String:
        return v.stringIf()->toUtf8();
    case T::Date:
        return isoDateText(*v.dateIf()).toUtf8();
    case T::Boolean:
        return QByteArray(*v.boolIf() ? "1" : "0");
    }
    return std::nullopt;
}

} // namespace ado::provider::pg
