/*
 * Looks up values and keys by scanning text files anew for each call. The requested root and path
 * are joined and brought to the same spelling as the section headers, then each file is read
 * whole, converted to UTF-16 and walked by one shared line scanner. The lookups differ only in the
 * callback they give the scanner: one waits for a matching value line, the other for a matching
 * header. No state is kept between calls.
 */
#include "plat/registry.h"

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "plat/text.h"

namespace plat {

namespace {

// A registry file larger than this is not a registry file.
constexpr std::uintmax_t kMaxFileBytes = 4u << 20;

std::u16string RootPrefix(RegRoot root) {
  return root == RegRoot::LocalMachine ? u"HKEY_LOCAL_MACHINE" : u"HKEY_CURRENT_USER";
}

// "HKLM\a/b\" -> "HKEY_LOCAL_MACHINE\a\b": one spelling to compare.
std::u16string NormaliseKey(std::u16string_view key) {
  std::u16string out;
  out.reserve(key.size());
  for (char16_t c : key) out.push_back(c == u'/' ? u'\\' : c);
  while (!out.empty() && out.back() == u'\\') out.pop_back();
  size_t start = 0;
  while (start < out.size() && out[start] == u'\\') ++start;
  out.erase(0, start);
  // Only the root is rewritten to its long form. The rest keeps its case, so callers must still
  // compare without regard to case. Without a separator the whole key is the root and the
  // remainder is empty.
  const size_t sep = out.find(u'\\');
  const std::u16string_view root = std::u16string_view(out).substr(0, sep);
  std::u16string rest = sep == std::u16string::npos ? std::u16string() : out.substr(sep);
  if (EqualsNoCase(root, u"HKLM")) return u"HKEY_LOCAL_MACHINE" + rest;
  if (EqualsNoCase(root, u"HKCU")) return u"HKEY_CURRENT_USER" + rest;
  return out;
}

std::u16string FullKey(RegRoot root, std::u16string_view path) {
  std::u16string full = RootPrefix(root);
  full += u'\\';
  full += path;
  return NormaliseKey(full);
}

std::u16string_view Trim(std::u16string_view s) {
  while (!s.empty() && (s.front() == u' ' || s.front() == u'\t')) s.remove_prefix(1);
  // "\r" counts as a blank at the end only, which lets files with CRLF line ends be read.
  while (!s.empty() && (s.back() == u' ' || s.back() == u'\t' || s.back() == u'\r'))
    s.remove_suffix(1);
  return s;
}

std::optional<std::u16string> ReadFileText(const std::filesystem::path& file) {
  std::error_code ec;
  // The size is checked before anything is read, so an oversized file costs no memory.
  const auto size = std::filesystem::file_size(file, ec);
  if (ec || size > kMaxFileBytes) return std::nullopt;
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream buf;
  buf << in.rdbuf();
  std::string bytes = buf.str();
  // A UTF-8 byte order mark would otherwise become part of the first line and hide a section
  // header there.
  if (bytes.size() >= 3 && bytes.compare(0, 3, "\xEF\xBB\xBF") == 0) bytes.erase(0, 3);
  return Utf8ToUtf16(bytes);
}

// Walks a file line by line; visit(section, name, value) for each value line and
// visit(section, nullopt, nullopt) for each section header. Stops when visit says so.
template <typename Visit>
bool Scan(std::u16string_view text, Visit&& visit) {
  std::u16string section;
  size_t pos = 0;
  // The last line needs no newline: end then becomes the text's size, and pos moves one past it,
  // which ends the loop.
  while (pos <= text.size()) {
    size_t end = text.find(u'\n', pos);
    if (end == std::u16string_view::npos) end = text.size();
    const std::u16string_view line = Trim(text.substr(pos, end - pos));
    pos = end + 1;
    if (line.empty() || line.front() == u';' || line.front() == u'#') continue;
    if (line.front() == u'[') {
      // Takes the last bracket, so a key may contain "]" itself.
      const size_t close = line.rfind(u']');
      if (close == std::u16string_view::npos || close == 0) {
        // Values under a broken header are skipped until the next good one; otherwise they would
        // be credited to the section before it.
        section.clear();
        continue;
      }
      section = NormaliseKey(line.substr(1, close - 1));
      if (visit(section, std::nullopt, std::nullopt)) return true;
      continue;
    }
    if (section.empty()) continue;
    // Splits at the first "=", so a value may contain more of them, but a name cannot, even in
    // quotes.
    const size_t eq = line.find(u'=');
    if (eq == std::u16string_view::npos) continue;
    std::u16string_view name = Trim(line.substr(0, eq));
    std::u16string_view value = Trim(line.substr(eq + 1));
    if (name.size() >= 2 && name.front() == u'"' && name.back() == u'"')
      name = name.substr(1, name.size() - 2);
    // The default value is held as an empty name, so callers ask for it with an empty name.
    if (name == u"@") name = {};
    if (value.size() >= 2 && value.front() == u'"' && value.back() == u'"')
      value = value.substr(1, value.size() - 2);
    if (visit(section, std::optional<std::u16string_view>(name),
              std::optional<std::u16string_view>(value)))
      return true;
  }
  return false;
}

}  // namespace

std::vector<std::filesystem::path> RegistryFiles() {
  const char* env = std::getenv("VANTA_REGISTRY_FILE");
  // The override replaces both usual files; they are not used as a fallback when it lacks a value.
  if (env != nullptr && *env != '\0') return {std::filesystem::path(env)};
  std::vector<std::filesystem::path> files;
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  const char* home = std::getenv("HOME");
  if (xdg != nullptr && *xdg != '\0') {
    files.emplace_back(std::filesystem::path(xdg) / "vanta" / "registry.ini");
  } else if (home != nullptr && *home != '\0') {
    files.emplace_back(std::filesystem::path(home) / ".config" / "vanta" / "registry.ini");
  }
  files.emplace_back("/etc/vanta/registry.ini");
  return files;
}

std::optional<std::u16string> RegReadString(RegRoot root, std::u16string_view path,
                                            std::u16string_view name, size_t maxChars) {
  const std::u16string key = FullKey(root, path);
  for (const auto& file : RegistryFiles()) {
    const auto text = ReadFileText(file);
    if (!text) continue;
    std::optional<std::u16string> found;
    Scan(*text, [&](const std::u16string& section, std::optional<std::u16string_view> n,
                    std::optional<std::u16string_view> v) {
      // The first match in a file wins when a name is repeated. Sections with the same key act as
      // one, since the scan runs on past a section that lacks the name.
      if (!n || !EqualsNoCase(section, key) || !EqualsNoCase(*n, name)) return false;
      // Copied because v points into text, which is gone after this round of the loop. "Name="
      // yields an empty string, which is distinct from a missing value.
      found = std::u16string(*v);
      return true;
    });
    if (found) {
      // A value that is too long ends the search: the next file is not tried, so the machine's
      // value does not stand in for the user's.
      if (found->size() > maxChars) return std::nullopt;
      return found;
    }
  }
  return std::nullopt;
}

std::optional<std::u16string> RegReadString(RegRoot root, std::string_view path,
                                            std::string_view name, size_t maxChars) {
  return RegReadString(root, Utf8ToUtf16(path), Utf8ToUtf16(name), maxChars);
}

bool RegKeyExists(RegRoot root, std::u16string_view path) {
  const std::u16string key = FullKey(root, path);
  for (const auto& file : RegistryFiles()) {
    const auto text = ReadFileText(file);
    if (!text) continue;
    const bool found = Scan(*text, [&](const std::u16string& section,
                                       std::optional<std::u16string_view> n,
                                       std::optional<std::u16string_view>) {
      // Only headers count, so a section without values still makes its key exist.
      if (n) return false;
      if (section.size() < key.size()) return false;
      if (!EqualsNoCase(std::u16string_view(section).substr(0, key.size()), key)) return false;
      // The separator test keeps a key from matching a longer sibling: "HKCU\Soft" is a parent of
      // "HKCU\Soft\A" but not of "HKCU\Software".
      return section.size() == key.size() || section[key.size()] == u'\\';
    });
    if (found) return true;
  }
  return false;
}

bool RegKeyExists(RegRoot root, std::string_view path) {
  return RegKeyExists(root, Utf8ToUtf16(path));
}

}  // namespace plat
