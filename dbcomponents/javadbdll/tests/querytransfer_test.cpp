/*
 * Builds query definitions of the engine by hand, passes them to the copy functions and checks the
 * zdb structures that come out. A definition travels in two parts: the first takes tables and
 * required fields, the second parameters with their values. The tests pin down which settings are
 * carried, what stands in for absent ones and how one parameter becomes several entries.
 */
#include "querytransfer.h"

#include <gtest/gtest.h>

namespace {

DbTableInfo* Table(const char16_t* name, const char16_t* alias = nullptr) {
  auto* t = new DbTableInfo();
  t->tableName = CopyWideString(name);
  if (alias != nullptr) t->setAlias(alias);
  return t;
}

// The field only points at the table, so fields and the definition's table list share one object.
// A null name stays null, which gives the tests a nameless field.
DbFieldInfo* Field(DbTableInfo* table, const char16_t* name) {
  auto* f = new DbFieldInfo();
  f->table = table;
  f->name = name != nullptr ? CopyWideString(name) : nullptr;
  f->fieldType = int32sValue;
  f->nBytesInField = 4;
  return f;
}

std::u16string Text(const CORBA::WChar* t) { return objectbus::FromBusText(t); }

TEST(QueryTransfer, TablesAndRequiredFieldsTravelAndNothingElse) {
  DbQueryDefinition q;
  q.nTables = 2;
  q.tables = new DbTableInfo*[2]{Table(u"T1", u"A"), Table(u"T2")};
  q.nRequiredFields = 3;
  q.requiredFields = new DbFieldInfo*[3]{Field(q.tables[0], u"F"), Field(nullptr, u"G"),
                                         Field(q.tables[1], nullptr)};
  q.nSortFields = 3;
  q.sortFields = new DbSortFieldInfo*[3]{new DbSortFieldInfo(), new DbSortFieldInfo(),
                                         new DbSortFieldInfo()};
  // Sort fields and the distinct flag are set so that their zeros further down show they were left
  // out, not that they were never given.
  q.selectDistinctRecords = 1;

  zdb::DbQueryDefinition1 first;
  zdb::DbQueryDefinition2 second;
  CopyQueryDefinition1ForJava(first, &q);
  CopyQueryDefinition2ForJava(second, &q);

  EXPECT_EQ(first.structSize, 424u);
  EXPECT_EQ(first.nTables, 2u);
  ASSERT_EQ(first.tables.length(), 2u);
  EXPECT_EQ(Text(first.tables[0].tableName), u"T1");
  EXPECT_EQ(Text(first.tables[0].alias), u"A");
  EXPECT_EQ(Text(first.tables[1].tableName), u"T2");
  EXPECT_EQ(first.nRequiredFields, 3u);
  ASSERT_EQ(first.requiredFields.length(), 3u);
  // The name is joined from the table name and not from the alias A, giving T1.F. Without a table
  // the bare name travels, and a field without a name gives an empty text even though it has table
  // T2.
  const std::u16string names[] = {u"T1.F", u"G", u""};
  for (CORBA::ULong i = 0; i < 3; ++i) {
    const zdb::DbFieldInfo& f = first.requiredFields[i];
    EXPECT_EQ(Text(f.name), names[i]);
    EXPECT_EQ(f.structSize, 136u);
    // The field's own table entry keeps its default values; the table shows only in the joined
    // name.
    EXPECT_EQ(f.table.tableType, zdb::TableType_StoredProc);
    EXPECT_EQ(Text(f.table.tableName), u"");
    EXPECT_EQ(f.summaryOp, zdb::NoOp);
    EXPECT_EQ(f.fieldType, zdb::int32sValue);
  }
  EXPECT_EQ(Text(first.joinTreeRoot), u"");
  EXPECT_EQ(second.nSortFields, 0u);
  EXPECT_FALSE(second.selectDistinctRecords);
  EXPECT_EQ(second.nTopNInfos, 0u);
  EXPECT_EQ(second.nParameters, 0u);
}

TEST(QueryTransfer, WithoutADefinitionOneDefaultEntryOfEachTravels) {
  zdb::DbQueryDefinition1 first;
  zdb::DbQueryDefinition2 second;
  CopyQueryDefinition1ForJava(first, nullptr);
  CopyQueryDefinition2ForJava(second, nullptr);
  EXPECT_EQ(first.nTables, 0u);
  EXPECT_EQ(first.nRequiredFields, 0u);
  // The count is 0 while the sequence still has one entry, so the count and not the length tells
  // how many fields are real.
  ASSERT_EQ(first.requiredFields.length(), 1u);
  EXPECT_EQ(first.requiredFields[0].table.tableType, zdb::TableType_StoredProc);
  EXPECT_EQ(second.nParameters, 0u);
  EXPECT_EQ(second.parameters.length(), 1u);
  EXPECT_EQ(second.parameterInputValues.length(), 1u);
}

DbParameterInfo* Parameter(const char16_t* name, uint32_t type) {
  auto* p = new DbParameterInfo();
  p->name = CopyWideString(name);
  p->dataType = type;
  return p;
}

TEST(QueryTransfer, ParametersTravelOnePerValueInTheirOwnTypeAndTheEnginesValuesStayAsTheyWere) {
  DbQueryDefinition q;
  q.nParameters = 3;
  q.parameters = new DbParameterInfo*[3]{Parameter(u"Year", int32sValue),
                                         Parameter(u"City", stringValue),
                                         Parameter(u"Missing", stringValue)};
  // The braces set all three to null, and the third is left so.
  q.parameterInputValues = new DbValue*[3]{};
  int16_t year = 2001;
  q.parameterInputValues[0] = new DbValue(int16sValue, &year, 1);
  auto* cities = new DbValue(stringValue);
  auto* list = new DbValueList();
  char16_t a[] = u"Cairo", b[] = u"Giza";
  list->nValues = 2;
  list->values = new DbValue*[2]{new DbValue(stringValue, a, 1), new DbValue(stringValue, b, 1)};
  cities->valueKind = DbMultipleValuesKind;
  cities->value = list;
  q.parameterInputValues[1] = cities;
  // The third parameter has no value at all.

  zdb::DbQueryDefinition2 second;
  CopyQueryDefinition2ForJava(second, &q);
  // One entry for Year, two for City's list and one for Missing: 1 + 2 + 1 = 4, and both sequences
  // agree with the count.
  ASSERT_EQ(second.nParameters, 4u);
  ASSERT_EQ(second.parameters.length(), 4u);
  ASSERT_EQ(second.parameterInputValues.length(), 4u);
  EXPECT_EQ(Text(second.parameters[0].name), u"Year");
  EXPECT_EQ(second.parameters[0].structSize, 72u);
  EXPECT_EQ(second.parameterInputValues[0].dataType, zdb::int32sValue);
  CORBA::Long sent = 0;
  // Extraction succeeds only if the stored type is a CORBA long, so it shows that the 16-bit 2001
  // was widened to the parameter's type.
  ASSERT_TRUE(second.parameterInputValues[0].value >>= sent);
  EXPECT_EQ(sent, 2001);
  // The engine's value keeps its own type and datum.
  EXPECT_EQ(q.parameterInputValues[0]->dataType, static_cast<uint32_t>(int16sValue));

  EXPECT_EQ(Text(second.parameters[1].name), u"City");
  EXPECT_EQ(Text(second.parameters[2].name), u"City");
  const CORBA::WChar* text = nullptr;
  ASSERT_TRUE(second.parameterInputValues[2].value >>= text);
  EXPECT_EQ(Text(text), u"Giza");

  EXPECT_EQ(Text(second.parameters[3].name), u"Missing");
  ASSERT_TRUE(second.parameterInputValues[3].value >>= text);
  EXPECT_EQ(Text(text), u"");
}

// A character beyond the basic plane (here an emoji, a surrogate pair) in a text parameter: the
// broker cannot copy it inside a value, so it travels as U+FFFD rather than throwing out of
// the transfer.
TEST(QueryTransfer, ATextValueBeyondTheBasicPlaneTravelsWithoutThrowing) {
  DbParameterInfo parameter;
  parameter.name = CopyWideString(u"Note");
  parameter.dataType = stringValue;
  // The literal is in two pieces because b is a hexadecimal digit and would otherwise be taken
  // into the escape before it.
  char16_t note[] = u"a\xD83D\xDE00" u"b";
  DbValue value(stringValue, note, 1);
  zdb::DbQueryDefinition2 second;
  ASSERT_NO_THROW(CopyParameterForJava(second, &parameter, &value));
  ASSERT_EQ(second.parameterInputValues.length(), 1u);
  const CORBA::WChar* text = nullptr;
  ASSERT_TRUE(second.parameterInputValues[0].value >>= text);
  // The pair's two units become one replacement character, so four units go in and three come out.
  EXPECT_EQ(Text(text), u"a\uFFFDb");
}

}  // namespace

