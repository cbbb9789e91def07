// Several engine threads on one server, a server dying in the middle of a rowset, and
// nothing of the bus left running once the driver has terminated.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "bustest_session.h"

namespace {

using javatest::DriverSetup;
using javatest::LogonText;
using testsupport::ScopedEnv;

size_t ThreadCount() {
  size_t n = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/task")) ++n;
  return n;
}

// A thread that has finished its work can still be listed for a moment while the kernel
// takes it down; wait (boundedly) for the count to come back.
size_t ThreadCountSettledAt(size_t expected) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  size_t n = ThreadCount();
  while (n != expected && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    n = ThreadCount();
  }
  return n;
}

// Logs on to the sample file, opens a rowset on its books and reads them in batches of
// `batch`; the titles read, or the failing status.
CORBA::ULong ReadTitles(std::vector<std::u16string>& titles, CORBA::ULong batch = 2) {
  objectbus::ThreadAdoption adopt;
  zdb::DbErrorInfo_var error;
  CORBA::ULong serverId = 0xFFFFFFFFu;
  CORBA::ULong rowset = 0;
  CORBA::ULong status = CallJavaServer(
      [&](ZUV::ZUVjavaserver::JavaServer_ptr s, zdb::DbErrorInfo_out e) {
        javatest::Session session{ZUV::ZUVjavaserver::JavaServer::_duplicate(s), serverId};
        zdb::DbErrorInfo_var err;
        CORBA::ULong st = session.logon(LogonText(javatest::kData + "library.xml"), err);
        if (st == 0) st = session.execute(u"book", rowset, err);
        serverId = session.serverId;
        e = err._retn();
        return st;
      },
      error);
  CORBA::Boolean end = false;
  while (status == 0 && !end) {
    zdb::SeqRowData_var rows;
    CORBA::ULong count = 0;
    status = CallJavaServer(
        [&](ZUV::ZUVjavaserver::JavaServer_ptr s, zdb::DbErrorInfo_out e) {
          return s->DbReadNRecords(rowset, batch, rows.out(), count, end, e);
        },
        error);
    for (CORBA::ULong r = 0; status == 0 && r < rows->length(); ++r) {
      titles.push_back(objectbus::FromBusText(rows[r][2].text()));
    }
  }
  return status;
}

TEST(ServerUse, ManyThreadsShareOneServerAndNothingOutlivesTheTermination) {
  const size_t threadsBefore = ThreadCount();
  {
    DriverSetup setup;
    setup.javaRunsServer();
    constexpr int kThreads = 8;
    std::atomic<int> good{0};
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i) {
      threads.emplace_back([&good]() {
        std::vector<std::u16string> titles;
        if (ReadTitles(titles) == 0 && titles.size() == 3) ++good;
      });
    }
    for (auto& t : threads) t.join();
    EXPECT_EQ(good, kThreads);
    // Starts that found the slot empty at once met the first one's server and reused it.
    EXPECT_EQ(setup.launchCount(), 1);

    ShutdownJavaServer(u"");
    EXPECT_FALSE(objectbus::IsObjectBusRunning());
  }
  EXPECT_EQ(ThreadCountSettledAt(threadsBefore), threadsBefore);
}

TEST(ServerUse, AServerDyingInTheMiddleOfARowsetFailsTheReadAndTheNextCallStartsAnother) {
  DriverSetup setup;
  setup.javaRunsServer();
  ScopedEnv die("VANTA_DS_DIE_AFTER_ROWS", "2");
  std::vector<std::u16string> titles;
  EXPECT_EQ(ReadTitles(titles), 4u);
  EXPECT_EQ(titles.size(), 2u);
  EXPECT_TRUE(g_javaServerRef.empty());

  zdb::DbErrorInfo_var error;
  EXPECT_EQ(CallJavaServer(
                [](ZUV::ZUVjavaserver::JavaServer_ptr s, zdb::DbErrorInfo_out e) {
                  CORBA::WString_var locale = objectbus::ToBusText(u"");
                  return s->DbTerminate(locale.in(), e);
                },
                error),
            0u);
  EXPECT_EQ(setup.launchCount(), 2);
}

TEST(ServerUse, AServerThatStopsAnsweringFailsTheReadWithinTheDataCallBound) {
  DriverSetup setup;
  setup.javaRunsServer();
  ScopedEnv stall("VANTA_DS_READ_STALL_MS", "20000");
  CJavaServer::timing().dataCallTimeoutMs = 500;
  const auto started = std::chrono::steady_clock::now();
  std::vector<std::u16string> titles;
  EXPECT_EQ(ReadTitles(titles), 4u);
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10));
  EXPECT_TRUE(titles.empty());
  // The stalled server is let go of; the next call starts another.
  EXPECT_TRUE(g_javaServerRef.empty());
}

}  // namespace
