// Stored connection strings. A report keeps its OLAP connection string encoded; two forms
// exist, told apart by the first character:
//   "z..."  the older form: the text's bytes scrambled with a position-keyed table and written
//           as printable characters ("0" to "o");
//   other   AES-128 ciphertext in cipher-feedback mode with a 128-bit segment (only decrypted).
// Plain texts are UTF-16; both forms work on their bytes, low byte first.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "olapsecrets.h"

namespace olapdriver {

using Bytes = std::vector<uint8_t>;

// Variants below 600 use the table from index 11 on, 600 and up 32 places further.
constexpr uint32_t kScrambleOlder = 514;
constexpr uint32_t kScrambleStored = 600;

// The table index used for byte position i.
uint32_t ScrambleIndex(size_t i, uint32_t variant);
// XORs every byte with its table byte; doing it twice gives the bytes back.
void ScrambleBytes(uint8_t* bytes, size_t length, uint32_t variant,
                   const std::array<uint8_t, 128>& table);

void PackTriplet(const uint8_t in[3], char out[4]);
void UnpackTriplet(const char in[4], uint8_t out[3]);

// A 4-character header holding the low 24 bits of the byte count, then the bytes in groups of
// three (the last zero-padded): ((n + 2) / 3) * 4 + 4 characters.
std::string PackText(const uint8_t* bytes, size_t length);

// Unpacks `text` into `out` (room `room` bytes). On success `produced` is the byte count of the
// header. On failure `needed` is the room asked for when that alone was missing, else 0.
bool UnpackText(std::string_view text, uint8_t* out, size_t room, size_t& produced,
                size_t& needed);

// The older form: "" for "", else "z" + packed scrambled bytes.
std::u16string EncodeStoredText(std::u16string_view plain);
std::u16string EncodeStoredText(std::u16string_view plain, const OlapSecrets& secrets);
// The older form's decoder; never fails (text in neither packed form comes out unscrambled
// byte for byte).
std::u16string DecodeStoredText(std::u16string_view stored);
std::u16string DecodeStoredText(std::u16string_view stored, const OlapSecrets& secrets);

// AES-128 CFB-128 decryption of a stored text. 0, or 10 when memory runs out.
int32_t DecryptStoredText(std::u16string_view stored, std::u16string& plain);
int32_t DecryptStoredText(std::u16string_view stored, std::u16string& plain,
                          const OlapSecrets& secrets);

}  // namespace olapdriver
