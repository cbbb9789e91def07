// The logger the drivers load by name.
//
// Configuration, read when the driver initialises the logger:
//   VANTALOGGER_FILE     the file the lines are appended to
//                        (default: the temp folder's "vantalogger.log")
//   VANTALOGGER_LEVEL    lines at this level and below are written (default 1: errors)
//   VANTALOGGER_ASSERTS  "0" turns assertion reports off (default on)
// Each line: "yyyy-mm-dd hh:mm:ss.mmm [thread] L<level> <file>(<line>): <text>", UTF-8.
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <mutex>
#include <string>

#include "loggerentrypoints.h"
#include "plat/paths.h"
#include "plat/text.h"

#define VANTALOGGER_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

// Guards g_file and the whole append in WriteLine, so lines from several threads do not mix.
// g_level is atomic instead, which lets a filtered message return without taking the lock.
std::mutex g_mutex;
// Empty until InitializeLogger has run; WriteLine drops its line while it is empty.
std::string g_file;
std::atomic<int32_t> g_level{1};

// The whole value must be a decimal number of zero or more: "3" gives 3, while "3x", "-1" and an
// empty value fall back to 1. Large values are capped, so "5000" gives 1000.
int32_t ReadLevel() {
  const char* value = std::getenv("VANTALOGGER_LEVEL");
  if (value == nullptr || *value == '\0') return 1;
  char* end = nullptr;
  const long level = std::strtol(value, &end, 10);
  if (end == value || *end != '\0' || level < 0) return 1;
  return level > 1000 ? 1000 : static_cast<int32_t>(level);
}

std::string Timestamp() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t secs = std::chrono::system_clock::to_time_t(now);
  // Only the part below a second is kept: 1234567 ms since the epoch leaves 567, printed after the
  // seconds taken from the same instant.
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                      now.time_since_epoch()).count() % 1000;
  std::tm tm{};
  localtime_r(&secs, &tm);
  char buf[96];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d.%03d", tm.tm_year + 1900,
                tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec,
                static_cast<int>(ms));
  return buf;
}

// Opens and closes the file for each line, so nothing stays buffered between calls. A line is lost
// silently when the file cannot be opened, and the exported functions still answer 0.
void WriteLine(const char* sourceFile, int32_t line, int32_t level, const std::string& text) {
  std::lock_guard<std::mutex> guard(g_mutex);
  if (g_file.empty()) return;
  FILE* f = std::fopen(g_file.c_str(), "a");
  if (f == nullptr) return;
  std::fprintf(f, "%s [%ld] L%d %s(%d): %s\n", Timestamp().c_str(),
               static_cast<long>(::syscall(SYS_gettid)), static_cast<int>(level),
               sourceFile ? sourceFile : "", static_cast<int>(line), text.c_str());
  std::fclose(f);
}

bool Wanted(int32_t level) { return level <= g_level.load(); }

}  // namespace

VANTALOGGER_EXPORT int32_t InitializeLogger(unsigned char* assertsOn, int32_t /*mode*/,
                                            int32_t /*extra*/) {
  {
    // Held only while the path is replaced. A later call reads the environment again and can send
    // the following lines to another file.
    std::lock_guard<std::mutex> guard(g_mutex);
    const char* file = std::getenv("VANTALOGGER_FILE");
    g_file = file != nullptr && *file != '\0' ? file : plat::TempFolder() + "vantalogger.log";
  }
  g_level = ReadLevel();
  // The caller may pass null when it does not need the flag. Only the exact text "0" turns
  // assertions off; unset, empty or "00" leaves them on.
  if (assertsOn != nullptr) {
    const char* asserts = std::getenv("VANTALOGGER_ASSERTS");
    *assertsOn = asserts != nullptr && std::string(asserts) == "0" ? 0 : 1;
  }
  return 0;
}

VANTALOGGER_EXPORT int32_t AssertToLogfile(const char* sourceFile, int32_t line,
                                           const char* condition) {
  // Does not ask Wanted, so an assertion is written even at logging level 0, though its line is
  // marked L1.
  WriteLine(sourceFile, line, 1, std::string("Assertion failed: ") + (condition ? condition : ""));
  return 0;
}

VANTALOGGER_EXPORT int32_t RuntimeInfoToLogfile(const char* sourceFile, int32_t line,
                                                const char16_t* text, int32_t level) {
  // Filtered before the conversion, so an unwanted message costs no UTF-8 text. Null text still
  // writes a line, with nothing after the colon.
  if (!Wanted(level)) return 0;
  WriteLine(sourceFile, line, level, text ? plat::Utf16ToUtf8(text) : std::string());
  return 0;
}

VANTALOGGER_EXPORT int32_t RuntimeInfoToLogfileA(const char* sourceFile, int32_t line,
                                                 const char* text, int32_t level) {
  if (!Wanted(level)) return 0;
  WriteLine(sourceFile, line, level, text ? text : "");
  return 0;
}

VANTALOGGER_EXPORT int32_t RuntimeInfoToLogfileBinary(const char* sourceFile, int32_t line,
                                                      const void* data, uint32_t size,
                                                      int32_t level) {
  if (!Wanted(level)) return 0;
  static constexpr char kHex[] = "0123456789abcdef";
  std::string hex;
  const auto* bytes = static_cast<const unsigned char*>(data);
  // Two digits per byte, high half first: 0x2f gives "2f". Null data writes an empty text whatever
  // the size says.
  for (uint32_t i = 0; bytes != nullptr && i < size; ++i) {
    hex += kHex[bytes[i] >> 4];
    hex += kHex[bytes[i] & 15];
  }
  WriteLine(sourceFile, line, level, hex);
  return 0;
}

VANTALOGGER_EXPORT int32_t RuntimeInfoToLogfileArglist(const char* sourceFile, int32_t line,
                                                       int32_t level, const char16_t* format,
                                                       va_list /*args*/) {
  // Wide formats are not expanded; the format text itself is written.
  return RuntimeInfoToLogfile(sourceFile, line, format, level);
}

VANTALOGGER_EXPORT int32_t GetLoggingLevel(void) { return g_level.load(); }

VANTALOGGER_EXPORT int32_t SetLoggingLevel(int32_t level) {
  // Negative levels become 0, which still lets messages of level 0 and below through. The cap of
  // 1000 in ReadLevel does not apply here.
  g_level = level < 0 ? 0 : level;
  return 0;
}
