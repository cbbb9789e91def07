/*
 * Loads the query-builder library when a request first needs it and forwards requests through
 * function pointers looked up by name. Both request methods pass through ensureLoaded, where
 * tried_ and module_ together tell three states apart: untried, loaded, and tried without a usable
 * library. Results and errors are copied into the driver's own objects before the library's memory
 * goes back through its matching free function. release turns a loaded object back into an untried
 * one.
 */
#include "querybuilderdll.h"

#include <new>

#include "logger.h"
#include "resdllmanager.h"
#include "searchpathloader.h"

namespace {

// A null module is only reported; the lookup still runs. A null result is stored as it is, so each
// entry point must be tested before it is called.
template <typename Fn>
Fn CheckedLookup(plat::ModuleHandle module, const char* name) {
  if (module == nullptr && LoggerAssertsOn()) LogAssert(__FILE__, __LINE__, "moduleHandle != NULL");
  return reinterpret_cast<Fn>(plat::GetProcAddress(module, name));
}

// Walks to the first null child pointer and hangs the records there. With an empty chain that slot
// is *chain itself, so the records become its head.
void Append(DbErrorInfo** chain, DbErrorInfo* records) {
  DbErrorInfo** slot = chain;
  while (*slot != nullptr) slot = &(*slot)->childError;
  *slot = records;
}

}  // namespace

// Builds the whole copy on a private list first and links it to the caller's chain last, so
// running out of memory leaves *errorInfo as it was. A source chain A, B appended to a chain
// holding X gives X, A, B. With no source or no receiver there is nothing to do, which counts as
// success.
bool CopyQbErrorChain(const QbErrorInfo* source, DbErrorInfo** errorInfo) {
  if (source == nullptr || errorInfo == nullptr) return true;
  DbErrorInfo* head = nullptr;
  DbErrorInfo** slot = &head;
  for (const QbErrorInfo* e = source; e != nullptr; e = e->childError) {
    auto* copy = new (std::nothrow) DbErrorInfo(e->errCode, e->errmsg);
    if (copy == nullptr) {
      delete head;
      return false;
    }
    copy->nativeCode = e->nativeCode;
    *slot = copy;
    slot = &copy->childError;
  }
  Append(errorInfo, head);
  return true;
}

QueryBuilderDll::QueryBuilderDll(std::u16string libraryName, std::u16string searchPath,
                                 std::u16string localeName)
    : libraryName_(std::move(libraryName)),
      searchPath_(std::move(searchPath)),
      localeName_(std::move(localeName)) {}

QueryBuilderDll::~QueryBuilderDll() { release(); }

// Best effort: without a receiver, a resource text or memory no record is added, and the caller
// learns of the failure from the return code alone.
void QueryBuilderDll::addMissingLibraryError(DbErrorInfo** errorInfo) const {
  if (errorInfo == nullptr) return;
  const std::u16string text = GetResourceString(kResQueryBuilderMissing, localeName_);
  if (text.empty()) return;
  if (auto* record = new (std::nothrow) DbErrorInfo(DbErr_QueryBuilderMissing, text.c_str()))
    Append(errorInfo, record);
}

// Runs under the lock taken by ensureLoaded. The result is the library's own initialisation code,
// or DbErr_NotImplemented when it has no QbInitialize.
int32_t QueryBuilderDll::load(DbErrorInfo** errorInfo) {
  if (tried_ != 0 && LoggerAssertsOn()) LogAssert(__FILE__, __LINE__, "!initialized");
  // Set before the attempt, so a failed load also counts as tried and is not repeated on every
  // request.
  tried_ = 1;
  if (libraryName_.empty()) libraryName_ = u"querybuilder.dll";
  module_ = LoadLibraryOnSearchPath(libraryName_, searchPath_);
  if (module_ == nullptr) {
    addMissingLibraryError(errorInfo);
    return DbErr_QueryBuilderMissing;
  }
  qbInitialize_ = CheckedLookup<QbInitializeFn>(module_, "QbInitialize");
  qbTerminate_ = CheckedLookup<QbTerminateFn>(module_, "QbTerminate");
  qbGenerateQuery_ = CheckedLookup<QbGenerateQueryFn>(module_, "QbGenerateQuery");
  qbFreeQuery_ = CheckedLookup<QbFreeQueryFn>(module_, "QbFreeQuery");
  qbFreeErrorInfo_ = CheckedLookup<QbFreeErrorInfoFn>(module_, "QbFreeErrorInfo");
  qbConvertValueToString_ = CheckedLookup<QbConvertValueToStringFn>(module_, "QbConvertValueToString");
  qbFreeString_ = CheckedLookup<QbFreeStringFn>(module_, "QbFreeString");
  qbExtractTableQualifiers_ =
      CheckedLookup<QbExtractTableQualifiersFn>(module_, "QbExtractTableQualifiers");
  qbFreeStringArray_ = CheckedLookup<QbFreeStringArrayFn>(module_, "QbFreeStringArray");
  qbBuildFilterString_ = CheckedLookup<QbBuildFilterStringFn>(module_, "QbBuildFilterString");

  DbInitializationInfo info;  // structSize, runtimeLocation 0, runtimeMode 1, the rest 0
  info.runtimeLocation = 0;
  info.runtimeMode = 1;
  const int32_t result =
      qbInitialize_ != nullptr ? qbInitialize_(&info, localeName_.c_str()) : DbErr_NotImplemented;
  // DbErr_NotImplemented keeps the module loaded. Any other failure frees it while tried_ stays 1,
  // so later requests get DbErr_QueryBuilderMissing instead of this code. The looked-up pointers
  // are not cleared here, so module_ must be checked before they are used.
  if (result != DbErr_NoError && result != DbErr_NotImplemented) {
    plat::FreeLibrary(module_);
    module_ = nullptr;
  }
  return result;
}

