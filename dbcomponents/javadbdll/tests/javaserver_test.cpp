/*
 * Starts CJavaServer in a temporary folder where `java` is a script of the test, and checks the
 * result, g_javaServerRef, the number of launches and the files and child processes left behind.
 * Later tests compare the arguments built from the configuration and the lines traced for a start.
 * DriverSetup names the configuration file and resets the shared CJavaServer::timing(), so a test
 * changes timing only after making one. Its destructor shuts the server down and restores the
 * default timing.
 */
#include "javaserver.h"

#include <gtest/gtest.h>

#include "javatestsupport.h"
#include "logger.h"
#include "plat/text.h"

namespace {

using javatest::DriverSetup;
using javatest::ProcessAlive;
using javatest::ServerProcess;
using javatest::WriteText;
using testsupport::ScopedEnv;

int Start(CJavaServer& holder) {
  return holder.startServer(g_javaServerRef, kXmlSessionClass, kXmlDataSourceKind, kXmlDriverFile);
}

bool Exists(const std::string& path) { return std::filesystem::exists(path); }

TEST(JavaServerStart, ARunningServerOfThisProcessIsUsedAgainWithoutANewProcess) {
  DriverSetup setup;
  setup.javaRunsServer();
  // Writing to the file named after this process's id makes the server look like one the driver
  // launched itself. reference() waits until that file has text, so the start below does not run
  // too early.
  ServerProcess server(setup.ownReferenceFile());
  ASSERT_FALSE(server.reference().empty());

  CJavaServer holder;
  EXPECT_EQ(Start(holder), 1);
  EXPECT_FALSE(g_javaServerRef.empty());
  EXPECT_EQ(setup.launchCount(), 0);
  EXPECT_TRUE(holder.children().empty());
  EXPECT_TRUE(Exists(setup.ownReferenceFile()));
}

TEST(JavaServerStart, ADeadServersFileIsDeletedAndANewServerLaunched) {
  DriverSetup setup;
  setup.javaRunsServer();
  // Another process's server that has died, and this process's own dead one.
  const std::string other = (setup.folder() / "999999.ior").string();
  {
    ServerProcess dead(other);
    const std::string ior = dead.reference();
    ASSERT_FALSE(ior.empty());
    dead.kill();
    // Both files are written after the kill, so each holds the reference of a process that has
    // ended.
    WriteText(other, ior);
    WriteText(setup.ownReferenceFile(), ior);
  }
  WriteText(setup.folder() / "888888.IOR", "");          // empty: deleted by the probe
  WriteText(setup.folder() / "vantadb_javaserver_1.lck", "");  // nobody holds it

  CJavaServer holder;
  ASSERT_EQ(Start(holder), 1);
  EXPECT_EQ(setup.launchCount(), 1);
  EXPECT_FALSE(Exists(other));
  EXPECT_FALSE(Exists((setup.folder() / "888888.IOR").string()));
  EXPECT_FALSE(Exists((setup.folder() / "vantadb_javaserver_1.lck").string()));
  EXPECT_TRUE(Exists(setup.ownReferenceFile()));

  // The new server serves: a second start finds it and launches nothing.
  g_javaServerRef.clear();
  EXPECT_EQ(Start(holder), 1);
  EXPECT_EQ(setup.launchCount(), 1);
}

TEST(JavaServerStart, ALockHeldByAnotherHolderIsWaitedForAndThenGivenUp) {
  DriverSetup setup;
  setup.javaRunsServer();
  CJavaServer holder;
  holder.readConfiguration();
  plat::FileLock busy;
  ASSERT_EQ(busy.lock(plat::Utf16ToUtf8(holder.lockFilePath())), 0);
  int waits = 0;
  CJavaServer::timing().sleep = [&](uint32_t) { ++waits; };
  EXPECT_EQ(Start(holder), 0);
  EXPECT_EQ(waits, 20);
  // The counter is global, so a value left by this failed start would carry into the next one.
  EXPECT_EQ(g_startRetries, 0);
  EXPECT_EQ(setup.launchCount(), 0);
  EXPECT_TRUE(g_javaServerRef.empty());
}

// The poll for the reference file, on a clock the test moves: the file appears at a chosen
// moment, copied from a server that is already running.
class ReferencePoll : public ::testing::Test {
 protected:
  // Returns -1 when the helper server gave no reference, so that this is not mistaken for a start
  // that returned 0. `java` only sleeps here, so the reference file can come from nowhere but the
  // sleep callback.
  int StartWithFileAt(uint32_t appearsAtMs) {
    setup_.javaHangs();
    const std::string ior = server_.reference();
    if (ior.empty()) return -1;
    CJavaServer::timing().pollIntervalMs = 1000;
    CJavaServer::timing().pollLimitMs = 30000;
    CJavaServer::timing().sleep = [this, ior, appearsAtMs](uint32_t ms) {
      clock_ += ms;
      ++sleeps_;
      // The match is exact, so the moment must be a multiple of the 1000 ms interval. A wait of 0
      // ms at that moment leaves the clock alone and writes the same text again.
      if (clock_ == appearsAtMs) WriteText(setup_.ownReferenceFile(), ior);
    };
    return Start(holder_);
  }

