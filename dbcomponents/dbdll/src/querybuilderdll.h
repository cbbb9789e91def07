// The query-builder library, loaded on the first request that needs it.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "plat/library.h"
#include "plat/sync.h"
#include "querybuilderentrypoints.h"
#include "sqlstatement.h"

class QueryBuilderDll {
 public:
  // An empty library name means "querybuilder.dll"; the search path is the engine's
  // `dllSearchPath`; the locale name selects the language of error texts.
  QueryBuilderDll(std::u16string libraryName, std::u16string searchPath,
                  std::u16string localeName);
  QueryBuilderDll(const QueryBuilderDll&) = delete;
  QueryBuilderDll& operator=(const QueryBuilderDll&) = delete;
  ~QueryBuilderDll();

  int32_t generateQuery(const char16_t* serverName, const char16_t* dialect,
                        const DbQueryDefinition* definition, uint32_t commandFlags,
                        const QueryBuilderOptions& options,
                        std::unique_ptr<DbSqlStatement>& statement, DbErrorInfo** errorInfo);
  int32_t convertValueToString(const char16_t* serverName, const char16_t* dialect,
                               const DbValue* value, uint32_t word1, uint32_t word2, bool flag,
                               std::u16string& text, DbErrorInfo** errorInfo);
  // Terminates and frees the library; a later request loads it again.
  int32_t release();

  bool isLoaded() const { return module_ != nullptr; }
  bool wasTried() const { return tried_ != 0; }

 private:
  int32_t ensureLoaded(DbErrorInfo** errorInfo);
  int32_t load(DbErrorInfo** errorInfo);
  void addMissingLibraryError(DbErrorInfo** errorInfo) const;

  std::u16string libraryName_;
  std::u16string searchPath_;
  std::u16string localeName_;
  uint16_t tried_ = 0;
  plat::ModuleHandle module_ = nullptr;
  plat::EnteredLock lock_;

  QbInitializeFn qbInitialize_ = nullptr;
  QbTerminateFn qbTerminate_ = nullptr;
  QbGenerateQueryFn qbGenerateQuery_ = nullptr;
  QbFreeQueryFn qbFreeQuery_ = nullptr;
  QbFreeErrorInfoFn qbFreeErrorInfo_ = nullptr;
  QbConvertValueToStringFn qbConvertValueToString_ = nullptr;
  QbFreeStringFn qbFreeString_ = nullptr;
  QbExtractTableQualifiersFn qbExtractTableQualifiers_ = nullptr;
  QbFreeStringArrayFn qbFreeStringArray_ = nullptr;
  QbBuildFilterStringFn qbBuildFilterString_ = nullptr;
};

// Appends a deep copy of the library's error chain to `*errorInfo`. False when memory ran out.
bool CopyQbErrorChain(const QbErrorInfo* source, DbErrorInfo** errorInfo);
