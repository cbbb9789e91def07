// The query builder the XML driver loads by name.
//
// It writes a SELECT list, a FROM list, a WHERE clause from the record-selection tree and
// an ORDER BY list; names are put between the caller's quote characters (when it gives
// any) and literal values are written so that no text can end its quotes early. Join trees,
// grouping and top-N lists are left to the data server.
//
// Ranges: a bound's option 0 includes the bound, 1 excludes it, 2 means no bound.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include "querybuilderentrypoints.h"

// C linkage keeps the names unmangled, so they can be looked up by name; default visibility
// exports them even in a build that hides symbols.
#define QB_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

constexpr int32_t kOk = 0;
constexpr int32_t kInvalidArgument = 12;
constexpr int32_t kNotImplemented = 13;
constexpr int32_t kConversionFailed = 600;

// A text of this library, freed by QbFreeString / QbFreeQuery.
char16_t* Dup(const std::u16string& s) {
  // Running out of memory gives null here instead of an exception, so callers have to allow for a
  // null text.
  auto* out = new (std::nothrow) char16_t[s.size() + 1];
  if (out == nullptr) return nullptr;
  std::memcpy(out, s.data(), s.size() * sizeof(char16_t));
  out[s.size()] = u'\0';
  return out;
}

// Widens byte by byte, which is right only for ASCII input.
std::u16string Ascii(const char* s) { return std::u16string(s, s + std::strlen(s)); }

// The result belongs to the caller and is released through QbFreeErrorInfo. It may be null, or
// carry a null errmsg, when memory runs out.
QbErrorInfo* MakeError(int32_t code, const char* text) {
  auto* e = new (std::nothrow) QbErrorInfo{nullptr, code, nullptr, 0};
  if (e != nullptr) e->errmsg = Dup(Ascii(text));
  return e;
}

// Follows the childError chain; the next pointer is read before the node that holds it is deleted.
void FreeErrors(QbErrorInfo* e) {
  while (e != nullptr) {
    QbErrorInfo* next = e->childError;
    delete[] e->errmsg;
    delete e;
    e = next;
  }
}

// Julian day number minus one to a calendar date: Gregorian from 1582-10-15, Julian before.
void DateOf(int32_t dayNumber, int& year, int& month, int& day) {
  // The addition is done in 64 bits, so the largest day number does not overflow.
  const int64_t jdn = int64_t{dayNumber} + 1;
  int64_t b = 0;
  int64_t c = 0;
  if (jdn >= 2299161) {
    // Gregorian branch: 146097 days make 400 years, so b counts whole centuries and c is the day
    // within the century. The Julian branch needs no century step and leaves b at 0.
    const int64_t a = jdn + 32044;
    b = (4 * a + 3) / 146097;
    c = a - 146097 * b / 4;
  } else {
    c = jdn + 32082;
  }
  // Years are counted from March, which puts the leap day at the end: d is the year, e the day
  // within it and m the month, with 0 for March. Day number 2451544 gives b 67, c 36465, d 99, e
  // 306 and m 10, which is 2000-01-01.
  const int64_t d = (4 * c + 3) / 1461;
  const int64_t e = c - 1461 * d / 4;
  const int64_t m = (5 * e + 2) / 153;
  day = static_cast<int>(e - (153 * m + 2) / 5 + 1);
  month = static_cast<int>(m + 3 - 12 * (m / 10));
  // m / 10 is 1 only for January and February, which belong to the next calendar year.
  year = static_cast<int>(100 * b + d - 4800 + m / 10);
}

std::u16string DateText(const DbDateTime& t) {
  int y = 0, m = 0, d = 0;
  DateOf(t.dayNumber, y, m, d);
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", y, m, d);
  return Ascii(buf);
}

