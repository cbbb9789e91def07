// A cube's dimensions and hierarchies as tables, their levels as fields, members as records.
#include <gtest/gtest.h>

#include <cstring>

#include "olapfixture.h"

using namespace olapdriver;
using namespace olaptest;

namespace {

// Copies the names, so the result stays usable after the table list is freed.
std::vector<std::u16string> Names(DbTableInfo** tables, uint32_t count) {
  std::vector<std::u16string> names;
  for (uint32_t i = 0; i < count; ++i) names.push_back(tables[i]->tableName);
  return names;
}

// A query over one table asking for the named fields.
struct Query {
  // The fields point at this member, so a Query must stay where it was built; a copy's fields
  // would still point into the first object.
  DbTableInfo table;
  DbQueryDefinition definition;
  Query(const char16_t* tableName, std::initializer_list<const char16_t*> fields) {
    table.tableName = CopyWideString(tableName);
    definition.nRequiredFields = static_cast<uint32_t>(fields.size());
    // The order of the list sets the ordinals used for binding, which start at 1. An empty list is
    // allowed and gives a query with no fields.
    definition.requiredFields = new DbFieldInfo*[fields.size()];
    uint32_t i = 0;
    for (const char16_t* f : fields) {
      definition.requiredFields[i] = new DbFieldInfo;
      definition.requiredFields[i]->name = CopyWideString(f);
      definition.requiredFields[i]->table = &table;
      ++i;
    }
  }
};

// Runs a query and closes its rowset at the end of the scope. The status is kept instead of
// checked, so a test can expect a failure. Declare it after its Query, so that the rowset is
// closed while the definition still exists.
struct Rowset {
  OlapRowset* rowset = nullptr;
  int32_t status = -1;
  Rowset(OlapServerHandle* h, const Query& q) {
    status = DbExecuteQuery(h, nullptr, &q.definition, nullptr, nullptr, nullptr, &rowset, nullptr, nullptr);
  }
  // Closes the rowset of a failed query too, as one may have been handed out.
  ~Rowset() { DbCloseRowset(rowset, nullptr); }

  DbFieldBinding* bind(uint32_t method, uint32_t ordinal, const char16_t* name = nullptr) {
    DbFieldBindingInfo info;
    info.bindingMethod = method;
    info.fieldOrdinal = ordinal;
    info.fieldName = const_cast<char16_t*>(name);
    DbFieldBinding* handle = nullptr;
    // Binding succeeds even when no field matches; such a handle has a null `field`, which tests
    // check for themselves.
    EXPECT_EQ(DbBindToField(rowset, &info, &handle, nullptr), 0);
    return handle;
  }
  int32_t read(uint32_t location) {
    DbReadRecordOptions options;
    return DbReadRecord(rowset, location, nullptr, &options, nullptr);
  }
  // The field's text read through a buffer of `size` bytes; "<status>" on failure.
  std::u16string value(DbFieldBinding* field, uint32_t size = 256) {
    // `size` counts bytes and the vector holds 16-bit units: 256 bytes are 128 units, plus one
    // spare that the driver is not told about.
    std::vector<char16_t> own(size / 2 + 1, u'#');
    void* buffer = own.data();
    uint32_t bufferSize = size;
    // 9 is neither of the states expected below, so it shows whether the call wrote one.
    uint32_t type = 0, state = 9;
    const int32_t s = DbReadFieldValue(rowset, field, nullptr, 0, &buffer, &bufferSize, nullptr, &type, &state, nullptr);
    // A failure is turned into text such as "<11>", so tests can compare values and errors in the
    // same way.
    if (s != 0) {
      const std::string n = std::to_string(s);
      return u"<" + std::u16string(n.begin(), n.end()) + u">";
    }
    EXPECT_EQ(type, static_cast<uint32_t>(stringValue));
    // The text is copied before a buffer made by the driver is freed.
    std::u16string text(static_cast<char16_t*>(buffer));
    // The driver swaps the pointer when it supplies a buffer of its own. State 0 goes with that
    // and obliges the caller to free it; state 2 goes with text written into the caller's buffer.
    if (buffer != own.data()) {
      EXPECT_EQ(state, 0u);
      DbFreeFieldValue(buffer);
    } else {
      EXPECT_EQ(state, 2u);
    }
    return text;
  }
};

}  // namespace

