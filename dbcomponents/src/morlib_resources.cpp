#include <mutex>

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

Registered& Tables() {
  static auto* r = new Registered;
  return *r;
}

SWCharString Fold(std::u16string_view s) {
  SWCharString out(s);
  for (auto& c : out) c = plat::FoldCase(c);
  return out;
}

}  // namespace

SWCharString SStringCollection::getString(uint32_t id, uint32_t lcid) const {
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
  auto& table = r.tables[Fold(collection)][lcid];
  for (const auto& [id, text] : strings) table[id] = text;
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
  auto it = r.tables.find(Fold(name));
  if (it == r.tables.end()) return nullptr;
  return std::make_shared<const SStringCollection>(SWCharString(name), SWCharString(folder),
                                                   it->second);
}

}  // namespace Morlib206
