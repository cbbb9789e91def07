// Loading a companion library from the folders of the engine's search path.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "plat/library.h"

// Replaces every %NAME% by the variable's value (unset: empty). A reference without its
// closing "%" takes the rest of the text as the name; an empty name ("%%", or a "%" at the
// very end) contributes nothing and drops the text in front of it. When anything was
// replaced, the result is expanded again so values that hold references are resolved too.
// Nothing when the text does not settle within a few rounds or grows past any sensible
// length (a variable that refers back to itself).
std::optional<std::u16string> ExpandEnvironmentReferences(std::u16string_view text);

constexpr int kMaxExpansionRounds = 32;
constexpr size_t kMaxExpandedLength = 32767;

using LibraryLoader = std::function<plat::ModuleHandle(const std::u16string& path)>;

// An empty search path loads `name` as it is (the system's own search). Otherwise every
// folder of the expanded, ";"-separated path is tried in order with `name` appended; the
// first library that loads is answered, null when none does (the bare name is not tried).
// Error boxes stay off during each attempt.
plat::ModuleHandle LoadLibraryOnSearchPath(std::u16string_view name, std::u16string_view searchPath,
                                           const LibraryLoader& load = {});

constexpr int32_t kHResultUnexpected = static_cast<int32_t>(0x8000FFFF);

// The folder of the module holding `addressInModule`, ending with a separator: 0, or
// E_UNEXPECTED when the module's file name cannot be read.
int32_t GetModuleFolder(const void* addressInModule, std::u16string& folder);
