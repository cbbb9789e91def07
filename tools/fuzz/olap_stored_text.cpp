// The stored connection text of an OLAP report: decoded by its marker (the older scrambled
// form or the encrypted one), taken apart by the provider's connection-string parser, and
// composed again with logon values that hold separators and quotes.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "com/com.h"
#include "fuzzinput.h"
#include "olap/olapinterfaces.h"
#include "olapdriver.h"
#include "storedtext.h"

using namespace olapdriver;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // The provider's classes registered for this process only.
  const std::string registry =
      (std::filesystem::temp_directory_path() / ("fenvaro-fuzz-registry-" + std::to_string(::getpid()) + ".ini"))
          .string();
  std::ofstream out(registry, std::ios::trunc);
  for (const CLSID& clsid : {olap::CLSID_ConnectionStringParser, olap::CLSID_ConnectionBrowser,
                             olap::CLSID_OlapConnection, olap::CLSID_OlapView})
    out << "[HKLM\\" << InprocServerKey(clsid) << "]\n@=" OLAP_PROVIDER_PATH "\n";
  out.close();
  setenv("VANTA_REGISTRY_FILE", registry.c_str(), 1);
  CoInitialize(nullptr);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::u16string stored = fuzzinput::Units(data, size);
  std::u16string plain;
  if (!stored.empty() && stored[0] == u'z') {
    plain = DecodeStoredText(stored);
  } else if (DecryptStoredText(stored, plain) != 0) {
    plain = stored;  // the parser still gets the text
  }
  std::u16string type, server, database, user;
  SplitConnectionString(plain, type, server, database, user);
  bool named = false;
  CredentialsNamed(stored, named);
  std::u16string composed;
  if (ComposeConnectionString(stored, u"Main", u"Sales", u"analyst;PWD=x", u"p\"w;d", composed) == 0)
    SplitConnectionString(DecodeStoredText(composed), type, server, database, user);
  return 0;
}
