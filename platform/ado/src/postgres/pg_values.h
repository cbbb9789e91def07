#pragma once
// How the server's values, in their text form, become the data layer's values and back.

#include "ado/provider.h"

#include <QByteArray>
#include <cstdint>
#include <optional>
#include <vector>

struct pg_result;

namespace ado::provider::pg {

// Type numbers of the server's built-in types the session reads.
namespace oid {
inline constexpr unsigned Bool = 16, Name = 19, Int8 = 20, Int2 = 21, Int4 = 23, Text = 25, Oid = 26,
                          Float4 = 700, Float8 = 701, Bpchar = 1042, Varchar = 1043, Date = 1082,
                          Timestamp = 1114, Numeric = 1700;
} // namespace oid

// How a column of a built-in type is read.
DataTypeEnum typeOfOid(unsigned typeOid);

// A NUMERIC's text as an amount of four decimals, scaled by 10,000; nothing when it has more
// decimals than that or lies beyond the amount's range.
std::optional<std::int64_t> scaledAmount(const char* text, int length);

// Appends one value read as `type`; a value that does not read so is kept as its text.
void storeValue(RowStore& out, const char* text, int length, DataTypeEnum type);

// Appends every row of a result, its columns read as `readAs` says.
void appendRows(const ::pg_result* result, const std::vector<DataTypeEnum>& readAs, RowStore& out);

// A value as the text of a statement's parameter; nothing for Null.
std::optional<QByteArray> parameterText(const vb::Variant& value);

} // namespace ado::provider::pg
