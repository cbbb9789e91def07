// The clauses of a built statement and how they join into one command text.
#pragma once

#include <cstdint>

#include "querybuilderentrypoints.h"

struct DbSqlStatement {
  uint32_t structSize = sizeof(DbSqlStatement);
  char16_t* selectList = nullptr;
  char16_t* fromClause = nullptr;
  char16_t* whereClause = nullptr;
  char16_t* groupByClause = nullptr;
  char16_t* havingClause = nullptr;
  char16_t* orderByClause = nullptr;
  char16_t* extraClause = nullptr;
  char16_t* commandOverride = nullptr;
  // The keywords belong to the program and are never freed. Their blanks are exact.
  const char16_t* selectKeyword = u" SELECT ";
  const char16_t* fromKeyword = u" FROM   ";
  const char16_t* whereKeyword = u" WHERE  ";
  const char16_t* groupByKeyword = u" GROUP BY ";
  const char16_t* havingKeyword = u" HAVING   ";
  const char16_t* orderByKeyword = u" ORDER BY ";
  const char16_t* extraKeyword = u" ";

  DbSqlStatement() = default;
  // Copies the clause texts of the library's record.
  explicit DbSqlStatement(const QbQuery& query);
  DbSqlStatement(const DbSqlStatement&) = delete;
  DbSqlStatement& operator=(const DbSqlStatement&) = delete;
  ~DbSqlStatement();

  // Joins the clauses into `*text` (an owned copy); 12 when there is neither an override
  // nor a select list. A non-zero `multiLine` puts CR LF before every part.
  int32_t buildCommandText(char16_t** text, uint16_t multiLine) const;
};

// Writes a dump of the definition when level 22 is enabled; since levels stop at 20, it
// never writes anything.
void TraceQueryDefinition(const DbQueryDefinition* definition);

// The options of a query request for a server: its quote character in both quote fields,
// its name separator, and its kind (0 and 1 kept, anything else 2).
QueryBuilderOptions MakeQueryBuilderOptions(char16_t quoteChar, char16_t nameSeparator,
                                            int32_t serverKind);
