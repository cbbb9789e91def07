// A schema file beside a good data file, and the same bytes as a web-service description.
#include <cstdint>
#include <string>

#include "fuzzinput.h"
#include "plat/text.h"
#include "wsdl.h"
#include "xmltables.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = fuzzinput::AsFile(data, size, ".xsd");
  dataserver::XmlTables tables;
  std::u16string error, answer;
  dataserver::LoadXmlTables(FUZZ_SAMPLE_XML, path, tables, error);
  const std::u16string request = u"WebServiceUrl=" + plat::Utf8ToUtf16(path) + u"\u0006";
  for (const char16_t* list : {u"WEBSERVICES", u"PORTS", u"METHODS"})
    dataserver::AnswerServiceRequest(list, request + u"Service=s\u0006Port=p\u0006", answer, error);
  return 0;
}