using CubeTables = OlapTest;

TEST_F(CubeTables, DimensionsAndTheirSeveralHierarchiesAreTables) {
  OlapServerHandle* h = Logon();
  ASSERT_NE(h, nullptr);
  DbTableInfo** tables = nullptr;
  uint32_t count = 0;
  ASSERT_EQ(DbFetchTableList(h, nullptr, nullptr, 0, &tables, &count, nullptr), 0);
  // Hierarchies such as Brand and Category stand in the same flat list as the dimensions, and the
  // order is part of the check.
  EXPECT_EQ(Names(tables, count),
            (std::vector<std::u16string>{u"Time", u"Product", u"Brand", u"Category"}));
  for (uint32_t i = 0; i < count; ++i) {
    // The full name is the cube, a dot and the table, as in "Sales.Time"; DbFetchTableInfo looks
    // tables up by this form.
    EXPECT_EQ(std::u16string(tables[i]->fullyQualifiedName), u"Sales." + std::u16string(tables[i]->tableName));
    ASSERT_EQ(tables[i]->nQualifiers, 1u);
    EXPECT_EQ(std::u16string(tables[i]->qualifiers[0]), u"Sales");
    EXPECT_EQ(tables[i]->tableType, static_cast<uint32_t>(TableType_BaseTable));
    EXPECT_EQ(tables[i]->description, nullptr);
  }
  // Freed before the next call reuses both variables.
  DbFreeTableList(&count, tables);

  // Any flag asks for no tables.
  EXPECT_EQ(DbFetchTableList(h, nullptr, nullptr, 1, &tables, &count, nullptr), 0);
  EXPECT_EQ(tables, nullptr);
  EXPECT_EQ(count, 0u);
}

TEST_F(CubeTables, ADimensionWithoutHierarchiesIsListedAlone) {
  OlapServerHandle* h = Logon(u"Inventory");
  ASSERT_NE(h, nullptr);
  DbTableInfo** tables = nullptr;
  uint32_t count = 0;
  ASSERT_EQ(DbFetchTableList(h, nullptr, nullptr, 0, &tables, &count, nullptr), 0);
  // Shelf has no levels, yet it is still listed as a table.
  EXPECT_EQ(Names(tables, count), (std::vector<std::u16string>{u"Warehouse", u"Shelf"}));
  DbFreeTableList(&count, tables);

  // A table without levels has no fields.
  DbTableInfo shelf;
  // A table is identified by its name here; nothing else is filled in.
  shelf.tableName = CopyWideString(u"Shelf");
  DbFieldInfo** fields = nullptr;
  EXPECT_EQ(DbFetchTableFields(h, &shelf, 0, nullptr, nullptr, &count, &fields, nullptr), 0);
  EXPECT_EQ(count, 0u);
}

TEST_F(CubeTables, TableInfoIsFoundByFullName) {
  OlapServerHandle* h = Logon();
  ASSERT_NE(h, nullptr);
  DbTableInfo* table = nullptr;
  // The lookup wants the cube prefix and the exact case, so "Category" and "sales.category" both
  // give 230.
  ASSERT_EQ(DbFetchTableInfo(h, u"Sales.Category", &table, nullptr), 0);
  EXPECT_EQ(std::u16string(table->tableName), u"Category");
  DbFreeTableInfo(table);
  EXPECT_EQ(DbFetchTableInfo(h, u"Category", &table, nullptr), 230);
  EXPECT_EQ(DbFetchTableInfo(h, u"sales.category", &table, nullptr), 230);
  // The variable still held the address of the freed table before the failing calls, so null shows
  // that they clear it.
  EXPECT_EQ(table, nullptr);
  EXPECT_EQ(DbFetchTableInfo(nullptr, u"Sales.Time", &table, nullptr), 12);
}

