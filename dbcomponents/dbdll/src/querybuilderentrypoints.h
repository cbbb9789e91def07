// The records and entry points of the query-builder library, as the driver calls them.
// Shared by the driver's wrapper and our own query-builder library.
#pragma once

#include <cstdint>

#include "vantadb.h"

// Options given with every query request.
struct QueryBuilderOptions {
  uint32_t structSize = sizeof(QueryBuilderOptions);
  char16_t openQuote = 0;
  char16_t closeQuote = 0;
  char16_t nameSeparator = 0;
  uint16_t reservedChar = 0;
  uint32_t serverKind = 3;
  uint32_t reservedWord1 = 0;
  uint32_t reservedWord2 = 0;
  uint32_t optionWord = 2;
};

// The clauses of a built statement, each a text of the library's (may be null), given
// back with QbFreeQuery.
struct QbQuery {
  uint32_t structSize = sizeof(QbQuery);
  char16_t* selectList = nullptr;
  char16_t* fromClause = nullptr;
  char16_t* whereClause = nullptr;
  char16_t* groupByClause = nullptr;
  char16_t* havingClause = nullptr;
  char16_t* orderByClause = nullptr;
  char16_t* extraClause = nullptr;
  char16_t* commandOverride = nullptr;
};

// The library's error chain, laid out as the engine's (a child pointer, a code, a text
// and a native code); given back with QbFreeErrorInfo.
struct QbErrorInfo {
  QbErrorInfo* childError;
  int32_t errCode;
  char16_t* errmsg;
  uint32_t nativeCode;
};

extern "C" {
typedef int32_t (*QbInitializeFn)(const DbInitializationInfo* info, const char16_t* localeName);
typedef int32_t (*QbTerminateFn)(void);
typedef int32_t (*QbGenerateQueryFn)(const char16_t* serverName, const char16_t* dialect,
                                     const DbQueryDefinition* definition, uint32_t commandFlags,
                                     const QueryBuilderOptions* options, QbQuery** query,
                                     QbErrorInfo** error);
typedef int32_t (*QbFreeQueryFn)(QbQuery* query);
typedef int32_t (*QbFreeErrorInfoFn)(QbErrorInfo* error);
typedef int32_t (*QbConvertValueToStringFn)(const char16_t* serverName, const char16_t* dialect,
                                            const DbValue* value, uint32_t word1, uint32_t word2,
                                            uint16_t flag, char16_t** text, QbErrorInfo** error);
typedef int32_t (*QbFreeStringFn)(char16_t* text);
typedef int32_t (*QbExtractTableQualifiersFn)(const char16_t* serverName, const char16_t* dialect,
                                              const char16_t* text, uint32_t* count,
                                              char16_t*** qualifiers);
typedef int32_t (*QbFreeStringArrayFn)(uint32_t count, char16_t** texts);
typedef int32_t (*QbBuildFilterStringFn)(const char16_t* serverName, const char16_t* dialect,
                                         const DbFieldRangeNode* ranges, char16_t** text,
                                         QbErrorInfo** error);
}
