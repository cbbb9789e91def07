// A data file the XML data server reads as tables.
#include <cstdint>
#include <string>

#include "fuzzinput.h"
#include "xmltables.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = fuzzinput::AsFile(data, size, ".xml");
  dataserver::XmlTables tables;
  std::u16string error;
  dataserver::LoadXmlTables(path, "", tables, error);
  return 0;
}
