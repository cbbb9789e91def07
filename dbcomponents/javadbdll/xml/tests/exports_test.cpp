// The export frame: the list of exports, the start and end count, the information table and
// the local services.
#include <dlfcn.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "enginesim.h"
#include "querybuilderdll.h"
#include "resdllmanager.h"
#include "xmltestsupport.h"

using namespace xmltest;

namespace {

// Reads the exported names out of the linker's map file. Semicolons become blanks so that each
// name stands as a word of its own, and words that are not export names, such as braces and
// keywords, are dropped. A file that cannot be opened gives an empty list, which the caller's size
// check catches.
std::vector<std::string> MapFileNames() {
  std::ifstream in(XML_DRIVER_MAP);
  std::stringstream text;
  text << in.rdbuf();
  std::string all = text.str();
  std::replace(all.begin(), all.end(), ';', ' ');
  std::istringstream words(all);
  std::vector<std::string> names;
  for (std::string w; words >> w;)
    if (w.rfind("Db", 0) == 0 || w == "IsThreadSafe") names.push_back(w);
  return names;
}

}  // namespace

// Compares the map file with the built library: each listed name must resolve, and a few internal
// ones must not.
TEST(ExportFrame, TheLibraryExportsExactlyTheFiftyThreeNamesInAlphabeticalOrder) {
  const std::vector<std::string> names = MapFileNames();
  ASSERT_EQ(names.size(), 53u);
  // Ordinals follow the names' order, so the list is kept sorted.
  EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
  // The library is loaded from its path, so the symbols looked up are those it really exports and
  // not ones linked into the test.
  enginesim::Driver driver(XML_DRIVER_PATH);
  ASSERT_TRUE(driver.loaded()) << driver.error();
  for (const std::string& name : names) EXPECT_NE(driver.symbol(name.c_str()), nullptr) << name;
  // Neither the framework's nor the object bus's own functions show.
  for (const char* name : {"CopyWideString", "ConvertValue", "GetLogonInformation",
                           "CallJavaServer", "ExportFrame", "DbUpdateLogonInfo"})
    EXPECT_EQ(driver.symbol(name), nullptr) << name;
}

// Follows g_initCount through 0, 1, 2, 1 and 0, then one termination too many, then a fresh pair.
// The query builder pointer shows when setting up and tearing down really happen.
TEST(ExportFrame, InitialisationsAreCountedAndTheLastTerminationTearsDown) {
  DbInitializationInfo info;
  // A refused initialisation must not be counted, or the last termination would never reach 0.
  EXPECT_EQ(DbInitialize(nullptr, u"", nullptr), DbErr_InvalidArgument);
  EXPECT_EQ(g_initCount, 0);
  ASSERT_EQ(DbInitialize(&info, u"", nullptr), 0);
  QueryBuilderDll* first = g_queryBuilder;
  ASSERT_NE(first, nullptr);
  ASSERT_EQ(DbInitialize(&info, u"", nullptr), 0);
  EXPECT_EQ(g_queryBuilder, first);  // set up once
  EXPECT_EQ(DbTerminate(u"", nullptr), 0);
  EXPECT_EQ(g_queryBuilder, first);
  EXPECT_TRUE(g_resDllManager->isInitialized());
  // The last termination without any logon: no server to stop, everything else gone.
  EXPECT_EQ(DbTerminate(u"", nullptr), 0);
  EXPECT_EQ(g_queryBuilder, nullptr);
  EXPECT_FALSE(g_resDllManager->isInitialized());
  EXPECT_TRUE(g_javaServerRef.empty());
  EXPECT_FALSE(objectbus::IsObjectBusRunning());
  // One termination too many ends nothing and leaves the count at 0, so that the next
  // initialisation does the first-time work again and its termination tears down.
  EXPECT_EQ(DbTerminate(u"", nullptr), 0);
  EXPECT_EQ(g_initCount, 0);
  ASSERT_EQ(DbInitialize(&info, u"", nullptr), 0);
  EXPECT_NE(g_queryBuilder, nullptr);
  EXPECT_EQ(DbTerminate(u"", nullptr), 0);
  EXPECT_EQ(g_queryBuilder, nullptr);
  EXPECT_EQ(g_initCount, 0);
}

