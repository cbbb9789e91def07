// Errors as they travel inside a driver: a list of entries thrown out of the remote-call
// code and caught by the export, which turns it into the engine's error chain.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct CError {
  std::u16string prefix;   // empty in every entry the driver makes
  std::u16string message;
  int32_t code = 0;        // with text: the native code; without: a string resource number
  int32_t nativeCode = 0;  // handed on to the engine
  int32_t hasText = 0;     // 1: prefix/message hold the text; 0: look it up by code
};

using ErrorArray = std::vector<CError>;

// One entry carrying a remote error's text and native code.
ErrorArray PushError(std::u16string_view message, int32_t nativeCode);

// Any remote error-info record with `errmsg` and `nativeCode` members.
template <typename RemoteError>
ErrorArray PushError(const RemoteError& remote) {
  return PushError(std::u16string_view(remote.errmsg), static_cast<int32_t>(remote.nativeCode));
}

// One entry whose text is the driver's string resource number `messageId`.
ErrorArray PushErrorCode(int32_t messageId);

struct DbErrorInfo;

// Turns `errors` into the engine's chain at `*chain`: the head from the last entry with
// `status` as its code, then every earlier entry, last to first, with code 1. Answers
// `status`, or 10 when a record cannot be made (an empty array leaves `*chain` alone).
int32_t ErrorArrayToErrorInfo(DbErrorInfo** chain, int32_t status, const ErrorArray& errors,
                              std::u16string_view localeName);

// What an export does with a caught ErrorArray: writes at level 1 "The ErrorArray exception
// thrown from the function <name>()" and every message, then answers
// ErrorArrayToErrorInfo(errorInfo, status, errors, localeName).
int32_t ReportErrorArray(const char* sourceFile, int32_t line, std::u16string_view exportName,
                         const ErrorArray& errors, DbErrorInfo** errorInfo, int32_t status,
                         std::u16string_view localeName);
