/*
 * Supplies the key, initialisation vector and scramble table used on stored connection strings.
 * The first call of Secrets() copies the built-in values, gets a file path from the registry or
 * the default, and lays that file's values over the copy; later calls return the same object. A
 * value the file lacks or misspells keeps its built-in bytes, so the three can come from different
 * sources.
 */
#include "olapsecrets.h"

#include <sys/stat.h>

#include <fstream>
#include <mutex>
#include <sstream>

#include "plat/registry.h"
#include "plat/text.h"

namespace olapdriver {

const OlapSecrets& DevelopmentSecrets() {
  static const OlapSecrets dev{
      {0x27, 0xC9, 0xBD, 0x30, 0x8D, 0xF2, 0xC2, 0x0B, 0xD7, 0xEB, 0x14, 0x29, 0x53, 0x0C, 0xD3, 0x5F},
      {0xC9, 0x2D, 0x3F, 0x21, 0xF2, 0x91, 0x7B, 0xA2, 0x3D, 0x2C, 0x7C, 0x49, 0x1B, 0x7F, 0xCB, 0x5C},
      {0x2B, 0x21, 0x71, 0xC9, 0x13, 0xFB, 0x4B, 0x58, 0x20, 0xFA, 0xAD, 0x42, 0x07, 0xF2, 0x70, 0xA9,
       0xBC, 0xDD, 0xD1, 0xD3, 0xC4, 0xC4, 0xD6, 0xC8, 0xAD, 0xE4, 0x4D, 0x6D, 0x36, 0xDD, 0xB8, 0x32,
       0x61, 0x52, 0xC9, 0xFE, 0xE8, 0x71, 0xC6, 0xFB, 0x4E, 0x48, 0x57, 0xFA, 0xDB, 0xE3, 0x1B, 0xAF,
       0xA2, 0x3A, 0x8E, 0x67, 0xBA, 0x78, 0x26, 0xE1, 0x84, 0xAD, 0xB4, 0x8D, 0x20, 0x71, 0x50, 0x81,
       0xFD, 0x47, 0x61, 0x6C, 0x2A, 0xB6, 0x0D, 0x47, 0x21, 0x12, 0x06, 0x64, 0x78, 0x6A, 0xE5, 0xA7,
       0xFB, 0x4A, 0xF8, 0x98, 0xCC, 0x7E, 0x59, 0x4E, 0x30, 0x2C, 0xC5, 0xE7, 0x8E, 0xDD, 0x84, 0x2F,
       0xD7, 0x28, 0xE9, 0x87, 0x82, 0x1B, 0x20, 0x1C, 0x90, 0x65, 0x9F, 0xAC, 0x43, 0xFD, 0x7D, 0xF6,
       0xB2, 0x96, 0x94, 0x34, 0x0F, 0xE1, 0x35, 0x08, 0x53, 0xDE, 0x23, 0x36, 0x1F, 0xBE, 0xA0, 0xFE}};
  return dev;
}

namespace {

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

template <size_t N>
bool ParseHex(const std::string& text, std::array<uint8_t, N>& out) {
  // Two digits make one byte, so a key needs exactly 32 digits and the table 256.
  if (text.size() != 2 * N) return false;
  // Digits collect in a local array first, so a bad digit near the end cannot leave `out` half
  // replaced. "2f" gives 2 * 16 + 15 = 47.
  std::array<uint8_t, N> bytes{};
  for (size_t i = 0; i < N; ++i) {
    const int hi = HexValue(text[2 * i]), lo = HexValue(text[2 * i + 1]);
    if (hi < 0 || lo < 0) return false;
    bytes[i] = static_cast<uint8_t>(hi * 16 + lo);
  }
  out = bytes;
  return true;
}

std::string Trim(const std::string& s) {
  // Carriage returns count as blanks, so a file with CRLF line ends still parses; one left on a
  // value would spoil its length.
  const size_t b = s.find_first_not_of(" \t\r");
  if (b == std::string::npos) return {};
  return s.substr(b, s.find_last_not_of(" \t\r") - b + 1);
}

}  // namespace

std::string SecretsFilePath() {
  if (auto value = plat::RegReadString(plat::RegRoot::LocalMachine,
                                       "Software\\Norvane\\Suite 11.0\\Vanta Reports\\OLAP",
                                       "SecretsFile");
      value && !value->empty())
    return plat::Utf16ToUtf8(*value);
  return "/etc/vanta/olap-secrets.conf";
}

bool ApplySecretsFile(const std::string& path, OlapSecrets& secrets) {
  struct stat st{};
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  // The mask covers the group and other bits: mode 0600 passes, while 0640 leaves 040 and is
  // refused.
  if (st.st_uid != 0 || (st.st_mode & 077) != 0) return false;
  std::ifstream in(path);
  if (!in) return false;
  std::string line;
  while (std::getline(in, line)) {
    const size_t eq = line.find('=');
    if (eq == std::string::npos) continue;
    const std::string name = Trim(line.substr(0, eq));
    const std::string value = Trim(line.substr(eq + 1));
    // Names match exactly, and a later valid line for the same name replaces an earlier one. The
    // result of ParseHex is not needed, as a refused value leaves its array untouched.
    if (name == "key") ParseHex(value, secrets.key);
    else if (name == "iv") ParseHex(value, secrets.iv);
    else if (name == "table") ParseHex(value, secrets.table);
  }
  return true;
}

const OlapSecrets& Secrets() {
  static OlapSecrets secrets;
  static std::once_flag once;
  // Concurrent first callers wait here until the values are complete. A changed file takes effect
  // only in a new process.
  std::call_once(once, [] {
    secrets = DevelopmentSecrets();
    ApplySecretsFile(SecretsFilePath(), secrets);
  });
  return secrets;
}

}  // namespace olapdriver
