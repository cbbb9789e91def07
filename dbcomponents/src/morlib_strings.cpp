/*
 * Converts, compares, trims and edits UTF-16 strings, leaving encoding and letter case to the
 * platform layer.
 */
#include "morlib.h"
#include "plat/text.h"

namespace Morlib206 {

SWCharString fromMBCS(std::string_view utf8) { return plat::Utf8ToUtf16(utf8); }
std::string toMBCS(std::u16string_view text) { return plat::Utf16ToUtf8(text); }

int compareNoCase(std::u16string_view a, std::u16string_view b) {
  return plat::CompareNoCase(a, b);
}

SWCharString trim(std::u16string_view text) {
  auto blank = [](char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return SWCharString(text);
}

bool toWChar(std::u16string_view text, char16_t* buffer, size_t size) {
  if (buffer == nullptr || size == 0) return false;
  // One unit is reserved for the terminator: "abcd" into a buffer of 3 becomes "ab" and the answer
  // is false.
  const size_t n = text.size() < size - 1 ? text.size() : size - 1;
  text.copy(buffer, n);
  buffer[n] = u'\0';
  return n == text.size();
}

size_t SStringHelper::replaceSubString(SWCharString& text, std::u16string_view from,
                                       std::u16string_view to) {
  if (from.empty()) return 0;
  size_t count = 0;
  size_t pos = 0;
  while ((pos = text.find(from, pos)) != SWCharString::npos) {
    text.replace(pos, from.size(), to);
    // Stepping past the inserted text keeps it from being searched again; replacing "a" by "aa"
    // would otherwise never end.
    pos += to.size();
    ++count;
  }
  return count;
}

}  // namespace Morlib206
