/*
 * Converts connection strings between readable UTF-16 and their stored forms. Encoding runs text
 * to bytes, XORs them with the table, packs them as printable characters and puts a "z" in front;
 * decoding takes the same steps backwards. Decryption is a separate path that shares only the byte
 * conversions. The overloads without a secrets argument use the process-wide values from
 * Secrets(), and the caller must pick the decoder that fits the stored text.
 */
#include "storedtext.h"

#include <new>

#include "aes.h"

namespace olapdriver {

uint32_t ScrambleIndex(size_t i, uint32_t variant) {
  // Position 0 gives 0 + 1 + 10 = 11, position 42 wraps to 10, and position 43 starts the next run
  // at 19 + 1 + 10 = 30. Stored texts depend on this sequence, so changing it makes them
  // unreadable.
  uint32_t index = static_cast<uint32_t>(((i / 43) * 19 + (i + 1) % 43 + 10) % 128);
  if (variant >= kScrambleStored) index = (index + 32) % 128;
  return index;
}

void ScrambleBytes(uint8_t* bytes, size_t length, uint32_t variant,
                   const std::array<uint8_t, 128>& table) {
  for (size_t i = 0; i < length; ++i) bytes[i] ^= table[ScrambleIndex(i, variant)];
}

void PackTriplet(const uint8_t in[3], char out[4]) {
  // Each character carries six bits, which keeps it between "0" (0) and "o" (63). The top two bits
  // of the outer bytes travel in the middle characters, each beside one half of the middle byte.
  out[0] = static_cast<char>((in[0] & 0x3F) + '0');
  out[1] = static_cast<char>((((in[0] >> 2) & 0x30) | (in[1] & 0x0F)) + '0');
  out[2] = static_cast<char>((((in[2] >> 2) & 0x30) | (in[1] >> 4)) + '0');
  out[3] = static_cast<char>((in[2] & 0x3F) + '0');
}

void UnpackTriplet(const char in[4], uint8_t out[3]) {
  // The characters must already lie in "0" to "o"; UnpackText checks that first. Others would give
  // values above 63 whose extra bits spill into the result.
  const uint8_t x1 = static_cast<uint8_t>(in[0] - '0'), x2 = static_cast<uint8_t>(in[1] - '0'),
                x3 = static_cast<uint8_t>(in[2] - '0'), x4 = static_cast<uint8_t>(in[3] - '0');
  out[0] = static_cast<uint8_t>(x1 | ((x2 & 0x30) << 2));
  out[1] = static_cast<uint8_t>((x2 & 0x0F) | ((x3 & 0x0F) << 4));
  out[2] = static_cast<uint8_t>(x4 | ((x3 & 0x30) << 2));
}

std::string PackText(const uint8_t* bytes, size_t length) {
  std::string out;
  out.reserve((length + 2) / 3 * 4 + 4);
  char group[4];
  // The true length goes first because zero padding in the last group cannot be told from data.
  // Five bytes give a header and two groups, 12 characters; no bytes give "0000".
  const uint8_t header[3] = {static_cast<uint8_t>(length >> 16), static_cast<uint8_t>(length >> 8),
                             static_cast<uint8_t>(length)};
  PackTriplet(header, group);
  out.append(group, 4);
  size_t i = 0;
  for (; i + 3 <= length; i += 3) {
    PackTriplet(bytes + i, group);
    out.append(group, 4);
  }
  if (i < length) {
    uint8_t rest[3] = {0, 0, 0};
    for (size_t k = 0; i + k < length; ++k) rest[k] = bytes[i + k];
    PackTriplet(rest, group);
    out.append(group, 4);
  }
  return out;
}

namespace {
bool Packable(char c) { return c >= '0' && c <= 'o'; }
}  // namespace

bool UnpackText(std::string_view text, uint8_t* out, size_t room, size_t& produced,
                size_t& needed) {
  produced = 0;
  needed = 0;
  if (text.size() < 4) return false;
  for (char c : text)
    if (!Packable(c)) return false;
  uint8_t header[3];
  UnpackTriplet(text.data(), header);
  const size_t m = (size_t{header[0]} << 16) | (size_t{header[1]} << 8) | header[2];
  // The length must match the header exactly, so cut or extended text is refused before anything
  // is written.
  if (text.size() != (m + 2) / 3 * 4 + 4) return false;
  // Whole triplets are written, so up to two bytes can land beyond the m real ones; the room asked
  // for covers them. For m = 5 six bytes are written and 8 are required.
  if (room < m + 3 || !out) {
    needed = m + 3;
    return false;
  }
  size_t at = 0;
  for (size_t g = 4; g + 4 <= text.size(); g += 4, at += 3) UnpackTriplet(text.data() + g, out + at);
  produced = m;
  return true;
}

namespace {

// The packed bytes of `text`, asking once for the room the header needs.
bool TryUnpack(std::string_view text, Bytes& bytes) {
  size_t produced = 0, needed = 0;
  if (UnpackText(text, nullptr, 0, produced, needed)) return true;
  // Well-formed text needs at least 3 bytes of room even when it holds none, so zero can only mean
  // malformed text.
  if (needed == 0) return false;
  bytes.assign(needed, 0);
  if (!UnpackText(text, bytes.data(), bytes.size(), produced, needed)) return false;
  // Cuts off the spare room and the padding of the last group.
  bytes.resize(produced);
  return true;
}

// UTF-16 text of bytes, low byte first: an odd last byte is dropped and the text ends at the
// first zero character.
std::u16string TextOfBytes(const Bytes& bytes) {
  std::u16string text;
  text.reserve(bytes.size() / 2);
  for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
    const char16_t c = static_cast<char16_t>(bytes[i] | (bytes[i + 1] << 8));
    if (c == 0) break;
    text.push_back(c);
  }
  return text;
}

Bytes BytesOfText(std::u16string_view text) {
  Bytes bytes;
  bytes.reserve(text.size() * 2);
  for (char16_t c : text) {
    bytes.push_back(static_cast<uint8_t>(c & 0xFF));
    bytes.push_back(static_cast<uint8_t>(c >> 8));
  }
  return bytes;
}

}  // namespace

