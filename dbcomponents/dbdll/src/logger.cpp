/*
 * Loads vantalogger.dll at run time and hands trace and assert calls on to the functions it
 * exports. LoadLogger finds the folder in the registry, fills the entry points of one shared state
 * and marks it loaded last. The tracing calls read that state without the lock and do nothing
 * while it is not usable. A failed load is remembered and not tried again until
 * logger_testing::Reset clears it.
 */
#include "logger.h"

#include <atomic>
#include <string>

#include "loggerentrypoints.h"
#include "plat/library.h"
#include "plat/paths.h"
#include "plat/registry.h"
#include "plat/sync.h"
#include "plat/text.h"

namespace {

constexpr char16_t kVantaReportsKey[] = u"Software\\Norvane\\Suite 11.0\\Vanta Reports\\";
constexpr size_t kMaxCommonFilesChars = 259;

// The lock covers loading and unloading, and `module` is touched only under it. The other fields
// are atomic because tracing threads read them without the lock. Any entry point but `initialize`
// may be null while the logger is loaded, so each is tested before its call.
struct LoggerState {
  plat::EnteredLock lock;
  std::atomic<bool> loaded{false};
  std::atomic<bool> failed{false};
  std::atomic<bool> assertsOn{false};
  plat::ModuleHandle module = nullptr;
  std::atomic<InitializeLoggerFn> initialize{nullptr};
  std::atomic<AssertToLogfileFn> assertToLogfile{nullptr};
  std::atomic<RuntimeInfoToLogfileFn> runtimeInfo{nullptr};
  std::atomic<RuntimeInfoToLogfileAFn> runtimeInfoA{nullptr};
  std::atomic<RuntimeInfoToLogfileBinaryFn> runtimeInfoBinary{nullptr};
  std::atomic<RuntimeInfoToLogfileArglistFn> runtimeInfoArglist{nullptr};
  std::atomic<GetLoggingLevelFn> getLevel{nullptr};
  std::atomic<SetLoggingLevelFn> setLevel{nullptr};
};

// Never destroyed: exports may still trace while the process tears its statics down.
LoggerState& State() {
  static auto* state = new LoggerState;
  return *state;
}

template <typename Fn>
Fn Lookup(plat::ModuleHandle module, const char* name) {
  return reinterpret_cast<Fn>(plat::GetProcAddress(module, name));
}

void ClearEntryPoints(LoggerState& s) {
  s.initialize = nullptr;
  s.assertToLogfile = nullptr;
  s.runtimeInfo = nullptr;
  s.runtimeInfoA = nullptr;
  s.runtimeInfoBinary = nullptr;
  s.runtimeInfoArglist = nullptr;
  s.getLevel = nullptr;
  s.setLevel = nullptr;
}

bool Usable(const LoggerState& s) { return s.loaded.load() && !s.failed.load(); }

}  // namespace

