#include "plat/env.h"

#include <cstdlib>

#include "plat/text.h"

namespace plat {

std::optional<std::u16string> GetEnv(std::string_view name) {
  // A name with "=" or a NUL can never be set; getenv would misread it.
  if (name.empty() || name.find('=') != std::string_view::npos ||
      name.find('\0') != std::string_view::npos)
    return std::nullopt;
  const char* value = std::getenv(std::string(name).c_str());
  if (value == nullptr) return std::nullopt;
  return Utf8ToUtf16(value);
}

std::optional<std::u16string> GetEnv(std::u16string_view name) {
  return GetEnv(std::string_view(Utf16ToUtf8(name)));
}

std::u16string GetEnvOrEmpty(std::u16string_view name) {
  return GetEnv(name).value_or(std::u16string());
}

}  // namespace plat
