// Stored connection strings: the older scrambled-and-packed form and the AES decryption.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <random>

#include "aes.h"
#include "storedtext.h"
#include "testsupport.h"

#ifdef OLAP_HAVE_OPENSSL
#include <openssl/evp.h>
#endif

using namespace olapdriver;

namespace {

OlapSecrets IdentityTable() {
  OlapSecrets s = DevelopmentSecrets();
  for (int i = 0; i < 128; ++i) s.table[i] = static_cast<uint8_t>(i);
  return s;
}

Bytes Hex(const std::string& hex) {
  Bytes out;
  for (size_t i = 0; i + 1 < hex.size(); i += 2) out.push_back(static_cast<uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
  return out;
}

std::u16string UnitsOf(const Bytes& bytes) {
  std::u16string units;
  for (size_t i = 0; i + 1 < bytes.size(); i += 2) units.push_back(static_cast<char16_t>(bytes[i] | bytes[i + 1] << 8));
  return units;
}

Bytes BytesOf(std::u16string_view text) {
  Bytes b;
  for (char16_t c : text) {
    b.push_back(static_cast<uint8_t>(c));
    b.push_back(static_cast<uint8_t>(c >> 8));
  }
  return b;
}

}  // namespace

TEST(ScrambleBytes, UsesTheTableIndicesOfEachVariant) {
  // With table[i] == i, scrambling zero bytes writes out the index sequence itself.
  const OlapSecrets s = IdentityTable();
  Bytes zeros(45, 0);
  Bytes older = zeros, stored = zeros;
  ScrambleBytes(older.data(), older.size(), kScrambleOlder, s.table);
  ScrambleBytes(stored.data(), stored.size(), kScrambleStored, s.table);
  EXPECT_EQ(Bytes(older.begin(), older.begin() + 5), (Bytes{11, 12, 13, 14, 15}));
  EXPECT_EQ(Bytes(stored.begin(), stored.begin() + 5), (Bytes{43, 44, 45, 46, 47}));
  EXPECT_EQ(Bytes(older.begin() + 41, older.begin() + 45), (Bytes{52, 10, 30, 31}));
  // Any variant from 600 up behaves as 600, any below as 514.
  EXPECT_EQ(ScrambleIndex(7, 601), ScrambleIndex(7, 600));
  EXPECT_EQ(ScrambleIndex(7, 0), ScrambleIndex(7, 514));
}

TEST(ScrambleBytes, TwiceIsTheIdentityAndTheVariantsDiffer) {
  const auto& table = DevelopmentSecrets().table;
  Bytes original(300);
  for (size_t i = 0; i < original.size(); ++i) original[i] = static_cast<uint8_t>(i * 7);
  Bytes b = original;
  ScrambleBytes(b.data(), b.size(), 600, table);
  EXPECT_NE(b, original);
  Bytes wrong = b;
  ScrambleBytes(wrong.data(), wrong.size(), 514, table);
  EXPECT_NE(wrong, original);
  ScrambleBytes(b.data(), b.size(), 600, table);
  EXPECT_EQ(b, original);
}

TEST(PackText, LengthsFollowTheByteCount) {
  const uint8_t bytes[4] = {0xFF, 0x00, 0x80, 0x7F};
  EXPECT_EQ(PackText(bytes, 0), "0000");
  EXPECT_EQ(PackText(bytes, 1).size(), 8u);
  EXPECT_EQ(PackText(bytes, 3).size(), 8u);
  EXPECT_EQ(PackText(bytes, 4).size(), 12u);
  for (char c : PackText(bytes, 4)) EXPECT_TRUE(c >= '0' && c <= 'o') << c;
}

TEST(PackText, EveryLengthAndByteValueRoundTrips) {
  Bytes all(256);
  for (int i = 0; i < 256; ++i) all[i] = static_cast<uint8_t>(i);
  for (size_t n : {0u, 1u, 2u, 3u, 4u, 5u, 6u, 100u, 256u}) {
    const std::string packed = PackText(all.data(), n);
    Bytes out(n + 3);
    size_t produced = 0, needed = 0;
    ASSERT_TRUE(UnpackText(packed, out.data(), out.size(), produced, needed)) << n;
    EXPECT_EQ(produced, n);
    EXPECT_EQ(Bytes(out.begin(), out.begin() + n), Bytes(all.begin(), all.begin() + n));
  }
}

TEST(UnpackText, RefusesWhatDoesNotFit) {
  const uint8_t bytes[5] = {1, 2, 3, 4, 5};
  const std::string packed = PackText(bytes, 5);
  Bytes out(16);
  size_t produced = 0, needed = 0;
  // Too little room: the room needed is reported.
  EXPECT_FALSE(UnpackText(packed, out.data(), 7, produced, needed));
  EXPECT_EQ(needed, 8u);
  // A length that does not match the header, a character out of range, a short text: no
  // room is reported, so a decoder falls through to the next form.
  for (const std::string& bad : {packed + "0000", packed.substr(0, 8), packed.substr(0, 3),
                                 std::string("0p00")}) {
    EXPECT_FALSE(UnpackText(bad, out.data(), out.size(), produced, needed)) << bad;
    EXPECT_EQ(needed, 0u) << bad;
  }
}

TEST(StoredText, EncodeAndDecodeRoundTrip) {
  for (const std::u16string plain :
       {std::u16string(u"SERVER=Main;CUBE=Sales;USER=analyst;PWD=s3cret"), std::u16string(u"x"),
        std::u16string(u"خادم التحليل;PWD=كلمة")}) {
    const std::u16string stored = EncodeStoredText(plain);
    ASSERT_FALSE(stored.empty());
    EXPECT_EQ(stored[0], u'z');
    EXPECT_EQ(DecodeStoredText(stored), plain);
  }
  EXPECT_EQ(EncodeStoredText(u""), u"");
}

TEST(StoredText, DecodesTheMarkerlessForms) {
  const OlapSecrets& s = DevelopmentSecrets();
  const std::u16string plain = u"SERVER=Main;CUBE=Sales";
  // Packed without the marker: scrambled with 514.
  Bytes b = BytesOf(plain);
  ScrambleBytes(b.data(), b.size(), kScrambleOlder, s.table);
  const std::string packed = PackText(b.data(), b.size());
  EXPECT_EQ(DecodeStoredText(std::u16string(packed.begin(), packed.end())), plain);

  // Neither form: the 8-bit text itself, unscrambled with 514; doing that twice is the identity.
  const std::u16string raw = u"plain text!";
  const std::u16string once = DecodeStoredText(raw);
  Bytes back = BytesOf(once);
  ScrambleBytes(back.data(), back.size(), kScrambleOlder, s.table);
  Bytes expected(raw.begin(), raw.end());
  expected.resize(back.size());
  EXPECT_EQ(back, expected);

  // A "z" whose body does not unpack is decoded as a whole: "z" itself is no packed
  // character, so the whole text is unscrambled byte for byte.
  const std::u16string decoded = DecodeStoredText(u"z00001");
  Bytes z = BytesOf(decoded);
  ScrambleBytes(z.data(), z.size(), kScrambleOlder, s.table);
  EXPECT_EQ(std::string(z.begin(), z.end()), "z00001");
}

TEST(StoredText, DecodingNeverReadsPastItsInput) {
  // Headers promising more bytes than the text holds must not be believed.
  for (const std::u16string& text : {std::u16string(u"zooo"), std::u16string(u"zoooo000"),
                                     std::u16string(u"oooo"), std::u16string(u"z")}) {
    (void)DecodeStoredText(text);
  }
}

TEST(Aes, Cfb128DecryptsTheNistVector) {
  // NIST SP 800-38A, F.3.14 CFB128-AES128.Decrypt.
  const Bytes key = Hex("2b7e151628aed2a6abf7158809cf4f3c");
  const Bytes iv = Hex("000102030405060708090a0b0c0d0e0f");
  const Bytes cipher = Hex(
      "3b3fd92eb72dad20333449f8e83cfb4ac8a64537a0b3a93fcde3cdad9f1ce58b"
      "26751f67a3cbb140b1808cf187a4f4dfc04b05357c5d1c0eeac4c66f9ff7f2e6");
  const Bytes plain = Hex(
      "6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51"
      "30c81c46a35ce411e5fbc1191a0a52eff69f2445df4f9b17ad2b417be66c3710");
  AesBlockCipher aes;
  ASSERT_TRUE(aes.setKey(key.data(), key.size()));
  EXPECT_EQ(aes.rounds(), 10);
  CfbStream stream(aes, iv.data());
  Bytes out(cipher.size());
  // Fed in uneven pieces: the stream keeps its place between calls.
  stream.decrypt(cipher.data(), out.data(), 5);
  stream.decrypt(cipher.data() + 5, out.data() + 5, 30);
  stream.decrypt(cipher.data() + 35, out.data() + 35, cipher.size() - 35);
  EXPECT_EQ(out, plain);

  // The stored-text entry point on the same vector: UTF-16 units carry the bytes.
  OlapSecrets s;
  std::copy(key.begin(), key.end(), s.key.begin());
  std::copy(iv.begin(), iv.end(), s.iv.begin());
  std::u16string text;
  ASSERT_EQ(DecryptStoredText(UnitsOf(cipher), text, s), 0);
  EXPECT_EQ(BytesOf(text), Bytes(plain.begin(), plain.begin() + static_cast<long>(BytesOf(text).size())));
}

TEST(Aes, RefusesKeysOfOtherLengths) {
  AesBlockCipher aes;
  const uint8_t key[33] = {};
  EXPECT_FALSE(aes.setKey(key, 15));
  EXPECT_FALSE(aes.setKey(key, 33));
  EXPECT_TRUE(aes.setKey(key, 24));
  EXPECT_EQ(aes.rounds(), 12);
  EXPECT_TRUE(aes.setKey(key, 32));
  EXPECT_EQ(aes.rounds(), 14);
}

#ifdef OLAP_HAVE_OPENSSL
namespace {
Bytes OpenSslEncrypt(const EVP_CIPHER* type, const Bytes& key, const Bytes& iv, const Bytes& plain) {
  EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
  Bytes out(plain.size() + 32);
  int n = 0, tail = 0;
  EVP_EncryptInit_ex(ctx, type, nullptr, key.data(), iv.empty() ? nullptr : iv.data());
  EVP_CIPHER_CTX_set_padding(ctx, 0);
  EVP_EncryptUpdate(ctx, out.data(), &n, plain.data(), static_cast<int>(plain.size()));
  EVP_EncryptFinal_ex(ctx, out.data() + n, &tail);
  EVP_CIPHER_CTX_free(ctx);
  out.resize(static_cast<size_t>(n + tail));
  return out;
}
}  // namespace

TEST(Aes, AgreesWithOpenSsl) {
  std::mt19937 random(18104);
  auto randomBytes = [&](size_t n) {
    Bytes b(n);
    for (auto& x : b) x = static_cast<uint8_t>(random());
    return b;
  };
  // Single blocks with every key length.
  for (auto [length, type] : {std::pair{16, EVP_aes_128_ecb()}, std::pair{24, EVP_aes_192_ecb()},
                              std::pair{32, EVP_aes_256_ecb()}}) {
    for (int round = 0; round < 20; ++round) {
      const Bytes key = randomBytes(length), block = randomBytes(16);
      AesBlockCipher aes;
      ASSERT_TRUE(aes.setKey(key.data(), key.size()));
      Bytes out(16);
      aes.encryptBlock(block.data(), out.data());
      EXPECT_EQ(out, OpenSslEncrypt(type, key, {}, block)) << length;
    }
  }
  // Stored connection strings of many lengths, encrypted by OpenSSL with the driver's key.
  const OlapSecrets& s = DevelopmentSecrets();
  const Bytes key(s.key.begin(), s.key.end()), iv(s.iv.begin(), s.iv.end());
  for (size_t chars : {1u, 7u, 8u, 9u, 31u, 64u, 100u}) {
    std::u16string plain;
    for (size_t i = 0; i < chars; ++i) plain.push_back(static_cast<char16_t>(u'A' + random() % 26));
    const Bytes cipher = OpenSslEncrypt(EVP_aes_128_cfb128(), key, iv, BytesOf(plain));
    std::u16string text;
    ASSERT_EQ(DecryptStoredText(UnitsOf(cipher), text), 0);
    EXPECT_EQ(text, plain) << chars;
  }
}
#endif

TEST(Secrets, OnlyARootOnlyFileReplacesTheConstants) {
  testsupport::TempDir dir("secrets");
  const std::string path = dir.slash() + "olap-secrets.conf";
  std::ofstream(path) << "key=000102030405060708090a0b0c0d0e0f\n"
                         "iv=ffffffffffffffffffffffffffffffff\n"
                         "table=12\n";
  ::chmod(path.c_str(), 0644);
  OlapSecrets s = DevelopmentSecrets();
  EXPECT_FALSE(ApplySecretsFile(path, s));
  EXPECT_EQ(s.key, DevelopmentSecrets().key);
  if (::geteuid() != 0) GTEST_SKIP() << "a root-owned file needs root";
  ::chmod(path.c_str(), 0600);
  EXPECT_TRUE(ApplySecretsFile(path, s));
  EXPECT_EQ(s.key[15], 0x0F);
  EXPECT_EQ(s.iv[0], 0xFF);
  EXPECT_EQ(s.table, DevelopmentSecrets().table);  // a line that does not fit is skipped
}