void LoadLogger(int32_t mode, int32_t extra) {
  LoggerState& s = State();
  if (s.failed.load()) return;
  // A negative mode leaves a loaded logger as it is, while zero or more initialises it again. On a
  // first load even a negative mode is passed on to the library.
  if (s.loaded.load() && mode < 0) return;
  plat::ScopedLock guard(s.lock);
  // Tested again under the lock, since another thread may have finished or failed the load while
  // this one waited.
  if (s.failed.load()) return;
  if (s.loaded.load()) {
    if (mode < 0) return;
    // Already loaded: initialise again with the new words rather than load twice.
    unsigned char flag = 0;
    if (auto init = s.initialize.load()) init(&flag, mode, extra);
    s.assertsOn = flag != 0;
    return;
  }

  const auto folder = plat::RegReadString(plat::RegRoot::LocalMachine,
                                          std::u16string_view(kVantaReportsKey),
                                          u"CommonFiles", kMaxCommonFilesChars);
  if (!folder || folder->empty()) {
    s.failed = true;
    return;
  }
  const std::u16string path = plat::AppendSlashToDir(*folder) + u"vantalogger.dll";
  plat::ModuleHandle module = plat::LoadLibrary(std::u16string_view(path));
  if (module == nullptr) {
    s.failed = true;
    return;
  }
  s.module = module;
  s.initialize = Lookup<InitializeLoggerFn>(module, "InitializeLogger");
  s.assertToLogfile = Lookup<AssertToLogfileFn>(module, "AssertToLogfile");
  s.runtimeInfo = Lookup<RuntimeInfoToLogfileFn>(module, "RuntimeInfoToLogfile");
  s.runtimeInfoA = Lookup<RuntimeInfoToLogfileAFn>(module, "RuntimeInfoToLogfileA");
  s.runtimeInfoBinary = Lookup<RuntimeInfoToLogfileBinaryFn>(module, "RuntimeInfoToLogfileBinary");
  s.runtimeInfoArglist =
      Lookup<RuntimeInfoToLogfileArglistFn>(module, "RuntimeInfoToLogfileArglist");
  s.getLevel = Lookup<GetLoggingLevelFn>(module, "GetLoggingLevel");
  s.setLevel = Lookup<SetLoggingLevelFn>(module, "SetLoggingLevel");

  auto init = s.initialize.load();
  if (init == nullptr) {
    // Without its initialisation the library is of no use: give it back.
    ClearEntryPoints(s);
    plat::FreeLibrary(module);
    s.module = nullptr;
    s.failed = true;
    return;
  }
  unsigned char flag = 0;
  init(&flag, mode, extra);
  s.assertsOn = flag != 0;
  // Set last, so a thread that sees it true also finds the entry points filled and the library
  // initialised.
  s.loaded = true;
}

void UnloadLogger() {
  LoggerState& s = State();
  if (!Usable(s)) return;
  plat::ScopedLock guard(s.lock);
  // Another thread may have unloaded while this one waited for the lock; a second pass would free
  // the module twice.
  if (!Usable(s)) return;
  // Tracing threads test `loaded` first; drop it before the code goes away.
  s.loaded = false;
  s.assertsOn = false;
  ClearEntryPoints(s);
  plat::FreeLibrary(s.module);
  s.module = nullptr;
}

bool IsLoggerLoaded() { return State().loaded.load(); }
bool HasLoggerFailed() { return State().failed.load(); }
bool LoggerAssertsOn() { return Usable(State()) && State().assertsOn.load(); }

int32_t GetLogLevel() {
  const LoggerState& s = State();
  // The answer stays between 0 and kLogLevelCap: no logger, no level function or a negative level
  // all give 0.
  if (!s.loaded.load()) return 0;
  auto get = s.getLevel.load();
  if (get == nullptr) return 0;
  const int32_t level = get();
  if (level < 0) return 0;
  return level > kLogLevelCap ? kLogLevelCap : level;
}

int32_t IsLogLevelEnabled(int32_t level) {
  // As the level read is at least 0, level 0 is enabled whenever the logger is usable.
  return Usable(State()) && GetLogLevel() >= level ? 1 : 0;
}

void LogTrace(const char* sourceFile, int32_t line, const char16_t* text, int32_t level) {
  const LoggerState& s = State();
  if (!Usable(s) || level > GetLogLevel()) return;
  // The pointer is read once into a local, so the one tested is the one called even if an unload
  // clears the field in between.
  if (auto write = s.runtimeInfo.load()) write(sourceFile ? sourceFile : "", line, text ? text : u"", level);
}

void LogTrace(const char* sourceFile, int32_t line, std::u16string_view text, int32_t level) {
  if (!Usable(State()) || level > GetLogLevel()) return;
  // A view need not end in a null character, which the pointer overload relies on. The copy is
  // made only after the level test, so messages that are not logged cost no allocation.
  const std::u16string owned(text);
  LogTrace(sourceFile, line, owned.c_str(), level);
}

void LogAssert(const char* sourceFile, int32_t line, const char* condition) {
  const LoggerState& s = State();
  if (!Usable(s)) return;
  if (auto report = s.assertToLogfile.load())
    report(sourceFile ? sourceFile : "", line, condition ? condition : "");
}

namespace logger_testing {
// UnloadLogger takes the same lock itself, so it runs before the guard. Clearing `failed` lets the
// next LoadLogger try again.
void Reset() {
  UnloadLogger();
  LoggerState& s = State();
  plat::ScopedLock guard(s.lock);
  s.failed = false;
  s.loaded = false;
  s.assertsOn = false;
}
}  // namespace logger_testing
