// The logon property values of an XML report, one "name=value" a line (UTF-16 units): the logon
// text sent to the data server, the web-service parameters, the URL parameters of the advanced
// page and every value read as a connection prompt.
#include <cstdint>
#include <string>

#include "fuzzinput.h"
#include "xmldriver.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::u16string text = fuzzinput::Units(data, size);
  DbPropertyCollection values;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find(u'\n', start);
    if (end == std::u16string::npos) end = text.size();
    const std::u16string line = text.substr(start, end - start);
    const size_t eq = line.find(u'=');
    if (eq != std::u16string::npos && eq > 0) {
      const std::u16string name = line.substr(0, eq), value = line.substr(eq + 1);
      DbValue v(stringValue, const_cast<char16_t*>(value.c_str()), 1);
      values.addProperty(name.c_str(), nullptr, nullptr, stringValue, 0, &v);
    }
    start = end + 1;
  }
  std::u16string logon, server, parameters, query;
  DbPropertyCollection working;
  working.addAll(&values);
  GetLogonInformation(&values, logon, server, &working);
  BuildWebServiceParameters(&values, parameters);
  OrganizeParameters(&values, query);
  for (uint32_t i = 0; i < values.nProperties; ++i) {
    const DbProperty* p = values.properties[i];
    const std::u16string value = p->getValueAsString();
    GetUrlParameters(value);
    StripUrlQuery(value);
    PromptResult prompt;
    DbValue parsed(stringValue);
    DbPromptParser::parseConnectionValue(p, prompt, parsed);
  }
  return 0;
}