std::u16string TimeText(const DbDateTime& t) {
  char buf[32];
  // A negative count is written as 00:00:00. A count of 45296 gives 12:34:56.
  const int s = t.secondsOfDay < 0 ? 0 : t.secondsOfDay;
  std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", s / 3600, s / 60 % 60, s % 60);
  return Ascii(buf);
}

// Doubles each apostrophe, so O'Brien becomes 'O''Brien'. A null text gives the empty literal ''.
std::u16string Quoted(const char16_t* text) {
  std::u16string out = u"'";
  for (const char16_t* p = text; p != nullptr && *p != u'\0'; ++p) {
    if (*p == u'\'') out += u'\'';
    out += *p;
  }
  out += u'\'';
  return out;
}

// The format must consume exactly one double; output beyond 63 characters would be cut.
std::u16string Number(const char* format, double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, format, v);
  return Ascii(buf);
}

std::u16string Integer(long long v) { return Ascii(std::to_string(v).c_str()); }
// Kept apart from Integer because values above the signed 64-bit maximum would turn negative
// there.
std::u16string Unsigned(unsigned long long v) { return Ascii(std::to_string(v).c_str()); }

// The 96-bit decimal: reserved word, scale, sign, high 32 bits, low 64 bits.
bool DecimalText(const void* datum, std::u16string& out) {
  // The fields are picked by byte offset and copied with memcpy, so the datum needs no alignment;
  // both integers are read in the machine's byte order.
  const auto* bytes = static_cast<const unsigned char*>(datum);
  const unsigned scale = bytes[2];
  const bool negative = (bytes[3] & 0x80) != 0;
  uint32_t hi = 0;
  uint64_t lo = 0;
  std::memcpy(&hi, bytes + 4, 4);
  std::memcpy(&lo, bytes + 8, 8);
  // This also bounds the zero padding below, since the scale byte could otherwise ask for up to
  // 255 places.
  if (scale > 28) return false;
  unsigned __int128 v = (static_cast<unsigned __int128>(hi) << 64) | lo;
  std::string digits;
  // The body runs at least once, so the value 0 still yields a digit.
  do {
    digits.insert(digits.begin(), static_cast<char>('0' + static_cast<int>(v % 10)));
    v /= 10;
  } while (v != 0);
  while (digits.size() <= scale) digits.insert(digits.begin(), '0');
  // The padding guarantees a digit before the point: 5 with scale 2 becomes 005, then 0.05.
  if (scale > 0) digits.insert(digits.end() - scale, '.');
  // The sign goes in last, otherwise the padding zeros would land in front of it.
  if (negative) digits.insert(digits.begin(), '-');
  out = Ascii(digits.c_str());
  return true;
}

