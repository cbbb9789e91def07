/*
 * Checks the loading, level filtering and unloading of the logger library, which is found through
 * the CommonFiles registry value. Each test sets up a temporary registry and environment variables
 * before calling LoadLogger, then inspects the log file or asks the dynamic loader whether the
 * library is still mapped. The logger's state is shared by the whole process, so the fixture
 * resets it around each test. The last test follows a caught ErrorArray into both the log and the
 * error chain.
 */
#include "logger.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "errorarray.h"
#include "testsupport.h"
#include "vantadb.h"

namespace {

using testsupport::ReadFile;
using testsupport::ScopedEnv;
using testsupport::TempDir;
using testsupport::TempRegistry;

// The trailing slash is needed because file names are appended to this folder directly.
const std::string kLibDir = std::string(DB_STANDIN_LIB_DIR) + "/";

std::string CommonFilesIs(const std::string& folder) {
  return "[HKEY_LOCAL_MACHINE\\Software\\Norvane\\Suite 11.0\\Vanta Reports]\n"
         "CommonFiles=" + folder + "\n";
}

bool LoggerLibraryMapped() {
  // RTLD_NOLOAD yields a handle only if the library is already mapped, so the probe does not load
  // it. A successful call still takes a reference, which dlclose gives back; otherwise the probe
  // itself would keep the library mapped.
  void* h = ::dlopen((kLibDir + "libvantalogger.so").c_str(), RTLD_NOW | RTLD_NOLOAD);
  if (h != nullptr) ::dlclose(h);
  return h != nullptr;
}

class Logger : public ::testing::Test {
 protected:
  // Reset before as well as after, so a failed or loaded state left by other code in the process
  // cannot leak in.
  void SetUp() override { logger_testing::Reset(); }
  void TearDown() override { logger_testing::Reset(); }

