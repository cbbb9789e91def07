// AES block encryption and cipher-feedback decryption with a 128-bit segment. Only what the
// stored connection strings need: encryption of single blocks (CFB decrypts by encrypting the
// feedback register) and the CFB-128 stream.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace olapdriver {

class AesBlockCipher {
 public:
  static constexpr size_t kBlockSize = 16;

  // Expands a 16-, 24- or 32-byte key (10, 12 or 14 rounds); false for any other length.
  bool setKey(const uint8_t* key, size_t length);
  void encryptBlock(const uint8_t in[kBlockSize], uint8_t out[kBlockSize]) const;
  int rounds() const { return rounds_; }

 private:
  std::array<uint32_t, 60> roundKeys_{};
  int rounds_ = 0;
};

// Cipher feedback, segment of 16 bytes, decrypting.
class CfbStream {
 public:
  CfbStream(const AesBlockCipher& cipher, const uint8_t iv[AesBlockCipher::kBlockSize]);
  // Decrypts `length` bytes; `out` may be `in`.
  void decrypt(const uint8_t* in, uint8_t* out, size_t length);

 private:
  const AesBlockCipher& cipher_;
  std::array<uint8_t, AesBlockCipher::kBlockSize> register_{};
  std::array<uint8_t, AesBlockCipher::kBlockSize> keystream_{};
  size_t used_ = 0;
};

}  // namespace olapdriver