// Only the first call loads. After a failed load every further call appends a fresh error record
// to its own caller's chain and touches no library.
int32_t QueryBuilderDll::ensureLoaded(DbErrorInfo** errorInfo) {
  plat::ScopedLock guard(lock_);
  if (tried_ == 0) return load(errorInfo);
  if (module_ != nullptr) return DbErr_NoError;
  addMissingLibraryError(errorInfo);
  return DbErr_QueryBuilderMissing;
}

int32_t QueryBuilderDll::generateQuery(const char16_t* serverName, const char16_t* dialect,
                                       const DbQueryDefinition* definition,
                                       uint32_t commandFlags, const QueryBuilderOptions& options,
                                       std::unique_ptr<DbSqlStatement>& statement,
                                       DbErrorInfo** errorInfo) {
  // Cleared before any check, so no failure path leaves the caller with the statement of an
  // earlier request.
  statement.reset();
  if (definition == nullptr) return DbErr_InvalidArgument;
  if (const int32_t rc = ensureLoaded(errorInfo); rc != DbErr_NoError) return rc;
  if (qbGenerateQuery_ == nullptr) return DbErr_NotImplemented;

  QbQuery* query = nullptr;
  QbErrorInfo* error = nullptr;
  const int32_t rc = qbGenerateQuery_(serverName, dialect, definition, commandFlags, &options,
                                      &query, &error);
  if (rc != DbErr_NoError) {
    // The copy has to come first, because the source chain belongs to the library and is gone
    // after qbFreeErrorInfo_. A failed copy does not change the code returned.
    CopyQbErrorChain(error, errorInfo);
    if (error != nullptr && qbFreeErrorInfo_ != nullptr) qbFreeErrorInfo_(error);
    if (query != nullptr && qbFreeQuery_ != nullptr) qbFreeQuery_(query);
    return rc;
  }
  // Records that come with a success are released without being passed to the caller.
  if (error != nullptr && qbFreeErrorInfo_ != nullptr) qbFreeErrorInfo_(error);
  // Success without a record would leave the caller nothing to build from.
  if (query == nullptr) return DbErr_Unexpected;
  // The statement copies the clause texts, so it must be built before the query is freed. If its
  // allocation fails, the query is still given back and DbErr_OutOfMemory follows.
  statement.reset(new (std::nothrow) DbSqlStatement(*query));
  // A failing or absent free function is at most reported as an assertion; the statement already
  // built is still returned.
  const int32_t freed = qbFreeQuery_ != nullptr ? qbFreeQuery_(query) : DbErr_NotImplemented;
  if (freed != DbErr_NoError && LoggerAssertsOn())
    LogAssert(__FILE__, __LINE__, "err == DbErr_NoError");
  return statement ? DbErr_NoError : DbErr_OutOfMemory;
}

// Shares the load, copy and free pattern of generateQuery. The text is assigned only on success,
// so a failure leaves the caller's string unchanged; a success with a null result makes it empty.
int32_t QueryBuilderDll::convertValueToString(const char16_t* serverName, const char16_t* dialect,
                                              const DbValue* value, uint32_t word1,
                                              uint32_t word2, bool flag, std::u16string& text,
                                              DbErrorInfo** errorInfo) {
  if (const int32_t rc = ensureLoaded(errorInfo); rc != DbErr_NoError) return rc;
  if (qbConvertValueToString_ == nullptr) return DbErr_NotImplemented;
  char16_t* result = nullptr;
  QbErrorInfo* error = nullptr;
  const int32_t rc = qbConvertValueToString_(serverName, dialect, value, word1, word2,
                                             flag ? 1 : 0, &result, &error);
  if (rc != DbErr_NoError) {
    CopyQbErrorChain(error, errorInfo);
    if (error != nullptr && qbFreeErrorInfo_ != nullptr) qbFreeErrorInfo_(error);
    if (result != nullptr && qbFreeString_ != nullptr) qbFreeString_(result);
    return rc;
  }
  if (error != nullptr && qbFreeErrorInfo_ != nullptr) qbFreeErrorInfo_(error);
  text = result != nullptr ? std::u16string(result) : std::u16string();
  if (result != nullptr && qbFreeString_ != nullptr) qbFreeString_(result);
  return DbErr_NoError;
}

int32_t QueryBuilderDll::release() {
  plat::ScopedLock guard(lock_);
  // After a failed load module_ is null, so this returns with tried_ still set and the load is not
  // attempted again even after a release.
  if (module_ == nullptr) return DbErr_NoError;
  // Termination must come before FreeLibrary, since it runs code inside the module. Its result is
  // returned, but a failure does not stop the unloading.
  const int32_t rc = qbTerminate_ != nullptr ? qbTerminate_() : DbErr_NotImplemented;
  if (rc != DbErr_NoError && LoggerAssertsOn()) LogAssert(__FILE__, __LINE__, "err == DbErr_NoError");
  plat::FreeLibrary(module_);
  module_ = nullptr;
  // Back to untried, so the next request loads again. The pointers below lead into the unloaded
  // module and must not outlive it.
  tried_ = 0;
  qbInitialize_ = nullptr;
  qbTerminate_ = nullptr;
  qbGenerateQuery_ = nullptr;
  qbFreeQuery_ = nullptr;
  qbFreeErrorInfo_ = nullptr;
  qbConvertValueToString_ = nullptr;
  qbFreeString_ = nullptr;
  qbExtractTableQualifiers_ = nullptr;
  qbFreeStringArray_ = nullptr;
  qbBuildFilterString_ = nullptr;
  return rc;
}