  // The order of these members matters: logFile_ is built from dir_, and file_ from logFile_.
  TempDir dir_{"logger"};
  std::filesystem::path logFile_ = dir_.path() / "trace.log";
  ScopedEnv file_{"VANTALOGGER_FILE", logFile_.string()};
};

TEST_F(Logger, WithoutCommonFilesNothingIsWrittenAndLoadingIsNeverRetried) {
  TempRegistry registry("");
  ScopedEnv level("VANTALOGGER_LEVEL", "20");
  LoadLogger(-1, 0);
  EXPECT_TRUE(HasLoggerFailed());
  EXPECT_FALSE(IsLoggerLoaded());
  EXPECT_EQ(GetLogLevel(), 0);
  EXPECT_EQ(IsLogLevelEnabled(1), 0);
  LogTrace(__FILE__, __LINE__, u"In DbInitialize() ", kLogLevelTrace);
  LogAssert(__FILE__, __LINE__, "FALSE");

  // Even once the library can be found, a failed logger stays failed, whatever the mode.
  registry.write(CommonFilesIs(kLibDir));
  LoadLogger(-1, 0);
  LoadLogger(0, 0);
  EXPECT_FALSE(IsLoggerLoaded());
  EXPECT_FALSE(LoggerLibraryMapped());
  EXPECT_FALSE(std::filesystem::exists(logFile_));
}

TEST_F(Logger, MissingLibraryFileMarksTheLoggerFailed) {
  TempDir empty("nologger");
  // The registry value is present here but its folder holds no library, so the failure comes from
  // the load and not from the lookup.
  TempRegistry registry(CommonFilesIs(empty.slash()));
  LoadLogger(-1, 0);
  EXPECT_TRUE(HasLoggerFailed());
  EXPECT_EQ(GetLogLevel(), 0);
}

TEST_F(Logger, LevelIsCappedAtTwentySoFinerLinesAreNeverWritten) {
  TempRegistry registry(CommonFilesIs(kLibDir));
  ScopedEnv level("VANTALOGGER_LEVEL", "25");
  LoadLogger(-1, 0);
  ASSERT_TRUE(IsLoggerLoaded());
  // The library asks for 25 but 20 is reported. Level 22 is therefore off, although 25 alone would
  // have let it through.
  EXPECT_EQ(GetLogLevel(), 20);
  EXPECT_EQ(IsLogLevelEnabled(20), 1);
  EXPECT_EQ(IsLogLevelEnabled(22), 0);

  LogTrace("export.cpp", 10, u"In DbInitialize() ", 20);
  LogTrace("export.cpp", 11, u"request dump", 22);
  LogTrace("export.cpp", 12, u"fine detail", 30);
  // A string view must be written just like the literal in the first call.
  LogTrace("export.cpp", 13, std::u16string_view(u"Leaving DbInitialize() "), 20);
  const std::string log = ReadFile(logFile_);
  EXPECT_NE(log.find("export.cpp(10): In DbInitialize() "), std::string::npos) << log;
  EXPECT_NE(log.find("export.cpp(13): Leaving DbInitialize() "), std::string::npos) << log;
  EXPECT_EQ(log.find("request dump"), std::string::npos) << log;
  EXPECT_EQ(log.find("fine detail"), std::string::npos) << log;
}

TEST_F(Logger, LinesAboveTheLibrarysLevelAreNotWritten) {
  TempRegistry registry(CommonFilesIs(kLibDir));
  ScopedEnv level("VANTALOGGER_LEVEL", "1");
  LoadLogger(-1, 0);
  EXPECT_EQ(GetLogLevel(), 1);
  LogTrace("x.cpp", 1, u"The ErrorArray exception thrown from the function DbLogonServer()", 1);
  LogTrace("x.cpp", 2, u"In DbLogonServer() ", 20);
  const std::string log = ReadFile(logFile_);
  EXPECT_NE(log.find("DbLogonServer()"), std::string::npos);
  // The level 1 line also names DbLogonServer(), so the search includes "In " to match only the
  // level 20 line.
  EXPECT_EQ(log.find("In DbLogonServer"), std::string::npos);
}

TEST_F(Logger, LoadedOnceAndGoneAfterUnload) {
  TempRegistry registry(CommonFilesIs(kLibDir));
  ScopedEnv level("VANTALOGGER_LEVEL", "20");
  LoadLogger(-1, 0);
  // The second call must not take another reference to the library, or the single unload below
  // would leave it mapped.
  LoadLogger(-1, 0);
  ASSERT_TRUE(IsLoggerLoaded());
  EXPECT_TRUE(LoggerAssertsOn());
  LogAssert("props.cpp", 7, "FALSE");

  // One unload gives the library back: it was loaded only once.
  UnloadLogger();
  EXPECT_FALSE(LoggerLibraryMapped());
  EXPECT_FALSE(IsLoggerLoaded());
  EXPECT_EQ(GetLogLevel(), 0);
  LogTrace("x.cpp", 3, u"after unload", 1);
  const std::string log = ReadFile(logFile_);
  EXPECT_NE(log.find("props.cpp(7): Assertion failed: FALSE"), std::string::npos) << log;
  EXPECT_EQ(log.find("after unload"), std::string::npos);

  // A later load loads again.
  LoadLogger(-1, 0);
  // Unloading is not a failure: unlike a logger that failed to load, this one may be loaded again.
  EXPECT_TRUE(IsLoggerLoaded());
  EXPECT_EQ(GetLogLevel(), 20);
}

TEST_F(Logger, AssertReportsFollowTheLibrarysWish) {
  TempRegistry registry(CommonFilesIs(kLibDir));
  ScopedEnv asserts("VANTALOGGER_ASSERTS", "0");
  LoadLogger(-1, 0);
  ASSERT_TRUE(IsLoggerLoaded());
  EXPECT_FALSE(LoggerAssertsOn());
  DB_ASSERT(1 == 2);
  // The condition is false, yet with reports turned off the log file is not even created.
  EXPECT_FALSE(std::filesystem::exists(logFile_));
}

TEST_F(Logger, ThreadsLoadingAtOnceLoadTheLibraryOnce) {
  TempRegistry registry(CommonFilesIs(kLibDir));
  std::vector<std::thread> threads;
  for (int i = 0; i < 8; ++i) threads.emplace_back([] { LoadLogger(-1, 0); });
  for (auto& t : threads) t.join();
  ASSERT_TRUE(IsLoggerLoaded());
  // If two of the eight threads had each opened the library, one unload would drop only one
  // reference and the check below would still find it mapped.
  UnloadLogger();
  EXPECT_FALSE(LoggerLibraryMapped());
}

TEST_F(Logger, CaughtErrorArrayIsWrittenAtLevelOneAndBecomesTheChain) {
  TempRegistry registry(CommonFilesIs(kLibDir));
  ScopedEnv level("VANTALOGGER_LEVEL", "1");
  LoadLogger(-1, 0);
  ErrorArray errors = PushError(u"first problem", 3);
  errors.push_back(PushError(u"second problem", 4)[0]);
  DbErrorInfo* chain = nullptr;
  EXPECT_EQ(ReportErrorArray("xml", 42, u"DbFetchTables", errors, &chain, 303, u""), 303);
  ASSERT_NE(chain, nullptr);
  // The head of the chain is the last entry pushed, while the log holds both messages, each under
  // the file name and number passed in.
  EXPECT_EQ(std::u16string(chain->errmsg), u"second problem");
  delete chain;
  const std::string log = ReadFile(logFile_);
  EXPECT_NE(log.find("L1 xml(42): The ErrorArray exception thrown from the function DbFetchTables()"),
            std::string::npos) << log;
  EXPECT_NE(log.find("L1 xml(42): first problem"), std::string::npos) << log;
  EXPECT_NE(log.find("L1 xml(42): second problem"), std::string::npos) << log;
}

}  // namespace
