// The constants of the stored connection strings: the AES key and initialisation vector and
// the 128-byte scramble table.
//
// The driver carries development values. A machine that must read connection strings stored
// by another installation puts that installation's values into a file only root can touch:
// the registry value "SecretsFile" under HKLM "Software\Norvane\Suite 11.0\Vanta Reports\OLAP"
// names it, else "/etc/vanta/olap-secrets.conf". Lines "key=<32 hex digits>",
// "iv=<32 hex digits>" and "table=<256 hex digits>" replace the value they name; a file that
// is not owned by root or that group or others may read or write is ignored, and so is any
// line that does not fit.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace olapdriver {

struct OlapSecrets {
  std::array<uint8_t, 16> key{};
  std::array<uint8_t, 16> iv{};
  std::array<uint8_t, 128> table{};
};

// The development values.
const OlapSecrets& DevelopmentSecrets();
// The values in force, read once per process.
const OlapSecrets& Secrets();
// Applies a secrets file to `secrets`; false (nothing changed) when the file is missing or not
// protected.
bool ApplySecretsFile(const std::string& path, OlapSecrets& secrets);
std::string SecretsFilePath();

}  // namespace olapdriver