std::u16string EncodeStoredText(std::u16string_view plain, const OlapSecrets& secrets) {
  if (plain.empty()) return {};
  Bytes bytes = BytesOfText(plain);
  ScrambleBytes(bytes.data(), bytes.size(), kScrambleStored, secrets.table);
  const std::string packed = PackText(bytes.data(), bytes.size());
  // "z" lies above "o", so the marker cannot be mistaken for a packed character. One UTF-16
  // character becomes two bytes, hence 1 + 4 + 4 = 9 characters.
  std::u16string out(1, u'z');
  out.append(packed.begin(), packed.end());
  return out;
}

std::u16string EncodeStoredText(std::u16string_view plain) {
  return EncodeStoredText(plain, Secrets());
}

std::u16string DecodeStoredText(std::u16string_view stored, const OlapSecrets& secrets) {
  // The packed forms are plain ASCII; other characters stand as one byte each, as the
  // narrow code page would give them.
  std::string narrow;
  narrow.reserve(stored.size());
  for (char16_t c : stored) narrow.push_back(c > 0xFF ? '?' : static_cast<char>(c));
  Bytes bytes;
  uint32_t variant = kScrambleOlder;
  // The marker selects the table offset as well as the form. Packed text without "z" is read with
  // the older variant, and anything else, including "z" before malformed text, falls through to
  // its raw bytes.
  if (!narrow.empty() && narrow[0] == 'z' && TryUnpack(std::string_view(narrow).substr(1), bytes)) {
    variant = kScrambleStored;
  } else if (!TryUnpack(narrow, bytes)) {
    bytes.assign(narrow.begin(), narrow.end());
  }
  ScrambleBytes(bytes.data(), bytes.size(), variant, secrets.table);
  return TextOfBytes(bytes);
}

std::u16string DecodeStoredText(std::u16string_view stored) {
  return DecodeStoredText(stored, Secrets());
}

int32_t DecryptStoredText(std::u16string_view stored, std::u16string& plain,
                          const OlapSecrets& secrets) {
  try {
    AesBlockCipher cipher;
    cipher.setKey(secrets.key.data(), secrets.key.size());
    CfbStream stream(cipher, secrets.iv.data());
    Bytes bytes = BytesOfText(stored);
    // Feedback mode keeps the length, so the bytes are decrypted in place without padding to
    // remove. Nothing here checks the result: status 0 does not mean that the text was encrypted
    // under this key.
    stream.decrypt(bytes.data(), bytes.data(), bytes.size());
    bytes.push_back(0);
    bytes.push_back(0);
    // Assigned last, so `plain` keeps its old value when memory runs out.
    plain = TextOfBytes(bytes);
    return 0;
  } catch (const std::bad_alloc&) {
    return 10;
  }
}

int32_t DecryptStoredText(std::u16string_view stored, std::u16string& plain) {
  return DecryptStoredText(stored, plain, Secrets());
}

}  // namespace olapdriver