// A single datum as SQL literal text.
bool LiteralOf(uint32_t type, const void* datum, std::u16string& out) {
  // A missing datum counts as SQL NULL, whatever its type, and is not an error.
  if (datum == nullptr) {
    out = u"NULL";
    return true;
  }
  switch (type) {
    case int8sValue: out = Integer(*static_cast<const int8_t*>(datum)); return true;
    case int8uValue: out = Integer(*static_cast<const uint8_t*>(datum)); return true;
    case int16sValue: out = Integer(*static_cast<const int16_t*>(datum)); return true;
    case int16uValue: out = Integer(*static_cast<const uint16_t*>(datum)); return true;
    case int32sValue: out = Integer(*static_cast<const int32_t*>(datum)); return true;
    case int32uValue: out = Integer(*static_cast<const uint32_t*>(datum)); return true;
    case int64sValue: out = Integer(*static_cast<const int64_t*>(datum)); return true;
    case int64uValue: out = Unsigned(*static_cast<const uint64_t*>(datum)); return true;
    case booleanValue: out = *static_cast<const int16_t*>(datum) != 0 ? u"1" : u"0"; return true;
    case numberValue: {
      const double v = *static_cast<const double*>(datum);
      // Infinity and NaN have no numeric literal in SQL.
      if (!std::isfinite(v)) return false;
      // Seventeen significant digits are enough to read back the same double.
      out = Number("%.17g", v);
      return true;
    }
    case currencyValue: {
      const int64_t v = *static_cast<const int64_t*>(datum);
      // Negating in unsigned arithmetic keeps the lowest 64-bit value valid, which has no positive
      // counterpart in int64_t.
      const uint64_t mag = v < 0 ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
      char buf[48];
      // The amount is in ten-thousandths; the padding to four digits keeps inner zeros, so 10005
      // becomes 1.0005 and -12345 becomes -1.2345.
      std::snprintf(buf, sizeof buf, "%s%llu.%04llu", v < 0 ? "-" : "",
                    static_cast<unsigned long long>(mag / 10000),
                    static_cast<unsigned long long>(mag % 10000));
      out = Ascii(buf);
      return true;
    }
    case stringValue:
    case memoValue:
    case transitMemoValue: out = Quoted(static_cast<const char16_t*>(datum)); return true;
    case dateValue: {
      const auto& t = *static_cast<const DbDateTime*>(datum);
      // Dates and times use the ODBC escape forms {d}, {t} and {ts}, which leave the native syntax
      // to the driver.
      out = u"{d '" + DateText(t) + u"'}";
      return true;
    }
    case timeValue: {
      const auto& t = *static_cast<const DbDateTime*>(datum);
      out = u"{t '" + TimeText(t) + u"'}";
      return true;
    }
    case datetimeValue: {
      const auto& t = *static_cast<const DbDateTime*>(datum);
      out = u"{ts '" + DateText(t) + u" " + TimeText(t) + u"'}";
      return true;
    }
    case decimalValue: return DecimalText(datum, out);
    default: return false;
  }
}

// Renders the parts of a query with the caller's options, which are held by reference and must
// outlive the builder. Methods that return bool use false for "cannot be written as SQL"; callers
// pass that up, so no condition is silently dropped.
struct Builder {
  const QueryBuilderOptions& options;

  // A quoted name doubles the closing quote inside it, so a name cannot end its quotes early.
  std::u16string name(const char16_t* text) const {
    // Without an opening quote the name goes out as it is, and a null name becomes empty text.
    if (options.openQuote == 0) return text != nullptr ? text : u"";
    // A missing closing quote falls back to the opening one. With [ and ] the name a]b becomes
    // [a]]b].
    const char16_t close = options.closeQuote != 0 ? options.closeQuote : options.openQuote;
    std::u16string out(1, options.openQuote);
    for (const char16_t* p = text; p != nullptr && *p != u'\0'; ++p) {
      if (*p == close) out += close;
      out += *p;
    }
    out += close;
    return out;
  }

  // The alias is added only when it is set and differs from the table name; the comparison is
  // case-sensitive.
  std::u16string table(const DbTableInfo* t) const {
    std::u16string out = name(t->tableName);
    if (t->alias != nullptr && *t->alias != u'\0' && std::u16string(t->alias) != t->tableName)
      out += u" " + name(t->alias);
    return out;
  }

  std::u16string field(const DbFieldInfo* f) const {
    // An expression field is already SQL text, so it gets neither quotes nor a table prefix.
    if (f->fieldKind == DbFieldKind_SqlExpression && f->expression != nullptr) return f->expression;
    std::u16string out;
    if (f->table != nullptr) {
      // Once a table has an alias in the FROM list, its columns have to be addressed through that
      // alias.
      const char16_t* owner = f->table->alias != nullptr && *f->table->alias != u'\0'
                                  ? f->table->alias
                                  : f->table->tableName;
      out += name(owner);
      out += options.nameSeparator != 0 ? options.nameSeparator : u'.';
    }
    out += name(f->name);
    return out;
  }

  bool value(const DbValue* v, std::u16string& out) const {
    if (v == nullptr || v->valueKind != DbSingleValueKind) return false;
    return LiteralOf(v->dataType, v->value, out);
  }

