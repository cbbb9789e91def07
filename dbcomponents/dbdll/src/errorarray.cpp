/*
 * Makes the one-entry error lists that are thrown, and turns a caught list into a linked chain of
 * DbErrorInfo records. The last entry becomes the head, and the earlier ones hang from it through
 * childError, latest first. ReportErrorArray logs the list in its own order before it builds that
 * chain.
 */
#include "errorarray.h"

#include <new>

#include "logger.h"
#include "resdllmanager.h"
#include "vantadb.h"

ErrorArray PushError(std::u16string_view message, int32_t nativeCode) {
  CError e;
  e.message = std::u16string(message);
  e.code = nativeCode;
  e.nativeCode = nativeCode;
  // Without this mark the native code would be looked up as a string resource number.
  e.hasText = 1;
  return ErrorArray{std::move(e)};
}

ErrorArray PushErrorCode(int32_t messageId) {
  CError e;
  e.code = messageId;
  return ErrorArray{std::move(e)};
}

namespace {

std::u16string Joined(const CError& e) { return e.prefix + u":" + e.message; }

}  // namespace

int32_t ErrorArrayToErrorInfo(DbErrorInfo** chain, int32_t status, const ErrorArray& errors,
                              std::u16string_view localeName) {
  if (errors.empty() || chain == nullptr) return status;

  const CError& last = errors.back();
  std::u16string headText;
  // Stays 0 for an entry looked up by code, as a resource number is not a native code.
  uint32_t headNative = 0;
  if (last.hasText != 0) {
    headText = last.prefix.empty() ? last.message : Joined(last);
    headNative = static_cast<uint32_t>(last.nativeCode);
  } else {
    headText = GetResourceString(static_cast<uint32_t>(last.code), localeName);
  }
  DbErrorInfo* head = new (std::nothrow) DbErrorInfo(status, headText.c_str());
  *chain = head;
  if (head == nullptr) return DbErr_OutOfMemory;
  head->nativeCode = headNative;

  DbErrorInfo* tail = head;
  // Starts below the head's entry: with three entries it visits 1, then 0; with one it visits
  // none.
  for (size_t i = errors.size() - 1; i-- > 0;) {
    const CError& e = errors[i];
    DbErrorInfo* record = new (std::nothrow) DbErrorInfo(DbErr_RemoteReportedErrors, Joined(e).c_str());
    // The head is already in `*chain`, so the records made so far stay reachable for the caller.
    if (record == nullptr) return DbErr_OutOfMemory;
    tail->childError = record;
    tail = record;
  }
  return status;
}

int32_t ReportErrorArray(const char* sourceFile, int32_t line, std::u16string_view exportName,
                         const ErrorArray& errors, DbErrorInfo** errorInfo, int32_t status,
                         std::u16string_view localeName) {
  if (IsLogLevelEnabled(kLogLevelError) == 1) {
    std::u16string header = u"The ErrorArray exception thrown from the function ";
    header += exportName;
    header += u"()";
    LogTrace(sourceFile, line, header, kLogLevelError);
    for (const CError& e : errors) {
      const std::u16string text =
          e.hasText != 0 ? (e.prefix.empty() ? e.message : Joined(e))
                         : GetResourceString(static_cast<uint32_t>(e.code), localeName);
      LogTrace(sourceFile, line, text, kLogLevelError);
    }
  }
  return ErrorArrayToErrorInfo(errorInfo, status, errors, localeName);
}
