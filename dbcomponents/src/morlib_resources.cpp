/*
 * Keeps one process-wide table of strings, keyed by folded collection name, language id and string
 * id, and guarded by a single mutex. Strings may be registered before or after the manager is
 * started; only opening a collection needs the started flag. Opening copies the registered
 * strings, lays those of an optional file over them and hands out a constant snapshot. Later
 * registrations therefore do not reach a collection that is already open, and its lookups take no
 * lock.
 */
#include <fstream>
#include <mutex>
#include <sstream>

#include "morlib.h"
#include "plat/locale.h"
#include "plat/text.h"

namespace Morlib206 {

namespace {

struct Registered {
  std::mutex mutex;
  // collection name (folded) -> language -> strings
  std::map<SWCharString, std::map<uint32_t, StringTable>> tables;
  bool started = false;
};

// Created on first use and never deleted, so static constructors and destructors elsewhere can use
// it whatever order they run in.
Registered& Tables() {
  static auto* r = new Registered;
  return *r;
}

SWCharString Fold(std::u16string_view s) {
  SWCharString out(s);
  for (auto& c : out) c = plat::FoldCase(c);
  return out;
}

constexpr std::streamsize kMaxStringsFileBytes = 1 << 20;

std::u16string_view TrimLine(std::u16string_view s) {
  while (!s.empty() && (s.front() == u' ' || s.front() == u'\t')) s.remove_prefix(1);
  // Lines are split at the line feed alone, so the carriage return of a CRLF file has to go here;
  // otherwise a section header would not end in a bracket.
  while (!s.empty() && (s.back() == u' ' || s.back() == u'\t' || s.back() == u'\r'))
    s.remove_suffix(1);
  return s;
}

std::optional<uint32_t> Number(std::u16string_view s) {
  int64_t v = 0;
  // The bounds keep the cast lossless: "-1" and "4294967296" both give nothing.
  if (!StringConvToInteger(s, v, 0, 0xFFFFFFFF)) return std::nullopt;
  return static_cast<uint32_t>(v);
}

// Adds the strings of "<folder><name>.strings" to `languages`, when the file is there.
void ReadStringsFile(std::u16string_view folder, std::u16string_view name,
                     std::map<uint32_t, StringTable>& languages) {
  if (folder.empty()) return;
  const std::string path = plat::Utf16ToUtf8(AppendSlashToDir(folder)) +
                           plat::Utf16ToUtf8(name) + ".strings";
  std::ifstream in(path, std::ios::binary);
  if (!in) return;
  // One byte more than the limit is requested, so a file of exactly the limit passes and a longer
  // one shows by its count.
  std::string bytes(static_cast<size_t>(kMaxStringsFileBytes) + 1, '\0');
  in.read(bytes.data(), kMaxStringsFileBytes + 1);
  if (in.gcount() > kMaxStringsFileBytes) return;  // not a strings file
  bytes.resize(static_cast<size_t>(in.gcount()));
  if (bytes.rfind("\xEF\xBB\xBF", 0) == 0) bytes.erase(0, 3);
  const std::u16string text = plat::Utf8ToUtf16(bytes);
  std::optional<uint32_t> lcid;
  size_t pos = 0;
  while (pos <= text.size()) {
    size_t end = text.find(u'\n', pos);
    if (end == std::u16string::npos) end = text.size();
    const std::u16string_view line = TrimLine(std::u16string_view(text).substr(pos, end - pos));
    pos = end + 1;
    if (line.empty() || line.front() == u';' || line.front() == u'#') continue;
    // One character cannot pass both tests, so the line has at least two and size() - 2 cannot
    // wrap.
    if (line.front() == u'[' && line.back() == u']') {
      // A header that is not a number clears the language, so the lines under it are skipped
      // instead of joining the previous section.
      lcid = Number(line.substr(1, line.size() - 2));
      continue;
    }
    const size_t eq = line.find(u'=');
    if (!lcid || eq == std::u16string_view::npos) continue;
    const auto id = Number(TrimLine(line.substr(0, eq)));
    if (!id) continue;
    // The text starts right after the first equals sign; blanks there and further equals signs
    // belong to it.
    SWCharString value(line.substr(eq + 1));
    SStringHelper::replaceSubString(value, u"\\n", u"\n");
    languages[*lcid][*id] = std::move(value);
  }
}

}  // namespace

SWCharString SStringCollection::getString(uint32_t id, uint32_t lcid) const {
  // The fallback works per string: a language that is present but lacks this id still falls
  // through to English.
  for (uint32_t lang : {lcid, plat::kLcidEnglishUS}) {
    auto l = languages_.find(lang);
    if (l == languages_.end()) continue;
    auto s = l->second.find(id);
    if (s != l->second.end()) return s->second;
  }
  return {};
}

void SResManager::RegisterStringTable(std::u16string_view collection, uint32_t lcid,
                                      const StringTable& strings) {
  auto& r = Tables();
  std::lock_guard<std::mutex> guard(r.mutex);
  // Both index steps create missing entries, so even an empty table makes the collection exist for
  // GetCollection.
  auto& table = r.tables[Fold(collection)][lcid];
  for (const auto& [id, text] : strings) table[id] = text;
}

void SResManager::RegisterDefaultStrings(std::u16string_view collection, uint32_t lcid,
                                         const StringTable& strings) {
  auto& r = Tables();
  std::lock_guard<std::mutex> guard(r.mutex);
  auto& table = r.tables[Fold(collection)][lcid];
  for (const auto& [id, text] : strings) table.emplace(id, text);
}

bool SResManager::Initialize() {
  auto& r = Tables();
  std::lock_guard<std::mutex> guard(r.mutex);
  r.started = true;
  return true;
}

void SResManager::Terminate() {
  auto& r = Tables();
  std::lock_guard<std::mutex> guard(r.mutex);
  // The registered strings stay, so a later Initialize makes them available again.
  r.started = false;
}

bool SResManager::IsInitialized() {
  auto& r = Tables();
  std::lock_guard<std::mutex> guard(r.mutex);
  return r.started;
}

std::shared_ptr<const SStringCollection> SResManager::GetCollection(std::u16string_view name,
                                                                    std::u16string_view folder,
                                                                    const void* /*module*/) {
  auto& r = Tables();
  std::lock_guard<std::mutex> guard(r.mutex);
  if (!r.started) return nullptr;
  std::map<uint32_t, StringTable> languages;
  if (auto it = r.tables.find(Fold(name)); it != r.tables.end()) languages = it->second;
  // Runs after the copy so that the file's strings win, and under the mutex, so registrations wait
  // for the read. The file name uses the name as given, not folded.
  ReadStringsFile(folder, name, languages);
  if (languages.empty()) return nullptr;
  return std::make_shared<const SStringCollection>(SWCharString(name), SWCharString(folder),
                                                   std::move(languages));
}

}  // namespace Morlib206
