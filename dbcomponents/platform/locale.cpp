/*
 * Translates between locale names and numeric locale identifiers through one fixed table, and
 * formats dates and times as text. Names are first brought to a single lower-case, hyphenated
 * spelling, then matched in full, then by language alone. The user's default goes through the same
 * lookup, starting from environment variables. The formatters check their ranges themselves and
 * answer bad input with an empty string.
 */
#include "plat/locale.h"

#include <cstdio>
#include <cstdlib>

#include "plat/text.h"

namespace plat {

namespace {

struct LocaleName {
  const char* name;
  uint32_t lcid;
};

// The first entry of a language is the one a bare language name gives.
constexpr LocaleName kLocales[] = {
    {"en-US", 1033}, {"en-GB", 2057}, {"en-AU", 3081}, {"en-CA", 4105},
    {"ar-SA", 1025}, {"ar-IQ", 2049}, {"ar-EG", 3073}, {"ar-LY", 4097},
    {"ar-DZ", 5121}, {"ar-MA", 6145}, {"ar-TN", 7169}, {"ar-OM", 8193},
    {"ar-YE", 9217}, {"ar-SY", 10241}, {"ar-JO", 11265}, {"ar-LB", 12289},
    {"ar-KW", 13313}, {"ar-AE", 14337}, {"ar-BH", 15361}, {"ar-QA", 16385},
    {"fr-FR", 1036}, {"fr-BE", 2060}, {"fr-CA", 3084}, {"fr-CH", 4108},
    {"de-DE", 1031}, {"de-CH", 2055}, {"de-AT", 3079},
    {"es-ES", 3082}, {"es-MX", 2058}, {"it-IT", 1040}, {"pt-BR", 1046}, {"pt-PT", 2070},
    {"nl-NL", 1043}, {"nl-BE", 2067}, {"sv-SE", 1053}, {"da-DK", 1030}, {"nb-NO", 1044},
    {"fi-FI", 1035}, {"ru-RU", 1049}, {"pl-PL", 1045}, {"cs-CZ", 1029}, {"tr-TR", 1055},
    {"el-GR", 1032}, {"he-IL", 1037}, {"fa-IR", 1065}, {"ur-PK", 1056},
    {"ja-JP", 1041}, {"ko-KR", 1042}, {"zh-CN", 2052}, {"zh-TW", 1028}, {"zh-HK", 3076},
};

// "ar_SA.UTF-8" becomes "ar-sa": the encoding or modifier is cut off, and folding covers ASCII
// letters only.
std::string Normalise(std::string_view name) {
  std::string out;
  for (char c : name) {
    if (c == '.' || c == '@') break;  // "ar_SA.UTF-8", "sr_RS@latin"
    if (c == '_') c = '-';
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    out.push_back(c);
  }
  return out;
}

// Folds only the table entry, so the first argument must already have been through Normalise. The
// final length check stops "en-us-x" from matching "en-US".
bool SameName(std::string_view normalised, const char* entry) {
  size_t i = 0;
  for (; entry[i] != '\0'; ++i) {
    char c = entry[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    if (i >= normalised.size() || normalised[i] != c) return false;
  }
  return i == normalised.size();
}

bool IsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// m indexes the table unchecked and must be 1 to 12.
int DaysInMonth(int y, int m) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && IsLeap(y) ? 29 : kDays[m - 1];
}

}  // namespace

uint32_t Rfc1766ToLcid(std::string_view name) {
  const std::string n = Normalise(name);
  if (n.empty()) return kLcidEnglishUS;
  for (const auto& e : kLocales)
    if (SameName(n, e.name)) return e.lcid;
  // A bare language, or a country we do not list: the language's first entry.
  const std::string lang = n.substr(0, n.find('-'));
  // "fr_LU" has no entry of its own, so its language "fr" is compared with the part of each entry
  // before the hyphen and gives fr-FR, 1036. The order of the table therefore decides the result
  // here.
  for (const auto& e : kLocales) {
    const std::string_view en(e.name);
    if (SameName(lang, std::string(en.substr(0, en.find('-'))).c_str())) return e.lcid;
  }
  return kLcidEnglishUS;
}

uint32_t Rfc1766ToLcid(std::u16string_view name) { return Rfc1766ToLcid(Utf16ToUtf8(name)); }

// Unlike the lookup by name this has no fallback: an identifier outside the table gives an empty
// string.
std::u16string LcidToRfc1766(uint32_t lcid) {
  for (const auto& e : kLocales)
    if (e.lcid == lcid) return Utf8ToUtf16(e.name);
  return {};
}

uint32_t UserDefaultLcid() {
  // The first variable that is set and not empty decides, even when its value is not in the table;
  // later ones are then not consulted.
  for (const char* var : {"LC_ALL", "LC_TIME", "LANG"}) {
    const char* value = std::getenv(var);
    if (value == nullptr || *value == '\0') continue;
    const std::string_view v(value);
    if (v == "C" || v == "POSIX" || v.rfind("C.", 0) == 0) return kLcidEnglishUS;
    return Rfc1766ToLcid(v);
  }
  return kLcidEnglishUS;
}

std::u16string FormatDate(int year, int month, int day, uint32_t /*flags*/, uint32_t lcid) {
  // The month is tested before DaysInMonth is called, which relies on it. 29 February passes only
  // in a leap year.
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 ||
      day > DaysInMonth(year, month))
    return {};
  char buf[32];
  // 5 March 2024 reads "3/5/2024" for US English and "05/03/2024" for every other identifier.
  if (lcid == kLcidEnglishUS) {
    std::snprintf(buf, sizeof buf, "%d/%d/%04d", month, day, year);
  } else {
    std::snprintf(buf, sizeof buf, "%02d/%02d/%04d", day, month, year);
  }
  return Utf8ToUtf16(buf);
}

std::u16string FormatTime(int hour, int minute, int second, int millisecond,
                          uint32_t /*flags*/, uint32_t /*lcid*/) {
  // Milliseconds must be in range although they are not printed; the clock is 24-hour for every
  // locale.
  if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 ||
      millisecond < 0 || millisecond > 999)
    return {};
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", hour, minute, second);
  return Utf8ToUtf16(buf);
}

}  // namespace plat
