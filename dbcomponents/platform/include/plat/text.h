// UTF-8 / UTF-16 conversion and the simple case folding the drivers compare names with.
#pragma once

#include <string>
#include <string_view>

namespace plat {

// Malformed input never fails: each bad sequence becomes U+FFFD.
std::u16string Utf8ToUtf16(std::string_view text);
std::string Utf16ToUtf8(std::u16string_view text);

// Folds ASCII and Latin-1 letters; Arabic has no case and is left alone.
char16_t FoldCase(char16_t c);
bool EqualsNoCase(std::u16string_view a, std::u16string_view b);
// Negative, zero or positive like wcsicmp.
int CompareNoCase(std::u16string_view a, std::u16string_view b);

}  // namespace plat
