/*
 * Holds the driver's own copy of a built query's clauses and joins them into one command text. It
 * also prepares the options sent with a query request.
 */
#include "sqlstatement.h"

#include <new>
#include <string>

#include "logger.h"

namespace {

bool HasText(const char16_t* t) { return t != nullptr && *t != u'\0'; }

}  // namespace

DbSqlStatement::DbSqlStatement(const QbQuery& query)
    : selectList(CopyWideString(query.selectList)),
      fromClause(CopyWideString(query.fromClause)),
      whereClause(CopyWideString(query.whereClause)),
      groupByClause(CopyWideString(query.groupByClause)),
      havingClause(CopyWideString(query.havingClause)),
      orderByClause(CopyWideString(query.orderByClause)),
      extraClause(CopyWideString(query.extraClause)),
      commandOverride(CopyWideString(query.commandOverride)) {}

// Each text was allocated by the constructor's CopyWideString calls, so this object alone frees
// them and the library's query may be gone by then.
DbSqlStatement::~DbSqlStatement() {
  for (char16_t* t : {selectList, fromClause, whereClause, groupByClause, havingClause,
                      orderByClause, extraClause, commandOverride})
    FreeWideString(t);
}

// A command override replaces the whole statement; otherwise a select list is required, and empty
// clauses are left out together with their keywords. On success the caller receives a newly
// allocated text.
int32_t DbSqlStatement::buildCommandText(char16_t** text, uint16_t multiLine) const {
  if (text == nullptr) return DbErr_InvalidArgument;
  std::u16string result;
  // The break goes in front of each part, so a multi-line text starts with one. No blanks are
  // added in single-line mode: any spacing has to be in the keywords or clauses themselves.
  const std::u16string_view lineBreak = multiLine != 0 ? u"\r\n" : u"";
  if (HasText(commandOverride)) {
    result += lineBreak;
    result += commandOverride;
  } else {
    if (!HasText(selectList)) return DbErr_InvalidArgument;
    result += lineBreak;
    result += selectKeyword;
    result += selectList;
    // The array order is the order of the clauses in the command. With only a select list and an
    // order-by clause, the result is those two parts with nothing between them but the optional
    // break.
    const struct {
      const char16_t* keyword;
      const char16_t* clause;
    } parts[] = {{fromKeyword, fromClause},       {whereKeyword, whereClause},
                 {groupByKeyword, groupByClause}, {havingKeyword, havingClause},
                 {orderByKeyword, orderByClause}, {extraKeyword, extraClause}};
    for (const auto& p : parts) {
      if (!HasText(p.clause)) continue;
      result += lineBreak;
      result += p.keyword;
      result += p.clause;
    }
  }
  char16_t* copy = CopyWideString(result.c_str());
  if (copy == nullptr) copy = new (std::nothrow) char16_t[1]{u'\0'};
  *text = copy;
  return DbErr_NoError;
}

void TraceQueryDefinition(const DbQueryDefinition* definition) {
  if (definition == nullptr || IsLogLevelEnabled(22) != 1) return;
  // Unreachable while levels stop at 20; kept so that a finer level has one place to go.
  LogTrace(__FILE__, __LINE__, u"Query definition", 22);
}

// The same character opens and closes a quoted name.
QueryBuilderOptions MakeQueryBuilderOptions(char16_t quoteChar, char16_t nameSeparator,
                                            int32_t serverKind) {
  QueryBuilderOptions options;
  options.openQuote = quoteChar;
  options.closeQuote = quoteChar;
  options.nameSeparator = nameSeparator;
  // Only 0 and 1 pass through; any other kind becomes 2, so both 7 and -1 are sent as 2 and the
  // structure's default of 3 is always overwritten.
  options.serverKind = serverKind == 0 || serverKind == 1 ? static_cast<uint32_t>(serverKind) : 2u;
  return options;
}