  // Declared before server_, whose file lies in this folder, and therefore destroyed after it: the
  // server is killed first.
  DriverSetup setup_;
  ServerProcess server_{(setup_.folder() / "elsewhere.txt").string()};
  CJavaServer holder_;
  uint32_t clock_ = 0;
  int sleeps_ = 0;
};

TEST_F(ReferencePoll, AFileWrittenAfter29SecondsIsFound) {
  EXPECT_EQ(StartWithFileAt(29000), 1);
  EXPECT_EQ(sleeps_, 29 + 1);  // 29 polls, then the wait after the connect try
  EXPECT_FALSE(g_javaServerRef.empty());
}

TEST_F(ReferencePoll, NoFileBy30SecondsFailsAndTheLaunchedProcessIsStopped) {
  // The file would come at 31000 ms, past the limit of 30000. The limit is reached after 30 waits
  // of 1000 ms although hardly any real time passes, so the driver goes by the waits it asked for,
  // not by a real clock.
  EXPECT_EQ(StartWithFileAt(31000), 0);
  EXPECT_EQ(sleeps_, 30);
  EXPECT_EQ(clock_, 30000u);
  EXPECT_TRUE(g_javaServerRef.empty());
  // The process that never wrote its file is not left running.
  EXPECT_TRUE(holder_.children().empty());
}

TEST(JavaServerStart, AServerSlowToWriteItsReferenceIsWaitedFor) {
  DriverSetup setup;
  setup.javaRunsServer();
  ScopedEnv late("VANTA_DS_REF_DELAY_MS", "400");
  int polls = 0;
  CJavaServer::timing().sleep = [&](uint32_t ms) {
    // Only waits of the poll's own length count, 20 ms here; the setup gives the lock 5 ms and the
    // connect wait 0, so those stay out.
    if (ms == CJavaServer::timing().pollIntervalMs) ++polls;
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
  };
  CJavaServer holder;
  EXPECT_EQ(Start(holder), 1);
  // A delay of 400 ms at 20 ms a poll makes about twenty polls; the low bound leaves room for
  // sleeps that last longer than asked.
  EXPECT_GT(polls, 5);
  EXPECT_EQ(setup.launchCount(), 1);
}

TEST(JavaServerStart, AnEmptyReferenceFileFailsTheStart) {
  DriverSetup setup;
  setup.javaRunsServer();
  ScopedEnv empty("VANTA_DS_EMPTY_REF", "1");
  CJavaServer holder;
  EXPECT_EQ(Start(holder), 0);
  EXPECT_FALSE(Exists(setup.ownReferenceFile()));
  EXPECT_TRUE(holder.children().empty());
  EXPECT_TRUE(g_javaServerRef.empty());
}

TEST(JavaServerStart, ASessionThatNeverOpensGivesUpAfterTwentyTries) {
  DriverSetup setup;
  setup.javaRunsServer();
  ScopedEnv fail("VANTA_DS_FAIL_INIT", "1000");
  int waits = 0;
  CJavaServer::timing().sleep = [&](uint32_t ms) {
    ++waits;
    if (ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  };
  // The poll limit is counted in these intervals, so 1 ms against the setup's 15000 allows up to
  // 15000 polls, each lasting 20 ms in the callback.
  CJavaServer::timing().pollIntervalMs = 1;  // the real wait comes from the sleep above
  CJavaServer holder;
  EXPECT_EQ(Start(holder), 0);
  EXPECT_FALSE(Exists(setup.ownReferenceFile()));
  // Unlike a slot left holding the refused server, an empty one makes the next call start
  // again; and the refused server is stopped, not left running.
  EXPECT_TRUE(g_javaServerRef.empty());
  EXPECT_TRUE(holder.children().empty());
  // Polls for the file go through the same callback as the waits between tries, so twenty is a
  // lower bound and not an exact count.
  EXPECT_GE(waits, 20);
}

TEST(JavaServerStart, AProgramThatCannotBeStartedFails) {
  DriverSetup setup;  // no `java` in its folder
  CJavaServer holder;
  EXPECT_EQ(Start(holder), 0);
  EXPECT_TRUE(g_javaServerRef.empty());
}

TEST(JavaServerCommandLine, ArgumentsInOrder) {
  DriverSetup setup("<Classpath>/a.jar;/my jars/b.jar</Classpath><NumberOfThreads>7</NumberOfThreads>");
  ScopedEnv logging("LOGGING_DIR", "/var/log/vanta logs");
  ScopedEnv options("NVX_SSL_JVMOPTIONS", std::nullopt);
  CJavaServer holder;
  holder.readConfiguration();
  const std::string ior = plat::Utf16ToUtf8(holder.config().iorFile);
  std::vector<std::string> args;
  for (const auto& a : holder.arguments()) args.push_back(plat::Utf16ToUtf8(a));
  // The form for a command line: parts with blanks are quoted, class path entries stay separated
  // by semicolons, and the unset options variable leaves an empty string before the main class.
  const std::vector<std::string> expected = {
      setup.bin().string() + "/java",
      "-Xms32000000",
      "-Xmx64000000",
      "-classpath",
      "/a.jar;\"/my jars/b.jar\"",
      "-DrefFile=" + ior,
      "-DjavaServerTimeout=1800",
      "-DloggingLevel=0",
      "-DloggingDir=\"/var/log/vanta logs\"",
      "-DnumberOfThreads=7",
      "",
      "com.vantadecisions.data.javaserver.VANTADB_JavaServerImpl"};
  EXPECT_EQ(args, expected);

  // Without a shell between, the process gets what that command line would hand over.
  const std::vector<std::string> argv = holder.processArguments();
  // The same values as the process receives them: the quotes are gone, the semicolon has become a
  // colon, and the empty options entry is dropped because it would arrive as an argument of its
  // own.
  const std::vector<std::string> expectedArgv = {
      setup.bin().string() + "/java", "-Xms32000000", "-Xmx64000000", "-classpath",
      "/a.jar:/my jars/b.jar", "-DrefFile=" + ior, "-DjavaServerTimeout=1800",
      "-DloggingLevel=0", "-DloggingDir=/var/log/vanta logs", "-DnumberOfThreads=7",
      "com.vantadecisions.data.javaserver.VANTADB_JavaServerImpl"};
  EXPECT_EQ(argv, expectedArgv);
}

TEST(JavaServerCommandLine, NoClassPathMeansNoClassPathArgumentAndOptionsAreSplit) {
  DriverSetup setup;
  ScopedEnv options("NVX_SSL_JVMOPTIONS", "-Da=1 \"-Db=two words\"");
  CJavaServer holder;
  holder.readConfiguration();
  // The configuration names an existing folder, so the default class path is not used.
  ASSERT_TRUE(holder.config().classPath.empty());
  const std::vector<std::string> argv = holder.processArguments();
  EXPECT_EQ(std::count(argv.begin(), argv.end(), "-classpath"), 0);
  // Checked first because size() is unsigned: with fewer than three arguments the subtractions
  // below would wrap round.
  ASSERT_GE(argv.size(), 3u);
  EXPECT_EQ(argv[argv.size() - 3], "-Da=1");
  EXPECT_EQ(argv[argv.size() - 2], "-Db=two words");
}

TEST(JavaServerTrace, TheCommandLineAndTheFailureAreTraced) {
  logger_testing::Reset();
  testsupport::TempDir logs("javatrace");
  const auto logFile = logs.path() / "trace.log";
  ScopedEnv file("VANTALOGGER_FILE", logFile.string());
  ScopedEnv level("VANTALOGGER_LEVEL", "20");
  ScopedEnv options("NVX_SSL_JVMOPTIONS", std::nullopt);
  testsupport::TempRegistry registry(
      "[HKEY_LOCAL_MACHINE\\Software\\Norvane\\Suite 11.0\\Vanta Reports]\nCommonFiles=" +
      std::string(DB_STANDIN_LIB_DIR) + "/\n");
  LoadLogger(-1, 0);
  ASSERT_TRUE(IsLoggerLoaded());
  {
    // This block ends before UnloadLogger, so the shutdown in the setup's destructor runs while
    // the logger is still loaded.
    DriverSetup setup;
    setup.javaHangs();
    CJavaServer::timing().pollLimitMs = 100;
    CJavaServer holder;
    EXPECT_EQ(Start(holder), 0);
    // The file is read with the logger still loaded, so the lines must be written out by then and
    // not kept back until unloading.
    const std::string log = testsupport::ReadFile(logFile);
    EXPECT_NE(log.find("XML config file - JavaDir = " + setup.bin().string() + "/java"),
              std::string::npos);
    EXPECT_NE(log.find("Command Line: " + setup.bin().string() + "/java -Xms32000000 -Xmx64000000 "
                       "-DrefFile="),
              std::string::npos)
        << log;
    // The empty options argument still has its place before the main class.
    EXPECT_NE(log.find("-DloggingLevel=20 "), std::string::npos);
    // Joining with single blanks leaves two in a row where the empty entry stands. The 100 threads
    // are the default, as this configuration gives no number.
    EXPECT_NE(log.find("-DnumberOfThreads=100  com.vantadecisions.data.javaserver.VANTADB_JavaServerImpl "),
              std::string::npos);
    EXPECT_NE(log.find("Failed to start java server - cannot locate IOR file."), std::string::npos);
  }
  UnloadLogger();
  logger_testing::Reset();
}

}  // namespace
