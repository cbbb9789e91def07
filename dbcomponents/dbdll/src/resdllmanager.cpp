/*
 * Opens the driver's string collection through the framework's resource manager and answers
 * lookups by id and locale. GetResourceString goes through the global manager and yields an empty
 * string when there is none, so callers must cope with a missing text.
 */
#include "resdllmanager.h"

#include "logger.h"
#include "plat/locale.h"
#include "searchpathloader.h"

ResDllManager* g_resDllManager = nullptr;

bool ResDllManager::initialize(std::u16string_view collectionName, const void* module) {
  Morlib206::SResManager::Initialize();
  // The messages the framework reports by number are there whatever the driver registers.
  Morlib206::SResManager::RegisterDefaultStrings(
      collectionName, plat::kLcidEnglishUS,
      {{kResQueryBuilderMissing, kTextQueryBuilderMissing},
       {kResJavaServerStartupFailure, kTextJavaServerStartupFailure}});
  std::u16string folder;
  const int32_t hr = GetModuleFolder(module, folder);
  // Not fatal: GetModuleFolder leaves the folder empty on failure, and the collection is still
  // requested with it.
  if (hr != 0 && LoggerAssertsOn()) LogAssert(__FILE__, __LINE__, "SUCCEEDED(hr)");
  collection_ = Morlib206::SResManager::GetCollection(collectionName, folder, module);
  // Set even when no collection was found, so that terminate still matches the Initialize call
  // above.
  initialized_ = true;
  return collection_ != nullptr;
}

std::u16string ResDllManager::getString(uint32_t id, std::u16string_view localeName) const {
  if (!collection_) return {};
  const uint32_t lcid =
      localeName.empty() ? plat::kLcidEnglishUS : Morlib206::SLocale::Rfc1766ToLcid(localeName);
  return collection_->getString(id, lcid);
}

void ResDllManager::terminate() {
  // Makes a second call, or one without initialize, do nothing.
  if (!initialized_) return;
  Morlib206::SResManager::Terminate();
  initialized_ = false;
}

std::u16string GetResourceString(uint32_t id, std::u16string_view localeName) {
  return g_resDllManager != nullptr ? g_resDllManager->getString(id, localeName)
                                    : std::u16string();
}