  // Appends one side of a range to out and joins it with AND when out already holds the other
  // side. True with nothing appended means that this side is open; false means that its value has
  // no literal form.
  bool bound(const std::u16string& col, const char16_t* op, const DbValue* v, uint32_t option,
             std::u16string& out) const {
    if (option == 2 || v == nullptr || v->valueKind == DbNullValueKind) return true;
    std::u16string lit;
    if (!value(v, lit)) return false;
    if (!out.empty()) out += u" AND ";
    // Only option 1 leaves out the equals sign: a start of 5 gives "col >= 5" with option 0 and
    // "col > 5" with option 1.
    out += col + u" " + op + (option == 1 ? u"" : u"=") + u" " + lit;
    return true;
  }

  // Turns one condition into SQL. The order of the tests matters: null checks need no value, lists
  // and ranges are taken for equality operators only, and what remains must be a single value.
  bool range(const DbRangeInfo* r, std::u16string& out) const {
    if (r == nullptr || r->field == nullptr) return false;
    const std::u16string col = field(r->field);
    const DbValue* v = r->value;
    // Indexed directly by the operator number, so the order of these texts must match the operator
    // constants.
    static const char16_t* const kOps[] = {u"=", u"<>", u"<", u">=", u">", u"<="};
    const uint32_t op = r->selectionOperator;
    if (op == dbSelectIfIsNull) return out = col + u" IS NULL", true;
    if (op == dbSelectIfNotIsNull) return out = col + u" IS NOT NULL", true;
    if (v == nullptr) return false;
    if (v->valueKind == DbMultipleValuesKind && (op == dbSelectIfEqual || op == dbSelectIfNotEqual)) {
      const auto* list = static_cast<const DbValueList*>(v->value);
      // An empty list is refused because IN () is not valid SQL.
      if (list == nullptr || list->nValues == 0) return false;
      std::u16string items;
      for (uint32_t i = 0; i < list->nValues; ++i) {
        std::u16string lit;
        if (!value(list->values[i], lit)) return false;
        if (i > 0) items += u", ";
        items += lit;
      }
      out = col + (op == dbSelectIfEqual ? u" IN (" : u" NOT IN (") + items + u")";
      return true;
    }
    if (v->valueKind == DbRangeValueKind && (op == dbSelectIfEqual || op == dbSelectIfNotEqual)) {
      const auto* rv = static_cast<const DbRangeValue*>(v->value);
      if (rv == nullptr) return false;
      std::u16string both;
      if (!bound(col, u">", rv->startValue, rv->startOption, both)) return false;
      if (!bound(col, u"<", rv->endValue, rv->endOption, both)) return false;
      // With both sides open the condition holds for all rows; its negation, NOT (1 = 1), matches
      // none.
      if (both.empty()) both = u"1 = 1";
      // The parentheses make NOT cover both comparisons and not just the first.
      out = op == dbSelectIfEqual ? u"(" + both + u")" : u"NOT (" + both + u")";
      return true;
    }
    std::u16string lit;
    // This test also keeps the index inside kOps. A list or range value that reaches this point is
    // refused by value().
    if (op <= dbSelectIfNotGreaterThan) {
      if (!value(v, lit)) return false;
      out = col + u" " + kOps[op] + u" " + lit;
      return true;
    }
    if (op == dbSelectIfLike || op == dbSelectIfNotLike || op == dbSelectIfStartWith ||
        op == dbSelectIfNotStartWith) {
      if (v->valueKind != DbSingleValueKind || v->value == nullptr ||
          (v->dataType != stringValue && v->dataType != memoValue))
        return false;
      std::u16string pattern = static_cast<const char16_t*>(v->value);
      // "Starts with" is written as LIKE: Ab becomes 'Ab%'. The percent sign is added before
      // quoting so that it ends up inside the literal.
      if (op == dbSelectIfStartWith || op == dbSelectIfNotStartWith) pattern += u"%";
      const bool negated = op == dbSelectIfNotLike || op == dbSelectIfNotStartWith;
      out = col + (negated ? u" NOT LIKE " : u" LIKE ") + Quoted(pattern.c_str());
      return true;
    }
    return false;
  }