TEST_F(CubeTables, EachLevelGivesACaptionAndALongNameField) {
  OlapServerHandle* h = Logon();
  ASSERT_NE(h, nullptr);
  DbTableInfo time;
  time.tableName = CopyWideString(u"Time");
  uint32_t count = 0;
  DbFieldInfo** fields = nullptr;
  ASSERT_EQ(DbFetchTableFields(h, &time, 0, nullptr, nullptr, &count, &fields, nullptr), 0);
  std::vector<std::u16string> names;
  for (uint32_t i = 0; i < count; ++i) {
    names.push_back(fields[i]->name);
    EXPECT_EQ(fields[i]->fieldType, static_cast<uint32_t>(stringValue));
    // 256 bytes hold 127 characters and a terminator; longer captions are covered by
    // ALongCaptionGetsABufferOfItsOwn.
    EXPECT_EQ(fields[i]->nBytesInField, 256u);
    EXPECT_EQ(fields[i]->fieldKind, static_cast<uint32_t>(DbFieldKind_Database));
    EXPECT_EQ(fields[i]->table, nullptr);
  }
  // Three levels give six fields, each caption directly followed by its long form.
  EXPECT_EQ(names, (std::vector<std::u16string>{u"Time, level 0", u"Time, level 0 (long)",
                                                u"Time, level 1", u"Time, level 1 (long)",
                                                u"Time, level 2", u"Time, level 2 (long)"}));
  DbFreeFieldList(count, fields);
}

TEST_F(CubeTables, NavigationFailuresAnswerSourceUnavailable) {
  // The logon comes before any fault is set, so each fault can only hit the listing.
  OlapServerHandle* h = Logon();
  ASSERT_NE(h, nullptr);
  // Each fault breaks a different step of the walk, and all of them must give 220 and no partial
  // list.
  for (const char* fault : {"dimensions.count", "view.groupings", "hierarchies.item", "dimension.name"}) {
    testsupport::ScopedEnv env("VANTA_OLAP_FAULT", fault);
    DbTableInfo** tables = nullptr;
    uint32_t count = 0;
    EXPECT_EQ(DbFetchTableList(h, nullptr, nullptr, 0, &tables, &count, nullptr), 220) << fault;
    EXPECT_EQ(tables, nullptr);
  }
}

using CubeRows = OlapTest;

TEST_F(CubeRows, RecordsAreTheDeepestLevelsMembersWithTheirAncestors) {
  OlapServerHandle* h = Logon();
  ASSERT_NE(h, nullptr);
  // The deepest level asked for decides what a record is. Level 2 gives one record per day, and
  // the year is found by going up from the day to its ancestor at level 0.
  Query q(u"Time", {u"Time, level 0 (long)", u"Time, level 2"});
  Rowset r(h, q);
  ASSERT_EQ(r.status, 0);
  ASSERT_NE(r.rowset, nullptr);
  EXPECT_EQ(r.rowset->deepestLevel, 2);
  // One field is bound by name and the other by its place in the query, where 2 means the second
  // field.
  DbFieldBinding* year = r.bind(BindFieldByName, 0, u"Time, level 0 (long)");
  DbFieldBinding* day = r.bind(BindFieldByOrdinal, 2);
  ASSERT_NE(year->field, nullptr);
  EXPECT_EQ(year->field->level, 0);
  EXPECT_EQ(year->field->longName, 1);
  EXPECT_EQ(day->field->level, 2);
  std::vector<std::pair<std::u16string, std::u16string>> rows;
  for (int32_t s = r.read(DbRead_FirstRecord); s == 0; s = r.read(DbRead_NextRecord))
    rows.emplace_back(r.value(year), r.value(day));
  // The day caption "1" appears three times because it is only unique within its month. These are
  // separate records and must not be merged.
  EXPECT_EQ(rows, (std::vector<std::pair<std::u16string, std::u16string>>{
                      {u"Year 2001", u"1"}, {u"Year 2001", u"2"}, {u"Year 2001", u"1"}, {u"Year 2002", u"1"}}));
  // Reading on past the end keeps answering 500 and does not start over.
  EXPECT_EQ(r.read(DbRead_NextRecord), 500);
  // Back and forth.
  EXPECT_EQ(r.read(DbRead_LastRecord), 0);
  EXPECT_EQ(r.rowset->currentMember, u"2002-01-01");
  EXPECT_EQ(r.read(DbRead_PrevRecord), 0);
  EXPECT_EQ(r.rowset->currentMember, u"2001-02-01");
  EXPECT_EQ(r.read(DbRead_FirstRecord), 0);
  // There is nothing before the first record, which is the same 500 as at the end, while an
  // unsupported kind of move gives 11.
  EXPECT_EQ(r.read(DbRead_PrevRecord), 500);
  EXPECT_EQ(r.read(DbRead_UseBookmark), 11);
}

