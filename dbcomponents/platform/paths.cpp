/*
 * Handles paths as plain text, taking both "/" and "\" as separators, and asks the file system
 * only whether a path exists or can be read. Folder results keep their trailing separator, so a
 * file name can be appended directly.
 */
#include "plat/paths.h"

#include <unistd.h>

#include <cstdlib>
#include <string>

namespace plat {

namespace {

bool EndsWithSeparator(std::string_view s) {
  return !s.empty() && (s.back() == '/' || s.back() == '\\');
}

}  // namespace

std::string TempFolder() {
  for (const char* var : {"TMPDIR", "TMP", "TEMP"}) {
    const char* value = std::getenv(var);
    if (value != nullptr && *value != '\0') return AppendSlashToDir(value);
  }
  return "/tmp/";
}

std::string AppendSlashToDir(std::string_view dir) {
  std::string out(dir);
  // An empty folder becomes "/", the root, not the current directory.
  if (!EndsWithSeparator(out)) out += '/';
  return out;
}

std::u16string AppendSlashToDir(std::u16string_view dir) {
  std::u16string out(dir);
  if (out.empty() || (out.back() != u'/' && out.back() != u'\\')) out += u'/';
  return out;
}

// "/a/b/" gives "/a/", while FolderOf leaves it as "/a/b/". A path with no separator left after
// trimming, such as "/", gives an empty string.
std::string GetParentLevelDir(std::string_view path) {
  std::string_view s = path;
  while (EndsWithSeparator(s)) s.remove_suffix(1);
  const size_t sep = s.find_last_of("/\\");
  if (sep == std::string_view::npos) return {};
  return std::string(s.substr(0, sep + 1));
}

std::string FolderOf(std::string_view filePath) {
  const size_t sep = filePath.find_last_of("/\\");
  if (sep == std::string_view::npos) return {};
  return std::string(filePath.substr(0, sep + 1));
}

bool PathExists(std::string_view path) {
  return !path.empty() && ::access(std::string(path).c_str(), F_OK) == 0;
}

bool IsReadableFile(std::string_view path) {
  // Tests permission alone, so a readable folder passes too.
  return !path.empty() && ::access(std::string(path).c_str(), R_OK) == 0;
}

std::optional<std::string> ShortPathName(std::string_view path) {
  if (!PathExists(path)) return std::nullopt;
  // The path is returned as given, once it is known to exist.
  return std::string(path);
}

}  // namespace plat