  // Bounded by the tree's depth; a tree deeper than this is refused.
  bool tree(const DbFieldRangeNode* n, std::u16string& out, int depth = 0) const {
    if (n == nullptr || depth > 64) return false;
    if (n->nodeKind == DbFieldRange_RangeInfoNode) return range(n->rangeInfo, out);
    if (n->nodeKind != DbFieldRange_AndNode && n->nodeKind != DbFieldRange_OrNode) return false;
    // A group without children has no SQL form, so it is refused.
    if (n->nRangeNodes == 0 || n->rangeNodes == nullptr) return false;
    const char16_t* joiner = n->nodeKind == DbFieldRange_AndNode ? u" AND " : u" OR ";
    std::u16string parts;
    for (uint32_t i = 0; i < n->nRangeNodes; ++i) {
      std::u16string part;
      // One child that cannot be written fails the whole tree; leaving it out would change which
      // rows are selected.
      if (!tree(n->rangeNodes[i], part, depth + 1)) return false;
      if (i > 0) parts += joiner;
      parts += part;
    }
    // Parentheses keep the grouping when AND and OR are nested, as in "(a = 1 OR b = 2) AND c = 3"
    // inside the outer pair. A single child needs none.
    out = n->nRangeNodes == 1 ? parts : u"(" + parts + u")";
    return true;
  }
};

}  // namespace

// The library keeps no state between calls, so there is nothing to set up here or to release in
// QbTerminate.
QB_EXPORT int32_t QbInitialize(const DbInitializationInfo* /*info*/, const char16_t* /*locale*/) {
  return kOk;
}

QB_EXPORT int32_t QbTerminate(void) { return kOk; }

QB_EXPORT int32_t QbGenerateQuery(const char16_t* /*serverName*/, const char16_t* /*dialect*/,
                                  const DbQueryDefinition* def, uint32_t /*commandFlags*/,
                                  const QueryBuilderOptions* options, QbQuery** query,
                                  QbErrorInfo** error) {
  // The outputs are cleared before any check, so an early return does not leave the caller with
  // stale pointers.
  if (query != nullptr) *query = nullptr;
  if (error != nullptr) *error = nullptr;
  if (def == nullptr || options == nullptr || query == nullptr) return kInvalidArgument;
  const Builder b{*options};
  // Returns the code it is given, so a failing step can report and leave in one statement; the
  // message is built only when the caller passed a place for it.
  auto fail = [&](int32_t code, const char* text) {
    if (error != nullptr) *error = MakeError(code, text);
    return code;
  };

  std::u16string select;
  for (uint32_t i = 0; i < def->nRequiredFields && def->requiredFields != nullptr; ++i) {
    if (def->requiredFields[i] == nullptr) return fail(kInvalidArgument, "A required field is missing.");
    if (!select.empty()) select += u", ";
    select += b.field(def->requiredFields[i]);
  }
  // No required fields, or a null field array, means all columns.
  if (select.empty()) select = u"*";
  if (def->selectDistinctRecords != 0) select = u"DISTINCT " + select;

  std::u16string from;
  for (uint32_t i = 0; i < def->nTables && def->tables != nullptr; ++i) {
    if (def->tables[i] == nullptr) return fail(kInvalidArgument, "A table is missing.");
    if (!from.empty()) from += u", ";
    from += b.table(def->tables[i]);
  }

  std::u16string where;
  // No tree means no filter, but a tree that cannot be written fails the query instead of
  // returning unfiltered rows.
  if (def->rangeInfoTree != nullptr && !b.tree(def->rangeInfoTree, where))
    return fail(kConversionFailed, "The record selection cannot be written as SQL.");

  std::u16string orderBy;
  for (uint32_t i = 0; i < def->nSortFields && def->sortFields != nullptr; ++i) {
    const DbSortFieldInfo* s = def->sortFields[i];
    if (s == nullptr || s->field == nullptr) return fail(kInvalidArgument, "A sort field is missing.");
    if (!orderBy.empty()) orderBy += u", ";
    orderBy += b.field(s->field) + (s->ascending != 0 ? u" ASC" : u" DESC");
  }

  auto* q = new (std::nothrow) QbQuery;
  if (q == nullptr) return fail(10, "Out of memory.");
  q->selectList = Dup(select);
  // A null clause tells the caller that the part is absent, as opposed to an empty text.
  q->fromClause = from.empty() ? nullptr : Dup(from);
  q->whereClause = where.empty() ? nullptr : Dup(where);
  q->orderByClause = orderBy.empty() ? nullptr : Dup(orderBy);
  *query = q;
  return kOk;
}