TEST(ExportFrame, InformationTypesAnswerFromTheTable) {
  // Each row gives the type asked for, the expected status and the expected value. Status 100 goes
  // with types that have no answer, and the value column is then not used.
  struct Case {
    uint32_t type;
    int32_t status;
    uint32_t value;
  } cases[] = {{0, 100, 0},          {1, 0, 1},           {2, 0, 0},           {7, 0, 0},
               {13, 0, 1},           {14, 100, 0},        {16, 0, 0xFFFFFFFF}, {21, 0, 0x08000000},
               {22, 100, 0},         {23, 0, 1},          {26, 0, 0},          {33, 0, 1},
               {35, 100, 0},         {36, 0, 0},          {37, 0, 1},          {38, 100, 0},
               {0xFFFFFFFF, 100, 0}};
  for (const Case& c : cases) {
    // A start value that no row expects shows that an unanswered type leaves the caller's variable
    // alone.
    uint32_t value = 0xABCD;
    EXPECT_EQ(DbGetInfo(nullptr, c.type, &value, nullptr), c.status) << c.type;
    EXPECT_EQ(value, c.status == 0 ? c.value : 0xABCDu) << c.type;
  }
  // The quote characters need a handle and come in both halves.
  uint32_t value = 0;
  EXPECT_EQ(DbGetInfo(nullptr, 18, &value, nullptr), DbErr_InfoNeedsServer);
  // A new handle quotes with a blank, 0x0020, which gives 0x00200020. The apostrophe, 0x0027,
  // gives 0x00270027.
  DbServerHandle fresh;
  EXPECT_EQ(DbGetInfo(&fresh, 18, &value, nullptr), 0);
  EXPECT_EQ(value, 0x00200020u);
  fresh.quoteChar = u'\'';
  EXPECT_EQ(DbGetInfo(&fresh, 18, &value, nullptr), 0);
  EXPECT_EQ(value, 0x00270027u);
}

TEST(ExportFrame, AnAliasLosesOnlyTheCharactersANameCannotHold) {
  // In the first row the blank and the hyphen each become an underscore. The third row shows that
  // an apostrophe, semicolon, equals sign, slash, brackets and question mark are kept. In the
  // last, the 25 underscores stand for the carriage return and the 24 signs after it.
  struct Case {
    std::u16string alias;
    std::u16string out;  // empty: the out text stays untouched
  } cases[] = {
      {u"abc 12-3", u"abc_12_3"},
      {u"a_b", u""},
      {u"o'k;x=y/[z]?", u""},
      {u"t\tn\nr\r!\"#$%&()*+,-.:<>@\\^`{|}~", u"t_n_r" + std::u16string(25, u'_')},
  };
  for (const Case& c : cases) {
    DbTableInfo table;
    table.setAlias(c.alias.c_str());
    // Comparing pointers tells whether the export wrote to out at all, which comparing texts could
    // not. Only a pointer the driver supplied may go to DbFreeString.
    char16_t sentinel[] = u"untouched";
    char16_t* out = sentinel;
    EXPECT_EQ(DbCheckValidAlias(&table, &out, nullptr), 0);
    if (c.out.empty()) {
      EXPECT_EQ(out, sentinel);
    } else {
      ASSERT_NE(out, sentinel);
      EXPECT_EQ(std::u16string(out), c.out);
      DbFreeString(out);
    }
    EXPECT_EQ(std::u16string(table.alias), c.alias);  // the engine's alias is never changed
  }
  EXPECT_EQ(DbCheckValidAlias(nullptr, nullptr, nullptr), DbErr_InvalidArgument);
}

