// The OLAP driver as the engine sees it: loaded by path, called in the engine's order, every
// result freed through the driver's own exports.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <thread>

#include "enginesim.h"
#include "olapfixture.h"
#include "storedtext.h"

using namespace olaptest;

namespace {

// Three name and value pairs in a fixed order: server, database, stored connection string. Other
// tests overwrite entries 1 and 2 by index, so a pair inserted before them would redirect those
// changes.
enginesim::Scenario TimeScenario() {
  enginesim::Scenario s;
  s.logon = {{u"PreQEServerName", u"Main"},
             {u"PreQEDatabaseName", u"Sales"},
             {u"PreQEConnectionString", olapdriver::EncodeStoredText(PlainConnection())}};
  s.table = u"Sales.Time";
  s.initialisations = 2;
  return s;
}

}  // namespace

TEST(EngineOrder, TheDriverExportsExactlyItsTwentySevenFunctions) {
  enginesim::Driver driver(OLAP_DRIVER_PATH);
  ASSERT_TRUE(driver.loaded()) << driver.error();
  for (const char* name :
       {"DbInitialize", "DbTerminate", "DbGetInfo", "DbFetchDatabaseType", "IsThreadSafe",
        "DbMatchLogonInfo", "DbFetchLogonUIInfo", "DbUpdateLogonInfo", "DbLogonServer",
        "DbLogoffServer", "DbFetchServerName", "DbFetchTableList", "DbFetchTableInfo",
        "DbFetchTableFields", "DbExecuteQuery", "DbBindToField", "DbReadRecord",
        "DbReadFieldValue", "DbCloseRowset", "DbFreeTableList", "DbFreeTableInfo",
        "DbFreeFieldList", "DbFreeFieldValue", "DbFreeString", "DbFreeLogonInfo",
        "DbFreeErrorInfo", "DbFreePropertyCollection"})
    EXPECT_NE(driver.symbol(name), nullptr) << name;
  // Neither the other driver's exports nor the framework's own functions show.
  for (const char* name : {"DbBuildCommand", "DbFetchRowsetFields", "DbReadRecordEx",
                           "CopyWideString", "ConvertValue", "FindPropertyByEitherName"})
    EXPECT_EQ(driver.symbol(name), nullptr) << name;
}

TEST(EngineOrder, ACubeLevelIsReadAsATable) {
  // Declared before the run because its constructor puts the registry text and the catalogue
  // variable in place and initialises the component runtime on this thread.
  OlapEnvironment env;
  const enginesim::Run run = enginesim::RunScenario(OLAP_DRIVER_PATH, TimeScenario());
  for (const std::string& f : run.failures) ADD_FAILURE() << f;
  EXPECT_EQ(run.tables, (std::vector<std::u16string>{u"Sales.Time", u"Sales.Product",
                                                     u"Sales.Brand", u"Sales.Category"}));
  // Year, Month and Day give two fields apiece, the short caption and the long one: 3 x 2 = 6.
  ASSERT_EQ(run.fields.size(), 6u);
  // Every field of the table: each record is a day with its month and year.
  ASSERT_EQ(run.rows.size(), 4u);
  // Rows follow the catalogue's order of days: 1 and 2 January 2001, 1 February 2001, 1 January
  // 2002. Index 1 is therefore 2 January, and index 3 is the only row under 2002.
  EXPECT_EQ(run.rows[1], (std::vector<std::u16string>{u"2001", u"Year 2001", u"Jan", u"January 2001",
                                                      u"2", u"2 January 2001"}));
  EXPECT_EQ(run.rows[3][1], u"Year 2002");
  EXPECT_EQ(ProviderLiveObjects(), 0);
}

TEST(EngineOrder, LongCaptionsComeBackInTheDriversBuffersAndAreFreed) {
  OlapEnvironment env;
  enginesim::Scenario s = TimeScenario();
  // The database property and the CUBE part of the connection string both name the cube, so they
  // are changed together.
  s.logon[1].second = u"Wide";
  s.logon[2].second = olapdriver::EncodeStoredText(PlainConnection(u"Wide"));
  s.table = u"Wide.Code";
  // 256 bytes are 128 UTF-16 units. Caption(127) with its terminator fills them exactly, while
  // Caption(128) would need 258 bytes, so the two rows lie on either side of the limit.
  s.fieldBufferBytes = 256;
  const enginesim::Run run = enginesim::RunScenario(OLAP_DRIVER_PATH, s);
  for (const std::string& f : run.failures) ADD_FAILURE() << f;
  ASSERT_EQ(run.rows.size(), 2u);
  EXPECT_EQ(run.rows[0][0], Caption(127));
  EXPECT_EQ(run.rows[1][0], Caption(128));
}

TEST(EngineOrder, AFailedLogonIsReportedAndLeavesNothingBehind) {
  OlapEnvironment env;
  enginesim::Scenario s = TimeScenario();
  s.logon[2].second = olapdriver::EncodeStoredText(PlainConnection(u"Sales", u"wrong"));
  const enginesim::Run run = enginesim::RunScenario(OLAP_DRIVER_PATH, s);
  // Comparing the whole list also proves that the refused logon is the single failure recorded.
  EXPECT_EQ(run.failures, std::vector<std::string>{"DbLogonServer answered 202"});
  EXPECT_EQ(ProviderLiveObjects(), 0);
}

TEST(EngineOrder, TwoEngineThreadsReadTheirOwnRowsetsAtOnce) {
  OlapEnvironment env;
  // Each engine thread sets up the component runtime for itself, as the engine does.
  enginesim::Scenario s = TimeScenario();
  // The environment's own CoInitialize covers just the test's main thread, so each scenario is
  // given a pair of library path and function name for its thread.
  s.threadInit = std::string(OLAP_COMRUNTIME_PATH) + ":CoInitialize";
  s.threadDone = std::string(OLAP_COMRUNTIME_PATH) + ":CoUninitialize";
  enginesim::Run runs[2];
  // Both threads share s and write to separate elements of runs; the joins must come before the
  // results are read and before these locals go away.
  std::thread a([&] { runs[0] = enginesim::RunScenario(OLAP_DRIVER_PATH, s); });
  std::thread b([&] { runs[1] = enginesim::RunScenario(OLAP_DRIVER_PATH, s); });
  a.join();
  b.join();
  for (const enginesim::Run& run : runs) {
    for (const std::string& f : run.failures) ADD_FAILURE() << f;
    EXPECT_EQ(run.rows.size(), 4u);
  }
  EXPECT_EQ(ProviderLiveObjects(), 0);
}
