/*
 * Connects the utility classes to the platform layer for registry, environment, paths and locale,
 * mostly by plain forwarding. Logic of its own lies in building registry key paths and in
 * splitting and joining arguments. The arguments are held as separate strings, from which argv
 * makes UTF-8 copies and commandLine a single text.
 */
#include "morlib.h"
#include "plat/env.h"
#include "plat/locale.h"
#include "plat/paths.h"
#include "plat/text.h"

namespace Morlib206 {

SWCharString Registry::ReadValue(std::u16string_view name, size_t maxChars) const {
  return plat::RegReadString(root_, std::u16string_view(path_), name, maxChars)
      .value_or(SWCharString());
}

bool Registry::KeyExists() const { return plat::RegKeyExists(root_, std::u16string_view(path_)); }

CompanyRegistry::CompanyRegistry(plat::RegRoot root)
    : Registry(root, u"Software\\Norvane\\Suite 11.0") {}

// Extends the current path, so repeated or chained calls go deeper each time. Leading backslashes
// are dropped and one separator is added where needed; an empty subkey changes nothing.
CompanyRegistry& CompanyRegistry::appendKey(std::u16string_view subKey) {
  while (!subKey.empty() && subKey.front() == u'\\') subKey.remove_prefix(1);
  if (!subKey.empty()) {
    if (!path_.empty() && path_.back() != u'\\') path_ += u'\\';
    path_ += subKey;
  }
  return *this;
}

SWCharString SEnv::GetEnv(std::u16string_view name) { return plat::GetEnvOrEmpty(name); }

SWCharString AppendSlashToDir(std::u16string_view dir) { return plat::AppendSlashToDir(dir); }

SWCharString GetParentLevelDir(std::u16string_view path) {
  return plat::Utf8ToUtf16(plat::GetParentLevelDir(plat::Utf16ToUtf8(path)));
}

uint32_t SLocale::Rfc1766ToLcid(std::u16string_view name) { return plat::Rfc1766ToLcid(name); }

SWCharString SLocale::FormatDate(const SDate& date, uint32_t flags) {
  return plat::FormatDate(date.year, date.month, date.day, flags);
}

SWCharString SLocale::FormatTime(const STime& time, STimeZone::Zone /*zone*/, uint32_t flags) {
  // Times of day carry no date, so the zone changes nothing in the text.
  return plat::FormatTime(time.hour, time.minute, time.second, time.millisecond, flags);
}

void CParamLineArgs::addSplit(std::u16string_view arguments) {
  SWCharString current;
  bool inQuotes = false;
  // Set once an argument has begun, even by a quote alone, so a pair of quotes yields an empty
  // argument while a run of blanks yields none.
  bool any = false;
  for (char16_t c : arguments) {
    // A quote switches the state without ending the argument: a"b c"d gives the single argument ab
    // cd.
    if (c == u'"') {
      inQuotes = !inQuotes;
      any = true;
    } else if ((c == u' ' || c == u'\t') && !inQuotes) {
      if (any) args_.push_back(current);
      current.clear();
      any = false;
    } else {
      current.push_back(c);
      any = true;
    }
  }
  // The last argument has no blank after it to push it; an unclosed quote also ends here.
  if (any) args_.push_back(current);
}

std::vector<std::string> CParamLineArgs::argv() const {
  std::vector<std::string> out;
  out.reserve(args_.size());
  for (const auto& a : args_) out.push_back(plat::Utf16ToUtf8(a));
  return out;
}

SWCharString CParamLineArgs::commandLine() const {
  SWCharString line;
  for (size_t i = 0; i < args_.size(); ++i) {
    if (i > 0) line += u' ';
    const bool quote = args_[i].empty() || args_[i].find(u' ') != SWCharString::npos;
    if (quote) line += u'"';
    line += args_[i];
    if (quote) line += u'"';
  }
  return line;
}

}  // namespace Morlib206