TEST(ExportFrame, LocalServicesAndTheirRefusals) {
  DbInitializationInfo info;
  ASSERT_EQ(DbInitialize(&info, u"", nullptr), 0);
  char16_t* type = nullptr;
  EXPECT_EQ(DbFetchDatabaseType(u"", &type, nullptr), 0);
  ASSERT_NE(type, nullptr);
  EXPECT_EQ(std::u16string(type), u"XML");
  DbFreeString(type);

  DbServerHandle server;
  char16_t* name = nullptr;
  EXPECT_EQ(DbFetchServerName(&server, &name, nullptr), 0);
  EXPECT_EQ(std::u16string(name), u"Default");
  DbFreeString(name);
  EXPECT_EQ(DbFetchServerName(nullptr, &name, nullptr), DbErr_InvalidArgument);

  int32_t one = 1;
  // A range cannot be turned into text. The call must also set the out pointer to null, which
  // starting from the sentinel makes visible.
  DbValue range(int32sValue, nullptr, 0, nullptr, 0);
  DbValue single(int32sValue, &one, 1);
  char16_t sentinel[] = u"x";
  char16_t* text = sentinel;
  EXPECT_EQ(DbConvertValueToString(&server, &range, 0, 0, 0, &text, nullptr), DbErr_NotImplemented);
  EXPECT_EQ(text, nullptr);
  EXPECT_EQ(DbConvertValueToString(nullptr, &single, 0, 0, 0, &text, nullptr), DbErr_InvalidArgument);

  uint16_t answer = 0;
  EXPECT_EQ(IsThreadSafe(), 1);
  EXPECT_EQ(DbCanMakeThreadSafeConnection(nullptr, nullptr, nullptr, &answer), 0);
  EXPECT_EQ(answer, 1);
  // Starts at 7 so that the 0 checked below must have been written by the call.
  uint32_t records = 7;
  EXPECT_EQ(DbGetNRecords(nullptr, nullptr, &records, nullptr), 0);
  EXPECT_EQ(records, 0u);
  EXPECT_EQ(DbTerminate(u"", nullptr), 0);
}

// The middle slot is null, and the free must still reach the third record, whose alias gives it
// text of its own to release. Null lists are accepted too, even with a count above 0.
TEST(ExportFrame, AListFreeSkipsMissingElements) {
  uint32_t count = 3;
  auto** tables = new DbTableInfo*[3]{new DbTableInfo, nullptr, new DbTableInfo};
  tables[2]->setAlias(u"t");
  EXPECT_EQ(DbFreeTableList(&count, tables), 0);  // the leak checker sees what is left
  EXPECT_EQ(DbFreeTableList(&count, nullptr), 0);
  EXPECT_EQ(DbFreeFieldList(2, nullptr), 0);
  EXPECT_EQ(DbFreeErrorInfo(nullptr), 0);
}

TEST(ExportFrame, TruthValuesOfLogonProperties) {
  // Texts such as x and yes need only give something other than 0, so their exact value is left
  // open with 0xFFFF. The row 0abc shows that a leading zero makes the whole text false.
  struct Case {
    std::u16string text;
    bool expectNonZero;
    uint16_t exact;  // checked when not 0xFFFF
  } cases[] = {{u"0abc", false, 0}, {u"1", true, 1},      {u"False", false, 0}, {u"", false, 0},
               {u"True", true, 1},  {u"x", true, 0xFFFF}, {u"yes", true, 0xFFFF}};
  for (const Case& c : cases) {
    auto props = Collection({{u"p", c.text}});
    const uint16_t b = GetBoolFromDbProperty(props->properties[0]);
    EXPECT_EQ(b != 0, c.expectNonZero) << N(c.text);
    if (c.exact != 0xFFFF) EXPECT_EQ(b, c.exact) << N(c.text);
  }
  // Names that begin with a question mark are read by their value like the others, and a missing
  // property counts as false.
  auto flags = Collection({{u"?on", u"1"}, {u"?off", u"0"}});
  EXPECT_EQ(GetBoolFromDbProperty(flags->properties[0]), 1);
  EXPECT_EQ(GetBoolFromDbProperty(flags->properties[1]), 0);
  EXPECT_EQ(GetBoolFromDbProperty(nullptr), 0);
}
