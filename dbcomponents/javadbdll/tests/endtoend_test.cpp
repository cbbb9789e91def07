// The whole road as the driver will travel it: the server started through `java` and the
// launcher, rows of a file read over the bus, and the server shut down again.
#include <gtest/gtest.h>

#include "bustest_session.h"

namespace {

using javatest::LogonText;
using testsupport::ScopedEnv;

// Runs the driver's own start with a real `java` and the launcher jar instead of starting the
// server directly, then follows one rowset to its end and checks what the termination leaves
// behind.
TEST(EndToEnd, RowsOfAFileThroughTheRealJavaLauncher) {
  const std::string java = JAVA_EXE;
  const std::string jar = LAUNCHER_JAR;
  if (!std::filesystem::exists(jar)) GTEST_SKIP() << "the launcher was not built (no JDK)";
  const std::filesystem::path javaDir = std::filesystem::path(java).parent_path();
  javatest::DriverSetup setup("<Classpath>" + jar + "</Classpath>");
  // JavaDir names the folder of the real `java`.
  javatest::WriteText(setup.folder() / "VantaConfig.xml",
                      "<Javaserver-configuration><DataDriverCommon>"
                      "<JavaDir>" + javaDir.string() + "</JavaDir>"
                      "<Classpath>" + jar + "</Classpath>"
                      "<IORFileLocation>" + setup.folder().string() + "</IORFileLocation>"
                      "<JavaServerTimeout>120</JavaServerTimeout>"
                      "</DataDriverCommon></Javaserver-configuration>");
  // Must be set before the first CallJavaServer, because that call starts the processes that
  // inherit it.
  ScopedEnv server("VANTA_DATASERVER", javatest::kServerExe);

  objectbus::ThreadAdoption adopt;
  zdb::DbErrorInfo_var error;
  CORBA::ULong serverId = 0xFFFFFFFFu;
  // The stub is only borrowed, so it is duplicated for the Session, which releases its own
  // reference. The Session ends with the call; the server id is therefore copied out for the
  // query, and _retn hands the error record to the caller.
  auto logon = [&](ZUV::ZUVjavaserver::JavaServer_ptr s, zdb::DbErrorInfo_out e) {
    javatest::Session session{ZUV::ZUVjavaserver::JavaServer::_duplicate(s), serverId};
    zdb::DbErrorInfo_var err;
    const CORBA::ULong status = session.logon(LogonText(javatest::kData + "library.xml"), err);
    serverId = session.serverId;
    e = err._retn();
    return status;
  };
  ASSERT_EQ(CallJavaServer(logon, error), 0u) << plat::Utf16ToUtf8(objectbus::FromBusText(error->errmsg));
  ASSERT_EQ(GetJavaServer()->children().size(), 1u);
  // Noted now, while the launcher is known to run, so that its end can be checked after the
  // shutdown.
  const pid_t launcher = GetJavaServer()->children()[0];

  CORBA::ULong rowset = 0;
  ASSERT_EQ(CallJavaServer(
                [&](ZUV::ZUVjavaserver::JavaServer_ptr s, zdb::DbErrorInfo_out e) {
                  javatest::Session session{ZUV::ZUVjavaserver::JavaServer::_duplicate(s), serverId};
                  zdb::DbErrorInfo_var err;
                  const CORBA::ULong status = session.execute(u"book", rowset, err);
                  e = err._retn();
                  return status;
                },
                error),
            0u);

  std::vector<std::u16string> titles;
  CORBA::Boolean end = false;
  // Three rows in batches of two take two rounds: two titles, then one together with the end flag.
  while (!end) {
    zdb::SeqRowData_var rows;
    CORBA::ULong count = 0;
    ASSERT_EQ(CallJavaServer(
                  [&](ZUV::ZUVjavaserver::JavaServer_ptr s, zdb::DbErrorInfo_out e) {
                    return s->DbReadNRecords(rowset, 2, rows.out(), count, end, e);
                  },
                  error),
              0u);
    for (CORBA::ULong r = 0; r < rows->length(); ++r) {
      titles.push_back(objectbus::FromBusText(rows[r][2].text()));
    }
  }
  // A bare ampersand is not allowed in XML text, so the third title also shows that its escaped
  // form was decoded.
  EXPECT_EQ(titles, (std::vector<std::u16string>{u"كتاب الأيتام", u"Sponsorship", u"Homes & Donors"}));

  // The last termination stops the server and the launcher with it, and leaves no broker.
  ShutdownJavaServer(u"");
  // Checked at once, without polling: the launcher must be gone by the time ShutdownJavaServer
  // returns. The reference file below is given up to 2 s (100 rounds of 20 ms) to disappear.
  EXPECT_FALSE(javatest::ProcessAlive(launcher));
  EXPECT_FALSE(objectbus::IsObjectBusRunning());
  EXPECT_TRUE(g_javaServerRef.empty());
  for (int i = 0; i < 100 && std::filesystem::exists(setup.ownReferenceFile()); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  EXPECT_FALSE(std::filesystem::exists(setup.ownReferenceFile()));
}

}  // namespace
