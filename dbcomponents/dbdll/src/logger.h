// The driver's trace, written through the optional logger library when it is there.
//
// Without the library every call is a no-op and the driver works the same. Lines above
// level 20 are never written, whatever the library's own level.
#pragma once

#include <cstdint>
#include <string_view>

constexpr int32_t kLogLevelError = 1;
constexpr int32_t kLogLevelTrace = 20;
constexpr int32_t kLogLevelCap = 20;

// The library is "vantalogger.dll" in the folder named by the registry value
// "CommonFiles" of HKLM "Software\Norvane\Suite 11.0\Vanta Reports". A negative mode
// does nothing once loading was tried; a failed load is never tried again.
void LoadLogger(int32_t mode, int32_t extra);
void UnloadLogger();

bool IsLoggerLoaded();
bool HasLoggerFailed();
// Whether the library asked for assertion reports.
bool LoggerAssertsOn();

// The library's level, cut to 0..20; 0 without a library.
int32_t GetLogLevel();
int32_t IsLogLevelEnabled(int32_t level);

void LogTrace(const char* sourceFile, int32_t line, const char16_t* text, int32_t level);
void LogTrace(const char* sourceFile, int32_t line, std::u16string_view text, int32_t level);
void LogAssert(const char* sourceFile, int32_t line, const char* condition);

// Reports `condition` when it is false and the library wants assertion reports.
#define DB_ASSERT(cond)                                          \
  do {                                                           \
    if (!(cond) && LoggerAssertsOn()) LogAssert(__FILE__, __LINE__, #cond); \
  } while (0)

namespace logger_testing {
// Forgets every mark, as a fresh process would. Tests only.
void Reset();
}  // namespace logger_testing
