/*
 * Encrypts single AES blocks with lookup tables and builds a CFB-128 decrypting stream on top. The
 * tables are computed on first use under a once flag and only read afterwards, so ciphers can
 * share them across threads. setKey expands the key into the round keys that encryptBlock reads,
 * so it has to succeed first. A CfbStream refers to its cipher and encrypts the IV during
 * construction; the cipher must be keyed beforehand and outlive the stream.
 */
#include "aes.h"

#include <cstring>
#include <mutex>

namespace olapdriver {

namespace {

// The S-box and the four combined substitution-and-mix tables, worked out once from the
// field arithmetic rather than typed in.
struct Tables {
  uint8_t sbox[256];
  uint32_t te[4][256];
};

uint8_t Rotl8(uint8_t x, int s) { return static_cast<uint8_t>((x << s) | (x >> (8 - s))); }
// A top bit shifted out is folded back with 0x1B: Times2(0x80) is 0x1B, while Times2(0x40) is
// simply 0x80.
uint8_t Times2(uint8_t x) { return static_cast<uint8_t>((x << 1) ^ ((x & 0x80) ? 0x1B : 0)); }
uint32_t Ror32(uint32_t x, int s) { return (x >> s) | (x << (32 - s)); }

const Tables& T() {
  static Tables tables;
  static std::once_flag once;
  std::call_once(once, [] {
    // The first pass gives p = 3 and q = 0xF6, so sbox[3] becomes 0x7B; the walk ends when p is
    // back at 1.
    uint8_t p = 1, q = 1;
    do {
      p = static_cast<uint8_t>(p ^ Times2(p));  // p * 3 walks every non-zero element
      q ^= static_cast<uint8_t>(q << 1);        // q = p's inverse: q / 3
      q ^= static_cast<uint8_t>(q << 2);
      q ^= static_cast<uint8_t>(q << 4);
      if (q & 0x80) q ^= 0x09;
      tables.sbox[p] = static_cast<uint8_t>(q ^ Rotl8(q, 1) ^ Rotl8(q, 2) ^ Rotl8(q, 3) ^
                                            Rotl8(q, 4) ^ 0x63);
    } while (p != 1);
    // Zero has no inverse and the walk never reaches it, so its entry is set apart, before the
    // loop below reads it.
    tables.sbox[0] = 0x63;
    for (int x = 0; x < 256; ++x) {
      const uint8_t s = tables.sbox[x];
      const uint8_t s2 = Times2(s);
      const uint8_t s3 = static_cast<uint8_t>(s2 ^ s);
      // For x = 0, s is 0x63, s2 is 0xC6 and s3 is 0xA5, so w is 0xC66363A5; the other three
      // tables hold it rotated.
      const uint32_t w = (uint32_t{s2} << 24) | (uint32_t{s} << 16) | (uint32_t{s} << 8) | s3;
      tables.te[0][x] = w;
      tables.te[1][x] = Ror32(w, 8);
      tables.te[2][x] = Ror32(w, 16);
      tables.te[3][x] = Ror32(w, 24);
    }
  });
  return tables;
}

uint32_t Load(const uint8_t* p) {
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}
void Store(uint32_t v, uint8_t* p) {
  p[0] = static_cast<uint8_t>(v >> 24);
  p[1] = static_cast<uint8_t>(v >> 16);
  p[2] = static_cast<uint8_t>(v >> 8);
  p[3] = static_cast<uint8_t>(v);
}

uint32_t SubWord(const Tables& t, uint32_t w) {
  return (uint32_t{t.sbox[w >> 24]} << 24) | (uint32_t{t.sbox[(w >> 16) & 0xFF]} << 16) |
         (uint32_t{t.sbox[(w >> 8) & 0xFF]} << 8) | t.sbox[w & 0xFF];
}

}  // namespace

bool AesBlockCipher::setKey(const uint8_t* key, size_t length) {
  if (!key || (length != 16 && length != 24 && length != 32)) return false;
  const Tables& t = T();
  const int nk = static_cast<int>(length / 4);
  // 16 bytes give nk = 4, 10 rounds and 44 words; 32 bytes give nk = 8, 14 rounds and 60 words,
  // which fills roundKeys_ exactly.
  rounds_ = nk + 6;
  const int total = 4 * (rounds_ + 1);
  for (int i = 0; i < nk; ++i) roundKeys_[i] = Load(key + 4 * i);
  uint8_t rcon = 1;
  for (int i = nk; i < total; ++i) {
    uint32_t w = roundKeys_[i - 1];
    if (i % nk == 0) {
      w = SubWord(t, (w << 8) | (w >> 24)) ^ (uint32_t{rcon} << 24);
      rcon = Times2(rcon);
    } else if (nk > 6 && i % nk == 4) {
      w = SubWord(t, w);
    }
    roundKeys_[i] = roundKeys_[i - nk] ^ w;
  }
  return true;
}

void AesBlockCipher::encryptBlock(const uint8_t in[kBlockSize], uint8_t out[kBlockSize]) const {
  const Tables& t = T();
  const uint32_t* rk = roundKeys_.data();
  uint32_t s0 = Load(in) ^ rk[0], s1 = Load(in + 4) ^ rk[1], s2 = Load(in + 8) ^ rk[2],
           s3 = Load(in + 12) ^ rk[3];
  for (int r = 1; r < rounds_; ++r) {
    rk += 4;
    // Taking the four bytes from four different columns is the row shift. The results wait in t0
    // to t3 because the old columns are read until the fourth is done.
    const uint32_t t0 = t.te[0][s0 >> 24] ^ t.te[1][(s1 >> 16) & 0xFF] ^ t.te[2][(s2 >> 8) & 0xFF] ^
                        t.te[3][s3 & 0xFF] ^ rk[0];
    const uint32_t t1 = t.te[0][s1 >> 24] ^ t.te[1][(s2 >> 16) & 0xFF] ^ t.te[2][(s3 >> 8) & 0xFF] ^
                        t.te[3][s0 & 0xFF] ^ rk[1];
    const uint32_t t2 = t.te[0][s2 >> 24] ^ t.te[1][(s3 >> 16) & 0xFF] ^ t.te[2][(s0 >> 8) & 0xFF] ^
                        t.te[3][s1 & 0xFF] ^ rk[2];
    const uint32_t t3 = t.te[0][s3 >> 24] ^ t.te[1][(s0 >> 16) & 0xFF] ^ t.te[2][(s1 >> 8) & 0xFF] ^
                        t.te[3][s2 & 0xFF] ^ rk[3];
    s0 = t0, s1 = t1, s2 = t2, s3 = t3;
  }
  rk += 4;
  // The last round has no column mix: substitution and shift only.
  auto last = [&](uint32_t a, uint32_t b, uint32_t c, uint32_t d, uint32_t k) {
    return ((uint32_t{t.sbox[a >> 24]} << 24) | (uint32_t{t.sbox[(b >> 16) & 0xFF]} << 16) |
            (uint32_t{t.sbox[(c >> 8) & 0xFF]} << 8) | t.sbox[d & 0xFF]) ^
           k;
  };
  Store(last(s0, s1, s2, s3, rk[0]), out);
  Store(last(s1, s2, s3, s0, rk[1]), out + 4);
  Store(last(s2, s3, s0, s1, rk[2]), out + 8);
  Store(last(s3, s0, s1, s2, rk[3]), out + 12);
}

CfbStream::CfbStream(const AesBlockCipher& cipher, const uint8_t iv[AesBlockCipher::kBlockSize])
    : cipher_(cipher) {
  std::memcpy(register_.data(), iv, register_.size());
  cipher_.encryptBlock(register_.data(), keystream_.data());
}

void CfbStream::decrypt(const uint8_t* in, uint8_t* out, size_t length) {
  for (size_t i = 0; i < length; ++i) {
    // Refilling waits until another byte is needed, and used_ survives between calls, so 20 bytes
    // and then 12 decrypt like 32 at once.
    if (used_ == keystream_.size()) {
      // The register now holds the 16 ciphertext bytes just consumed.
      cipher_.encryptBlock(register_.data(), keystream_.data());
      used_ = 0;
    }
    // The ciphertext byte is copied first: with `out` equal to `in` the next line overwrites it,
    // and the register needs ciphertext.
    const uint8_t c = in[i];
    out[i] = static_cast<uint8_t>(c ^ keystream_[used_]);
    register_[used_] = c;
    ++used_;
  }
}

}  // namespace olapdriver