// Releases the structure together with its texts. Deleting a null text does nothing, so absent
// clauses need no test.
QB_EXPORT int32_t QbFreeQuery(QbQuery* q) {
  if (q == nullptr) return kOk;
  for (char16_t* t : {q->selectList, q->fromClause, q->whereClause, q->groupByClause,
                      q->havingClause, q->orderByClause, q->extraClause, q->commandOverride})
    delete[] t;
  delete q;
  return kOk;
}

QB_EXPORT int32_t QbFreeErrorInfo(QbErrorInfo* error) {
  FreeErrors(error);
  return kOk;
}

QB_EXPORT int32_t QbConvertValueToString(const char16_t* /*serverName*/,
                                         const char16_t* /*dialect*/, const DbValue* value,
                                         uint32_t /*word1*/, uint32_t /*word2*/, uint16_t /*flag*/,
                                         char16_t** text, QbErrorInfo** error) {
  if (text != nullptr) *text = nullptr;
  if (error != nullptr) *error = nullptr;
  if (value == nullptr || text == nullptr) return kInvalidArgument;
  std::u16string out;
  // Lists and ranges have no single literal and are refused. A single value with a null datum
  // succeeds and gives NULL.
  if (value->valueKind != DbSingleValueKind || !LiteralOf(value->dataType, value->value, out)) {
    if (error != nullptr) *error = MakeError(kConversionFailed, "The value cannot be written as SQL.");
    return kConversionFailed;
  }
  *text = Dup(out);
  return *text != nullptr ? kOk : 10;
}

// The array form of delete matches the new[] in Dup; texts from another allocator must not be
// passed in.
QB_EXPORT int32_t QbFreeString(char16_t* text) {
  delete[] text;
  return kOk;
}

// Clears its outputs although it does no work, so a caller that ignores the status sees zero
// qualifiers.
QB_EXPORT int32_t QbExtractTableQualifiers(const char16_t*, const char16_t*, const char16_t*,
                                           uint32_t* count, char16_t*** qualifiers) {
  if (count != nullptr) *count = 0;
  if (qualifiers != nullptr) *qualifiers = nullptr;
  return kNotImplemented;
}

// The texts go first, because the array that holds their pointers is deleted last. A null array is
// accepted with any count.
QB_EXPORT int32_t QbFreeStringArray(uint32_t count, char16_t** texts) {
  for (uint32_t i = 0; texts != nullptr && i < count; ++i) delete[] texts[i];
  delete[] texts;
  return kOk;
}

QB_EXPORT int32_t QbBuildFilterString(const char16_t*, const char16_t*, const DbFieldRangeNode*,
                                      char16_t** text, QbErrorInfo** error) {
  if (text != nullptr) *text = nullptr;
  if (error != nullptr) *error = nullptr;
  return kNotImplemented;
}
