/*
 * Finds a companion library by expanding environment references in a search path and trying its
 * folders in order. Expansion repeats single passes until one finds no reference, within limits on
 * rounds and length. Each load attempt runs with error boxes turned off and the earlier error mode
 * restored afterwards.
 */
#include "searchpathloader.h"

#include <vector>

#include "plat/env.h"
#include "plat/text.h"

namespace {

constexpr unsigned kFailCriticalErrors = 0x0001;
constexpr unsigned kNoOpenFileErrorBox = 0x8000;

// One left-to-right pass; `expanded` tells whether any reference was found.
std::u16string ExpandOnce(std::u16string_view text, bool& expanded) {
  std::u16string out;
  size_t pos = 0;
  expanded = false;
  while (pos < text.size()) {
    const size_t open = text.find(u'%', pos);
    if (open == std::u16string_view::npos) break;
    const size_t close = text.find(u'%', open + 1);
    const std::u16string_view before = text.substr(pos, open - pos);
    const std::u16string_view name = close == std::u16string_view::npos
                                         ? text.substr(open + 1)
                                         : text.substr(open + 1, close - open - 1);
    if (!name.empty()) {
      out += before;
      out += plat::GetEnvOrEmpty(name);
      expanded = true;
    }
    // Continues behind the closing "%", so inserted values are not scanned in this pass. With X
    // set to 1, "a%X%b" adds "a" and "1", resumes at index 4 and ends as "a1b".
    pos = close == std::u16string_view::npos ? text.size() : close + 1;
  }
  if (pos < text.size()) out += text.substr(pos);
  return out;
}

plat::ModuleHandle DefaultLoad(const std::u16string& path) {
  return plat::LoadLibrary(std::u16string_view(path));
}

plat::ModuleHandle LoadQuietly(const LibraryLoader& load, const std::u16string& path) {
  const unsigned previous = plat::SetErrorMode(kFailCriticalErrors | kNoOpenFileErrorBox);
  plat::ModuleHandle module = load ? load(path) : DefaultLoad(path);
  plat::SetErrorMode(previous);
  return module;
}

}  // namespace

std::optional<std::u16string> ExpandEnvironmentReferences(std::u16string_view text) {
  std::u16string current(text);
  // The last pass must find nothing to replace, so at most 31 passes can replace something. This
  // stops a variable whose value is its own reference, which would never grow past the length
  // limit.
  for (int round = 0; round < kMaxExpansionRounds; ++round) {
    bool expanded = false;
    std::u16string next = ExpandOnce(current, expanded);
    if (next.size() > kMaxExpandedLength) return std::nullopt;
    // Returns the new text, not the current one: for "a%%b" no reference is counted, yet the pass
    // has already reduced it to "b".
    if (!expanded) return next;
    current = std::move(next);
  }
  return std::nullopt;
}

plat::ModuleHandle LoadLibraryOnSearchPath(std::u16string_view name, std::u16string_view searchPath,
                                           const LibraryLoader& load) {
  if (searchPath.empty()) return LoadQuietly(load, std::u16string(name));
  const auto expanded = ExpandEnvironmentReferences(searchPath);
  // An unusable path gives null without trying the bare name. So does a path that expands to
  // nothing, such as one unset variable, because the loop below then never runs.
  if (!expanded) return nullptr;
  std::u16string_view rest = *expanded;
  while (!rest.empty()) {
    const size_t semi = rest.find(u';');
    std::u16string_view folder = rest.substr(0, semi);
    rest = semi == std::u16string_view::npos ? std::u16string_view() : rest.substr(semi + 1);
    // Skips the gaps in paths like "a;;b"; the back() call below needs a non-empty string.
    if (folder.empty()) continue;
    std::u16string path(folder);
    if (path.back() != u'\\' && path.back() != u'/') path += u'/';
    path += name;
    if (plat::ModuleHandle module = LoadQuietly(load, path)) return module;
  }
  return nullptr;
}

// The folder is written only on success.
int32_t GetModuleFolder(const void* addressInModule, std::u16string& folder) {
  const auto dir = plat::ModuleFolder(addressInModule);
  if (!dir) return kHResultUnexpected;
  folder = plat::Utf8ToUtf16(*dir);
  return 0;
}
