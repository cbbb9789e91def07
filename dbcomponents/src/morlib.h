// The small set of utility services both drivers use: wide strings, number texts,
// registry, environment, files and locks, string resources, locale and dates, and the
// command line of a child process. Standard strings and the platform layer do the work.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "plat/filelock.h"
#include "plat/registry.h"
#include "plat/sync.h"

namespace Morlib206 {

// ---- Wide strings ------------------------------------------------------------------------
using SChar_t = char16_t;
using SString_t = std::u16string;
using SWCharString = std::u16string;

SWCharString fromMBCS(std::string_view utf8);
std::string toMBCS(std::u16string_view text);
// 0 when equal without regard to case, else negative or positive.
int compareNoCase(std::u16string_view a, std::u16string_view b);
SWCharString trim(std::u16string_view text);
// Copies into a caller buffer of `size` units, cut to fit, always terminated. False when
// there is no room at all or the text had to be cut.
bool toWChar(std::u16string_view text, char16_t* buffer, size_t size);

// A case-insensitive string: equality and ordering ignore letter case.
struct SWCharStringCI {
  SWCharString text;
  SWCharStringCI() = default;
  SWCharStringCI(std::u16string_view t) : text(t) {}  // NOLINT: converts like a string
  bool operator==(const SWCharStringCI& o) const { return compareNoCase(text, o.text) == 0; }
  bool operator<(const SWCharStringCI& o) const { return compareNoCase(text, o.text) < 0; }
};

struct SStringHelper {
  // Every occurrence of `from` (left to right, not overlapping) replaced by `to`; an empty
  // `from` changes nothing. Answers the number of replacements.
  static size_t replaceSubString(SWCharString& text, std::u16string_view from,
                                 std::u16string_view to);
};

// ---- Numbers -----------------------------------------------------------------------------
struct SWCharStringConv {
  static SWCharString ToString(int16_t value);
  static SWCharString ToString(int32_t value, int radix = 10);
  static SWCharString ToString(uint32_t value, int radix = 10);
  static SWCharString ToString(int64_t value);
  // Format 2 (the only one the drivers use) is the shortest text that reads back as the
  // same double; "." is the decimal point whatever the locale. Non-finite values give "".
  static SWCharString ToString(double value, int format = 2);
  // Blanks around the number are allowed; anything else that is not part of it fails.
  static bool FromString(std::u16string_view text, double& value);
};

// A decimal integer in [minimum, maximum] (blanks around it and a sign allowed);
// false on bad text, overflow or a value outside the bounds. Only radix 10 and 16.
bool StringConvToInteger(std::u16string_view text, int64_t& value, int64_t minimum,
                         int64_t maximum, int radix = 10);

// Number texts that never depend on the locale.
struct NeutralString {
  static SWCharString FromNumber(double value);
  static SWCharString FromNumber(int64_t value);
  static bool ToNumber(std::u16string_view text, double& value);
  static bool ToNumber(std::u16string_view text, int64_t& value);
};

// ---- Registry ----------------------------------------------------------------------------
class Registry {
 public:
  Registry(plat::RegRoot root, std::u16string_view path) : root_(root), path_(path) {}
  // Empty when the key or value is missing (callers treat empty as absent).
  SWCharString ReadValue(std::u16string_view name, size_t maxChars = static_cast<size_t>(-1)) const;
  bool KeyExists() const;
  const SWCharString& path() const { return path_; }

 protected:
  plat::RegRoot root_;
  SWCharString path_;
};

// The maker's key "Software\Norvane\Suite 11.0" and keys below it.
class CompanyRegistry : public Registry {
 public:
  explicit CompanyRegistry(plat::RegRoot root = plat::RegRoot::LocalMachine);
  CompanyRegistry& appendKey(std::u16string_view subKey);
};

// ---- Environment and files ---------------------------------------------------------------
struct SEnv {
  // Empty when unset.
  static SWCharString GetEnv(std::u16string_view name);
};

SWCharString AppendSlashToDir(std::u16string_view dir);
SWCharString GetParentLevelDir(std::u16string_view path);

class SFileLock {
 public:
  // 0 on success, else the system's error code.
  int lock(std::u16string_view path) { return lock_.lock(toMBCS(path)); }
  void unlock() { lock_.unlock(); }

 private:
  plat::FileLock lock_;
};

class CS_Wrapper {
 public:
  void Lock() { cs_.enter(); }
  void Unlock() { cs_.leave(); }

 private:
  plat::CriticalSection cs_;
};

// ---- Resources and locale ----------------------------------------------------------------
using StringTable = std::map<uint32_t, SWCharString>;

// A collection of a module's strings in one or more languages.
class SStringCollection {
 public:
  SStringCollection(SWCharString name, SWCharString folder,
                    std::map<uint32_t, StringTable> languages)
      : name_(std::move(name)), folder_(std::move(folder)), languages_(std::move(languages)) {}
  // The string in that language, else in 1033; empty when neither has it.
  SWCharString getString(uint32_t id, uint32_t lcid) const;
  const SWCharString& name() const { return name_; }
  const SWCharString& folder() const { return folder_; }

 private:
  SWCharString name_;
  SWCharString folder_;
  std::map<uint32_t, StringTable> languages_;
};

// String collections are compiled in and registered by module name; each driver registers
// its own before the resource manager opens the collection. A file "<name>.strings" in the
// collection's folder (beside the driver) adds or replaces strings, so that translations
// can ship without a new build. It is UTF-8, with a section per language id and one
// string a line:
//   [1025]
//   2=...
// "\n" in a text stands for a line break. Lines that do not fit are skipped.
struct SResManager {
  static void RegisterStringTable(std::u16string_view collection, uint32_t lcid,
                                  const StringTable& strings);
  // As RegisterStringTable, but a string the collection already holds stays: for the
  // texts a library brings of its own, which a driver may word differently.
  static void RegisterDefaultStrings(std::u16string_view collection, uint32_t lcid,
                                     const StringTable& strings);
  static bool Initialize();
  static void Terminate();
  static bool IsInitialized();
  // Null when the manager is not started or there are no strings of that name (neither
  // registered nor in the folder's file).
  static std::shared_ptr<const SStringCollection> GetCollection(std::u16string_view name,
                                                                std::u16string_view folder,
                                                                const void* module);
};

struct SDate {
  int32_t year = 0;
  int32_t month = 0;
  int32_t day = 0;
};
struct STime {
  int32_t hour = 0;
  int32_t minute = 0;
  int32_t second = 0;
  int32_t millisecond = 0;
};
struct STimeZone {
  enum Zone { TZ_Local, TZ_UTC };
};

struct SLocale {
  static uint32_t Rfc1766ToLcid(std::u16string_view name);
  static SWCharString FormatDate(const SDate& date, uint32_t flags);
  static SWCharString FormatTime(const STime& time, STimeZone::Zone zone, uint32_t flags);
};

// ---- Command line of a child process -----------------------------------------------------
// Arguments are kept apart (no shell, no quoting); the text form is for the trace only.
class CParamLineArgs {
 public:
  void add(std::u16string_view argument) { args_.emplace_back(argument); }
  // Splits at blanks outside double quotes; the quotes are removed.
  void addSplit(std::u16string_view arguments);
  const std::vector<SWCharString>& args() const { return args_; }
  std::vector<std::string> argv() const;
  // Arguments joined by one blank, those holding a blank (or empty) in double quotes.
  SWCharString commandLine() const;

 private:
  std::vector<SWCharString> args_;
};

}  // namespace Morlib206
