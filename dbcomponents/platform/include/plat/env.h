// The process environment.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace plat {

// The variable's value as UTF-16; nothing when it is unset.
std::optional<std::u16string> GetEnv(std::u16string_view name);
std::optional<std::u16string> GetEnv(std::string_view name);

// The value, or an empty text when the variable is unset (callers treat both alike).
std::u16string GetEnvOrEmpty(std::u16string_view name);

}  // namespace plat
