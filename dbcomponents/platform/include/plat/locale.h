// Locale names, locale ids and the date and time texts shown for values.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace plat {

constexpr uint32_t kLcidEnglishUS = 1033;

// An RFC 1766 name ("en-US", "ar-SA"; "_" is taken for "-", any letter case, a bare
// language "ar" gives its main country) to its locale id. Empty and unknown names
// give 1033.
uint32_t Rfc1766ToLcid(std::u16string_view name);
uint32_t Rfc1766ToLcid(std::string_view name);
// The RFC 1766 name of a known id; empty for an unknown one.
std::u16string LcidToRfc1766(uint32_t lcid);

// The user's locale id, from LC_ALL, LC_TIME or LANG ("ar_SA.UTF-8"); 1033 when none.
uint32_t UserDefaultLcid();

// The short date and the time of day as the locale writes them. `flags` is accepted for
// the callers' sake; only the locale decides the shape here:
//   1033: "M/d/yyyy"; every other locale "dd/MM/yyyy"; times "HH:mm:ss" everywhere.
// A date or time that does not exist gives an empty text.
std::u16string FormatDate(int year, int month, int day, uint32_t flags = 0,
                          uint32_t lcid = UserDefaultLcid());
std::u16string FormatTime(int hour, int minute, int second, int millisecond = 0,
                          uint32_t flags = 0, uint32_t lcid = UserDefaultLcid());

}  // namespace plat
