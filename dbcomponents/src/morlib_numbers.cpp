/*
 * Turns numbers into UTF-16 text and back without consulting the locale, using std::to_chars and
 * std::from_chars on ASCII buffers. Reading first strips the blanks and refuses anything outside
 * ASCII, then takes the sign by hand, because from_chars accepts no leading plus. The readers
 * write their output argument only on success, so a caller's earlier value survives a failure.
 * NeutralString adds no rules of its own and forwards to the same routines.
 */
#include <charconv>
#include <cmath>
#include <limits>

#include "morlib.h"

namespace Morlib206 {

namespace {

bool IsBlank(char16_t c) { return c == u' ' || c == u'\t'; }

// The number's characters as ASCII, blanks around it removed; nothing when a character
// outside ASCII appears (no digit of any script but ASCII is read).
std::optional<std::string> AsciiCore(std::u16string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  // Callers take front() of the result without a test, so a result that is present must hold at
  // least one character.
  if (text.empty()) return std::nullopt;
  std::string out;
  out.reserve(text.size());
  for (char16_t c : text) {
    if (c == 0 || c > 0x7F) return std::nullopt;
    out.push_back(static_cast<char>(c));
  }
  return out;
}

// Widens unit by unit, which is correct only for ASCII such as to_chars writes.
SWCharString Widen(std::string_view s) { return SWCharString(s.begin(), s.end()); }

}  // namespace

SWCharString SWCharStringConv::ToString(int16_t value) { return ToString(int64_t{value}); }

SWCharString SWCharStringConv::ToString(int32_t value, int radix) {
  if (radix == 10) return ToString(int64_t{value});
  // Other radixes print the two's complement bits without a sign: -1 in radix 16 gives "ffffffff".
  return ToString(static_cast<uint32_t>(value), radix);
}

SWCharString SWCharStringConv::ToString(uint32_t value, int radix) {
  // to_chars requires a base from 2 to 36. The longest text is 32 binary digits, which fits the
  // buffer.
  if (radix < 2 || radix > 36) radix = 10;
  char buf[40];
  const auto r = std::to_chars(buf, buf + sizeof buf, value, radix);
  return Widen(std::string_view(buf, static_cast<size_t>(r.ptr - buf)));
}

SWCharString SWCharStringConv::ToString(int64_t value) {
  char buf[32];
  const auto r = std::to_chars(buf, buf + sizeof buf, value);
  return Widen(std::string_view(buf, static_cast<size_t>(r.ptr - buf)));
}

SWCharString SWCharStringConv::ToString(double value, int /*format*/) {
  if (!std::isfinite(value)) return {};
  char buf[64];
  const auto r = std::to_chars(buf, buf + sizeof buf, value);
  if (r.ec != std::errc()) return {};
  return Widen(std::string_view(buf, static_cast<size_t>(r.ptr - buf)));
}

bool SWCharStringConv::FromString(std::u16string_view text, double& value) {
  auto core = AsciiCore(text);
  if (!core) return false;
  std::string_view s = *core;
  bool negative = false;
  if (s.front() == '+' || s.front() == '-') {
    negative = s.front() == '-';
    s.remove_prefix(1);
    // from_chars takes a minus of its own, so without this test "+-5" would be read as -5.
    if (s.empty() || s.front() == '+' || s.front() == '-') return false;
  }
  double parsed = 0;
  const auto r = std::from_chars(s.data(), s.data() + s.size(), parsed,
                                 std::chars_format::general);
  // Comparing the end pointer refuses trailing text such as "12x"; the finite test refuses "inf"
  // and "nan", which from_chars accepts.
  if (r.ec != std::errc() || r.ptr != s.data() + s.size() || !std::isfinite(parsed))
    return false;
  value = negative ? -parsed : parsed;
  return true;
}

bool StringConvToInteger(std::u16string_view text, int64_t& value, int64_t minimum,
                         int64_t maximum, int radix) {
  if (radix != 10 && radix != 16) return false;
  auto core = AsciiCore(text);
  if (!core) return false;
  std::string_view s = *core;
  bool negative = false;
  if (s.front() == '+' || s.front() == '-') {
    negative = s.front() == '-';
    s.remove_prefix(1);
  }
  if (s.empty()) return false;
  // Read the magnitude unsigned so that the most negative value fits.
  uint64_t magnitude = 0;
  // An unsigned target takes no minus, so "--5" fails here. In radix 16 a "0x" prefix fails too,
  // as reading stops at the x.
  const auto r = std::from_chars(s.data(), s.data() + s.size(), magnitude, radix);
  if (r.ec != std::errc() || r.ptr != s.data() + s.size()) return false;
  int64_t result = 0;
  if (negative) {
    if (magnitude > static_cast<uint64_t>(std::numeric_limits<int64_t>::max()) + 1) return false;
    // Negating in unsigned arithmetic avoids signed overflow: the magnitude 9223372036854775808
    // wraps to itself and converts to the smallest int64_t.
    result = magnitude == 0 ? 0 : static_cast<int64_t>(0 - magnitude);
  } else {
    if (magnitude > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) return false;
    result = static_cast<int64_t>(magnitude);
  }
  if (result < minimum || result > maximum) return false;
  value = result;
  return true;
}

SWCharString NeutralString::FromNumber(double value) { return SWCharStringConv::ToString(value); }
SWCharString NeutralString::FromNumber(int64_t value) { return SWCharStringConv::ToString(value); }

bool NeutralString::ToNumber(std::u16string_view text, double& value) {
  return SWCharStringConv::FromString(text, value);
}

bool NeutralString::ToNumber(std::u16string_view text, int64_t& value) {
  return StringConvToInteger(text, value, std::numeric_limits<int64_t>::min(),
                             std::numeric_limits<int64_t>::max());
}

}  // namespace Morlib206