TEST_F(CubeRows, FieldsMustNameALevelOfTheTable) {
  OlapServerHandle* h = Logon();
  ASSERT_NE(h, nullptr);
  // Time has levels 0 to 2, so this name matches no field and the query fails with 11.
  Query q(u"Time", {u"Time, level 7"});
  Rowset r(h, q);
  EXPECT_EQ(r.status, 11);
  EXPECT_NE(r.rowset, nullptr);  // handed out to be closed

  Query other(u"Nowhere", {u"Nowhere, level 0"});
  Rowset r2(h, other);
  // An unknown table gives 220, unlike the 11 for an unknown field in a known table.
  EXPECT_EQ(r2.status, 220);

  // A field without its table cannot name one.
  Query broken(u"Time", {u"Time, level 0"});
  // Cuts the link the Query constructor made, so the field no longer says which table it belongs
  // to.
  broken.definition.requiredFields[0]->table = nullptr;
  Rowset r3(h, broken);
  EXPECT_EQ(r3.status, 12);
}

TEST_F(CubeRows, BindingsOutsideTheFieldsHoldNothing) {
  OlapServerHandle* h = Logon();
  ASSERT_NE(h, nullptr);
  // Level 1 is the deepest level asked for, so the records are months here, not days.
  Query q(u"Time", {u"Time, level 1", u"Time, level 1 (long)"});
  Rowset r(h, q);
  ASSERT_EQ(r.status, 0);
  ASSERT_EQ(r.read(DbRead_FirstRecord), 0);
  EXPECT_EQ(r.value(r.bind(BindFieldByOrdinal, 1)), u"Jan");
  EXPECT_EQ(r.value(r.bind(BindFieldByOrdinal, 2)), u"January 2001");
  // With two fields the valid ordinals are 1 and 2; these are the values just outside. Binding
  // still gives a handle, and only reading through it fails.
  for (uint32_t ordinal : {0u, 3u}) {
    DbFieldBinding* none = r.bind(BindFieldByOrdinal, ordinal);
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none->field, nullptr);
    EXPECT_EQ(r.value(none), u"<11>") << ordinal;
  }
  EXPECT_EQ(r.bind(BindFieldByName, 0, u"time, level 1")->field, nullptr);  // names match exactly
  DbFieldBindingInfo info;
  // An unknown binding method is an error of the call itself, unlike an ordinal or name that
  // matches nothing.
  info.bindingMethod = 3;
  DbFieldBinding* handle = nullptr;
  EXPECT_EQ(DbBindToField(r.rowset, &info, &handle, nullptr), 11);
}

TEST_F(CubeRows, ALongCaptionGetsABufferOfItsOwn) {
  OlapServerHandle* h = Logon(u"Wide");
  ASSERT_NE(h, nullptr);
  Query q(u"Code", {u"Code, level 0"});
  Rowset r(h, q);
  ASSERT_EQ(r.status, 0);
  DbFieldBinding* code = r.bind(BindFieldByOrdinal, 1);
  ASSERT_EQ(r.read(DbRead_FirstRecord), 0);
  // 127 characters and the terminator fill the engine's 256 bytes.
  std::vector<char16_t> engine(128, u'#');
  void* buffer = engine.data();
  uint32_t size = 256, type = 0, state = 9;
  ASSERT_EQ(DbReadFieldValue(r.rowset, code, nullptr, 0, &buffer, &size, nullptr, &type, &state, nullptr), 0);
  EXPECT_EQ(buffer, engine.data());
  EXPECT_EQ(state, 2u);
  EXPECT_EQ(std::u16string(engine.data()), Caption(127));

  ASSERT_EQ(r.read(DbRead_NextRecord), 0);
  ASSERT_EQ(DbReadFieldValue(r.rowset, code, nullptr, 0, &buffer, &size, nullptr, &type, &state, nullptr), 0);
  // Must stop the test on failure, because the buffer is freed below and would otherwise be the
  // test's own vector.
  ASSERT_NE(buffer, engine.data());
  // 128 characters and a terminator are 129 units, or 258 bytes, two more than the engine's
  // buffer.
  EXPECT_EQ(size, 258u);
  EXPECT_EQ(state, 0u);
  EXPECT_EQ(std::u16string(static_cast<char16_t*>(buffer)), Caption(128));
  DbFreeFieldValue(buffer);

  // No buffer at all: the driver makes one whatever size is claimed.
  buffer = nullptr;
  size = 4096;
  ASSERT_EQ(DbReadFieldValue(r.rowset, code, nullptr, 0, &buffer, &size, nullptr, &type, &state, nullptr), 0);
  EXPECT_EQ(state, 0u);
  EXPECT_EQ(size, 258u);
  DbFreeFieldValue(buffer);
}

