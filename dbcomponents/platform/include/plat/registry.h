// A read-only registry kept in a text file.
//
// The file is INI-like, UTF-8, one section per key, named by its root and path:
//
//   ; comment
//   [HKEY_LOCAL_MACHINE\Software\Norvane\Suite 11.0\Vanta Reports]
//   CommonFiles=/opt/norvane/common/
//   [HKCU\Software\Norvane\Suite 11.0\Vanta Reports\Database]
//   NumberOfYearToShift=2
//
// Roots may be written long (HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER) or short (HKLM, HKCU).
// Key paths and value names compare without regard to case, "/" counts as "\" and a
// trailing separator is ignored. "@" names the key's default value. A value written
// between double quotes keeps its leading and trailing blanks.
//
// Which file: $VANTA_REGISTRY_FILE when set and not empty; otherwise the user's file
// ($XDG_CONFIG_HOME or ~/.config, then vanta/registry.ini) and the machine's file
// (/etc/vanta/registry.ini), the user's first. A missing or unreadable file is an
// empty registry. The file is read on every call, so a change is seen at once.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

enum class RegRoot { LocalMachine, CurrentUser };

// The value's text, or nothing when the key or the value is missing or the text is
// longer than maxChars UTF-16 units (as a too-small buffer fails on the platform).
std::optional<std::u16string> RegReadString(RegRoot root, std::u16string_view path,
                                            std::u16string_view name,
                                            size_t maxChars = static_cast<size_t>(-1));
std::optional<std::u16string> RegReadString(RegRoot root, std::string_view path,
                                            std::string_view name,
                                            size_t maxChars = static_cast<size_t>(-1));

// True when the key is named by a section, or is a parent of one.
bool RegKeyExists(RegRoot root, std::u16string_view path);
bool RegKeyExists(RegRoot root, std::string_view path);

// The files consulted, in order.
std::vector<std::filesystem::path> RegistryFiles();

}  // namespace plat
