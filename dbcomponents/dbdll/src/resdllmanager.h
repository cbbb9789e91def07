// The driver's string resources, by id and locale.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "morlib.h"

// Resource ids the framework itself reads from the driver's table, with their English text.
constexpr uint32_t kResQueryBuilderMissing = 2;
constexpr char16_t kTextQueryBuilderMissing[] = u"Unable to load Query Builder component.";
constexpr uint32_t kResJavaServerStartupFailure = 71;
constexpr char16_t kTextJavaServerStartupFailure[] =
    u"Java Server startup failure.  Please verify the PATH (JDK), CLASSPATH and "
    u"IORFileLocation properties in the VantaConfig.xml file. In addition, please verify you "
    u"are using JDK 1.4.";

class ResDllManager {
 public:
  // Starts the resource manager and opens the collection `collectionName` in the folder
  // of `module` (any address inside the driver), with the framework's own messages in
  // English where the driver gives none.
  bool initialize(std::u16string_view collectionName, const void* module);
  // The string in the language of an RFC 1766 name (1033 when empty); empty when missing.
  std::u16string getString(uint32_t id, std::u16string_view localeName) const;
  void terminate();
  bool isInitialized() const { return initialized_; }

 private:
  std::shared_ptr<const Morlib206::SStringCollection> collection_;
  bool initialized_ = false;
};

// The driver's one resource manager; created by its first initialisation.
extern ResDllManager* g_resDllManager;

// The driver's string `id` through g_resDllManager; empty when there is none.
std::u16string GetResourceString(uint32_t id, std::u16string_view localeName);