TEST_F(CubeRows, AQueryWithoutFieldsHasNoRecords) {
  OlapServerHandle* h = Logon();
  ASSERT_NE(h, nullptr);
  // Without fields there is no deepest level to walk, so the query succeeds and the first read
  // already reports the end, with options or without.
  Query q(u"Time", {});
  Rowset r(h, q);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.read(DbRead_FirstRecord), 500);
  EXPECT_EQ(DbReadRecord(r.rowset, DbRead_FirstRecord, nullptr, nullptr, nullptr), 500);
}

TEST_F(CubeRows, CursorAndMemberFailuresAnswerUnexpected) {
  OlapServerHandle* h = Logon();
  ASSERT_NE(h, nullptr);
  // Asking for level 2 as well makes the records days, so reading the year has to go through the
  // parents. The last fault below depends on that.
  Query q(u"Time", {u"Time, level 0", u"Time, level 2"});
  Rowset r(h, q);
  ASSERT_EQ(r.status, 0);
  DbFieldBinding* year = r.bind(BindFieldByOrdinal, 1);
  // Before the first read there is no current member.
  EXPECT_EQ(r.value(year), u"<11>");
  // Without options the first read goes to the first record.
  ASSERT_EQ(DbReadRecord(r.rowset, DbRead_FirstRecord, nullptr, nullptr, nullptr), 0);
  EXPECT_EQ(r.value(year), u"2001");
  {
    // Limited to its block so that the fault is gone before the next one is set. A failing cursor
    // gives 11, which keeps it apart from the 500 at the end of the records.
    testsupport::ScopedEnv env("VANTA_OLAP_FAULT", "cursor.next");
    EXPECT_EQ(r.read(DbRead_NextRecord), 11);
  }
  {
    testsupport::ScopedEnv env("VANTA_OLAP_FAULT", "member.parent");
    // The current record is a day, so its year is reached through its parents; when that step
    // fails, the value fails with 11.
    EXPECT_EQ(r.value(year), u"<11>");
  }
}

TEST_F(CubeRows, HierarchiesAreReadAsTablesOfTheirOwn) {
  OlapServerHandle* h = Logon();
  ASSERT_NE(h, nullptr);
  // A hierarchy found under its dimension, and the dimension standing on its first hierarchy.
  const struct {
    const char16_t* table;
    const char16_t* field;
    std::vector<std::u16string> values;
  } cases[] = {{u"Category", u"Category, level 0", {u"Tools"}},
               {u"Brand", u"Brand, level 1", {u"Anvil"}},
               {u"Product", u"Product, level 0 (long)", {u"Acme Ltd"}}};
  for (const auto& c : cases) {
    // Each query names a single field, so that field's level alone sets the depth, and each case
    // expects one record.
    Query q(c.table, {c.field});
    Rowset r(h, q);
    // Labels the case with the first three letters of its table name.
    ASSERT_EQ(r.status, 0) << std::string(c.table, c.table + 3);
    DbFieldBinding* field = r.bind(BindFieldByOrdinal, 1);
    std::vector<std::u16string> values;
    for (int32_t s = r.read(DbRead_FirstRecord); s == 0; s = r.read(DbRead_NextRecord))
      values.push_back(r.value(field));
    EXPECT_EQ(values, c.values);
  }
}
