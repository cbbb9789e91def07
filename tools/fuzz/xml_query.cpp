// What a query brings the XML driver from the report: its command text, its tables' and fields'
// names and a parameter value typed as text, turned into the data server's form. The first
// byte picks the parameter's type; the rest is the text (UTF-16 units).
#include <cstdint>
#include <string>

#include "fuzzinput.h"
#include "objectbus.h"
#include "querytransfer.h"
#include "sqlstatement.h"
#include "xmldriver.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const uint32_t type = data[0] % (int64uValue + 1);
  const std::u16string text = fuzzinput::Units(data + 1, size - 1);

  CORBA::WString_var bus = objectbus::ToBusText(text);
  objectbus::FromBusText(bus.in());

  DbTableInfo table;
  table.tableName = CopyWideString(text.c_str());
  table.fullyQualifiedName = CopyWideString(text.c_str());
  DbFieldInfo field;
  field.name = CopyWideString(text.c_str());
  field.table = &table;
  DbTableInfo* tables[] = {&table};
  DbFieldInfo* fields[] = {&field};
  DbParameterInfo parameter;
  parameter.name = CopyWideString(text.c_str());
  parameter.dataType = type;
  DbValue value(stringValue, const_cast<char16_t*>(text.c_str()), 1);
  DbParameterInfo* parameters[] = {&parameter};
  DbValue* values[] = {&value};

  DbQueryDefinition query;
  query.nTables = 1;
  query.tables = tables;
  query.nRequiredFields = 1;
  query.requiredFields = fields;
  query.nParameters = 1;
  query.parameters = parameters;
  query.parameterInputValues = values;
  TraceQueryDefinition(&query);
  ZUV::ZUVdbdll::DbQueryDefinition1 first;
  ZUV::ZUVdbdll::DbQueryDefinition2 second;
  CopyQueryDefinition1ForJava(first, &query);
  CopyQueryDefinition2ForJava(second, &query);
  // The definition borrowed our records: none of them is its to free.
  query.nTables = query.nRequiredFields = query.nParameters = 0;
  query.tables = nullptr;
  query.requiredFields = nullptr;
  query.parameters = nullptr;
  query.parameterInputValues = nullptr;
  return 0;
}
