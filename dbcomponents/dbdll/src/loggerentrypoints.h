// The entry points of the optional logger library, as the driver calls them.
// Shared by the driver's loader and our own logger library so that both agree.
#pragma once

#include <cstdarg>
#include <cstdint>

extern "C" {
// Fills *assertsOn; the two words are the driver's mode and extra word.
typedef int32_t (*InitializeLoggerFn)(unsigned char* assertsOn, int32_t mode, int32_t extra);
typedef int32_t (*AssertToLogfileFn)(const char* sourceFile, int32_t line, const char* condition);
typedef int32_t (*RuntimeInfoToLogfileFn)(const char* sourceFile, int32_t line,
                                          const char16_t* text, int32_t level);
typedef int32_t (*RuntimeInfoToLogfileAFn)(const char* sourceFile, int32_t line,
                                           const char* text, int32_t level);
typedef int32_t (*RuntimeInfoToLogfileBinaryFn)(const char* sourceFile, int32_t line,
                                                const void* data, uint32_t size, int32_t level);
typedef int32_t (*RuntimeInfoToLogfileArglistFn)(const char* sourceFile, int32_t line,
                                                 int32_t level, const char16_t* format,
                                                 va_list args);
typedef int32_t (*GetLoggingLevelFn)(void);
typedef int32_t (*SetLoggingLevelFn)(int32_t level);
}
